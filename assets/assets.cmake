# The shader texts and the font image, built into tarnwick_core as byte arrays.
set(TARNWICK_ASSET_FILES font.png sprite.vert sprite.frag)
set(TARNWICK_ASSET_SOURCE ${CMAKE_BINARY_DIR}/generated/assets_data.cpp)
list(TRANSFORM TARNWICK_ASSET_FILES PREPEND ${CMAKE_SOURCE_DIR}/assets/ OUTPUT_VARIABLE TARNWICK_ASSET_PATHS)
add_custom_command(
  OUTPUT ${TARNWICK_ASSET_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DOUT=${TARNWICK_ASSET_SOURCE} -DDIR=${CMAKE_SOURCE_DIR}/assets
          "-DFILES=${TARNWICK_ASSET_FILES}" -P ${CMAKE_SOURCE_DIR}/assets/embed.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/embed.cmake ${TARNWICK_ASSET_PATHS}
  COMMENT "Embedding the shaders and the font image"
  VERBATIM)
target_sources(tarnwick_core PRIVATE ${TARNWICK_ASSET_SOURCE})

# Renders assets/font.png again from a Debian font; not part of the normal build.
add_executable(tarnwick_fontgen EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp)
target_compile_options(tarnwick_fontgen PRIVATE ${TARNWICK_WARNINGS})

# Makes the Windows icon assets/tarnwick.ico from the font image. Built with the Linux tree,
# where a test checks that the committed icon is what it makes from the committed font.
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(tarnwick_icongen ${CMAKE_SOURCE_DIR}/tools/icongen.cpp)
  target_compile_options(tarnwick_icongen PRIVATE ${TARNWICK_WARNINGS})
endif()
