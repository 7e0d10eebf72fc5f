ROVuruvoDB = {
	["notizbuch"] = {
		["abgabe"] = {
			"ZUVNOTIZ1:b%26c",
			{ ["tief"] = "ZUVNOTIZ1:innen" },
			"ZUVNOTIZ1:",
		},
	},
	["raidAbgabe"] = {
		"ZUVABEND1:x=1&y=2.3_4~5-6",
	},
}
