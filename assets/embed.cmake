# cmake -DOUT=file.cpp -DDIR=assets -DFILES="a;b" -P embed.cmake
# Writes every asset as a byte array into one C++ source, so the program carries
# its shaders and font image and needs no files beside it at run time.
set(body "// Generated from the files in assets/; do not edit.\n#include <cstddef>\n\nnamespace tarnwick::assets::data {\n")
foreach(name ${FILES})
  file(READ "${DIR}/${name}" hex HEX)
  string(LENGTH "${hex}" hex_len)
  math(EXPR size "${hex_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(MAKE_C_IDENTIFIER "${name}" id)
  string(APPEND body "extern const unsigned char ${id}[];\nextern const std::size_t ${id}_size;\n")
  string(APPEND body "const unsigned char ${id}[] = {\n${bytes}0x00};\nconst std::size_t ${id}_size = ${size};\n\n")
endforeach()
string(APPEND body "}  // namespace tarnwick::assets::data\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
