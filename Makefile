# The two commands of the README. Both install what is missing first.
.PHONY: run test

run:
	scripts/pakete-installieren.sh linux
	cmake --preset linux
	cmake --build --preset linux
	build/linux/krumfelden-addons

test:
	scripts/alle-tests.sh
