# The three commands of the README. Each installs what is missing first.
.PHONY: run test demo

run:
	scripts/pakete-installieren.sh linux
	cmake --preset linux
	cmake --build --preset linux
	build/linux/krumfelden-addons

test:
	scripts/alle-tests.sh

demo:
	scripts/pakete-installieren.sh linux
	cmake --preset linux
	cmake --build --preset linux
	scripts/demo.sh
