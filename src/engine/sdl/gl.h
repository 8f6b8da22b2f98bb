#pragma once
// The plain OpenGL calls of the SDL2 back end: shaders, program, the check that
// follows a call, and the objects released together at the end.
#include <glad/gl.h>

#include <string_view>

namespace tarnwick::engine::sdl {

// Every GL call goes through glad's debug hooks: one that the driver did not
// provide stops the program the first time it is called, and nothing reads the
// error flag behind check_gl_error's back.
void install_gl_call_hooks();

// Logs "GL error [call]: code" when the last calls left an error; drawing goes on.
void check_gl_error(std::string_view call);

// A compiled shader of the kind (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER); a text that
// does not compile stops the program with the driver's log.
GLuint compile_shader(std::string_view source, GLenum kind);

// The linked program of both shaders; a failed link stops the program with the log.
GLuint link_program(GLuint vertex_shader, GLuint fragment_shader);

struct GlObjects {
  GLuint program = 0;
  GLuint vertex_shader = 0;
  GLuint fragment_shader = 0;
  GLuint vertex_array = 0;
  GLuint vertex_buffer = 0;
  GLuint texture = 0;

  void drop();
};

}  // namespace tarnwick::engine::sdl
