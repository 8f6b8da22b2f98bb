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

# The program links the headless core and adds the back ends. It needs the game's
# frame update; a tree without it builds the core and its tests only.
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/update.h)
  return()
endif()
find_package(SDL2 REQUIRED)
file(GLOB_RECURSE TARNWICK_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/sdl/*.cpp
     ${CMAKE_SOURCE_DIR}/src/engine/gl/*.cpp)
file(GLOB_RECURSE TARNWICK_OPENGL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/opengl/*.cpp)
add_executable(tarnwick ${CMAKE_SOURCE_DIR}/src/main.cpp ${TARNWICK_SDL_SOURCES} ${TARNWICK_OPENGL_SOURCES})
target_compile_options(tarnwick PRIVATE ${TARNWICK_WARNINGS})
target_link_libraries(tarnwick PRIVATE tarnwick_core tarnwick_glad SDL2::SDL2)
if(TARNWICK_OPENGL_SOURCES)
  find_package(glfw3 REQUIRED)
  target_link_libraries(tarnwick PRIVATE glfw)
  target_compile_definitions(tarnwick PRIVATE TARNWICK_OPENGL_BACKEND=1)
endif()
if(WIN32)
  # A GUI program: started from Explorer it opens no console window (main attaches to the
  # console of a terminal that starts it).
  enable_language(RC)
  set_target_properties(tarnwick PROPERTIES WIN32_EXECUTABLE TRUE)
  # Its console companion, for consoles and scripts, which wait for it and read its status.
  add_executable(tarnwick_console ${CMAKE_SOURCE_DIR}/src/console/main.cpp)
  set_target_properties(tarnwick_console PROPERTIES OUTPUT_NAME tarnwick-console)
  target_compile_options(tarnwick_console PRIVATE ${TARNWICK_WARNINGS})
  # Both carry the game's icon, its version and a manifest, each under its own name.
  set(TARNWICK_ICON ${CMAKE_SOURCE_DIR}/assets/tarnwick.ico)
  set(TARNWICK_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  function(tarnwick_resources target TARNWICK_RC_NAME TARNWICK_RC_DESCRIPTION TARNWICK_ASSEMBLY_NAME)
    set(TARNWICK_MANIFEST ${CMAKE_BINARY_DIR}/generated/${TARNWICK_RC_NAME}.manifest)
    set(resources ${CMAKE_BINARY_DIR}/generated/${TARNWICK_RC_NAME}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/src/tarnwick.manifest ${TARNWICK_MANIFEST} @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/src/tarnwick.rc.in ${resources} @ONLY)
    target_sources(${target} PRIVATE ${resources})
    set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS "${TARNWICK_ICON};${TARNWICK_MANIFEST}")
  endfunction()
  tarnwick_resources(tarnwick tarnwick "Tarnwick" Tarnwick)
  tarnwick_resources(tarnwick_console tarnwick-console "Tarnwick for consoles and scripts" Tarnwick.Console)
endif()
