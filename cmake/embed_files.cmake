# Writes a C++ source that holds every given file as a byte array, addressed by its file name
# without extension ("en-US", "web"), in a table of ENTRY records returned by FUNCTION.
# Run with cmake -P:
#   -DOUTPUT=<file.cpp> -DINPUTS=<a.json|b.json|...> -DHEADER=<dir/header.h>
#   -DENTRY=<record type> -DFUNCTION=<accessor name> -DORIGIN=<where the files come from>
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(body "// Generated at build time from ${ORIGIN}. Do not edit.\n")
string(APPEND body "#include \"${HEADER}\"\n\n#include <array>\n\nnamespace xol {\nnamespace {\n")
set(table "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(name "${input}" NAME_WE)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "constexpr char kData${index}[] = {${bytes} '\\0'};\n")
  string(APPEND table "    ${ENTRY}{\"${name}\", std::string_view(kData${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "constexpr std::array<${ENTRY}, ${index}> kEntries{{\n${table}}};\n} // namespace\n\n")
string(APPEND body "std::span<const ${ENTRY}> ${FUNCTION}() { return kEntries; }\n\n} // namespace xol\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
