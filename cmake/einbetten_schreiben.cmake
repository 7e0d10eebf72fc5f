# Writes DATEI as a byte array into the C++ file AUSGABE (called by krumfelden_einbetten).
file(READ ${DATEI} hex HEX)
string(LENGTH "${hex}" laenge)
math(EXPR bytes "${laenge} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" hex "${hex}")
file(WRITE ${AUSGABE} "#include <span>\nnamespace eingebettet {\nalignas(16) static const unsigned char daten[${bytes} + 1] = {\n${hex}0};\nextern const std::span<const unsigned char> ${NAME}(daten, ${bytes});\n}\n")
