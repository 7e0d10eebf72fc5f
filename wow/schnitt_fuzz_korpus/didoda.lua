DIDODaDB = {
	["exports"] = {
		{
			["name"] = "Feuer \"heiÃ\"",
			["text"] = "DIDODA1:abc(1)XYZ",
		}, -- [1]
		{
			["text"]="DIDODA1:zweite",
			["name"] = "Zeile\nneu",
		},
	},
	["reports"] = {
		{ ["text"] = "DIDODA1:bericht", ["name"] = "Messung", ["nested"] = { ["name"] = "innen" } },
	},
	["talente"] = {
		{ ["class"] = "MAGE", ["spec"] = 007, ["held"] = "Sonnen", ["text"] = "DIDODA1:t1" },
		{ ["text"] = "DIDODA1:t2", ["spec"] = 99999999999999999999 },
	},
	["spellbooks"] = {
		{ ["class"] = "DRUID", ["spec"] = 4, ["text"] = "DIDODA1:buch" },
	},
}
