# The program: main and the window back ends. Only this target sees SDL, GLFW and GL.
find_program(TARNWICK_GLAD glad REQUIRED)

# The GL loader is generated from the specs that Debian's python3-glad ships
# (--reproducible never downloads). The debug build gives every call a pre-call
# hook, which is where a function the driver lacks is caught.
set(TARNWICK_GLAD_DIR ${CMAKE_BINARY_DIR}/glad)
add_custom_command(
  OUTPUT ${TARNWICK_GLAD_DIR}/src/gl.c ${TARNWICK_GLAD_DIR}/include/glad/gl.h
  COMMAND ${TARNWICK_GLAD} --quiet --reproducible --api gl:core=3.3 --extensions=
          --out-path ${TARNWICK_GLAD_DIR} c --debug
  COMMENT "Generating the GL 3.3 core loader"
  VERBATIM)
add_library(tarnwick_glad STATIC ${TARNWICK_GLAD_DIR}/src/gl.c)
target_include_directories(tarnwick_glad SYSTEM PUBLIC ${TARNWICK_GLAD_DIR}/include)
