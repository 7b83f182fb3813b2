# Writes OUTPUT, a C++ source defining xol::${NAME} (the bytes of INPUT) and xol::${SIZE_NAME}
# (their count). Run with cmake -P at build time, so an edited file is embedded again.
file(READ "${INPUT}" hex HEX)
get_filename_component(inputName "${INPUT}" NAME)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from resources/${inputName}; do not edit.\n#include <cstddef>\n\nnamespace xol {\n\nextern const unsigned char ${NAME}[];\nextern const std::size_t ${SIZE_NAME};\n\nconst unsigned char ${NAME}[] = {\n    ${bytes}0x00};\nconst std::size_t ${SIZE_NAME} = ${size};\n\n} // namespace xol\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
