/*
 * Builds shaders and programs, reads the GL error flag and deletes GL objects. Compiling and
 * linking follow one pattern: create the object, run the step, ask for its status, and on failure
 * fetch the driver's log and end the program, so a caller that gets a name back can use it. Apart
 * from installing the hooks, the functions act on the GL context that is current on the calling
 * thread.
 */
#include "engine/sdl/gl.h"

#include <string>
#include <vector>

#include "check.h"
#include "command_line.h"
#include "exit_status.h"
#include "log.h"

namespace tarnwick::engine::sdl {
namespace {

void before_gl_call(const char* /*name*/, GLADapiproc proc, int /*len_args*/, ...) {
  if (proc == nullptr) panic("gl function was not loaded");
}

// Left empty on purpose: a glGetError here would clear the flag before check_gl_error could report
// it.
void after_gl_call(void* /*ret*/, const char* /*name*/, GLADapiproc /*proc*/, int /*len_args*/, ...) {}

// The info log of a shader or program: its length counts the closing zero byte.
template <typename GetLength, typename GetLog>
std::string info_log(GetLength get_length, GetLog get_log) {
  GLint n = 0;
  get_length(&n);
  // A driver may have no log at all; without this return, n - 1 below would be negative for zero.
  if (n <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(n), '\0');
  get_log(n, buffer.data());
  // For the log "bad" the driver reports n = 4; four bytes are fetched and three are kept.
  return std::string(buffer.data(), static_cast<size_t>(n) - 1);
}

}  // namespace

void install_gl_call_hooks() {
  gladSetGLPreCallback(before_gl_call);
  gladSetGLPostCallback(after_gl_call);
}

void check_gl_error(std::string_view call) {
  const GLenum code = glGetError();
  // The flag stays set until it is read, so the error may come from a call made before the one
  // named here.
  if (code != GL_NO_ERROR) TW_ERROR(engine_sdl, "GL error [{}]: {}", call, code);
}

GLuint compile_shader(std::string_view source, GLenum kind) {
  const GLuint shader = glCreateShader(kind);
  // The built-in texts carry a zero byte after their end.
  const GLchar* text = source.data();
  // With null for the lengths, GL reads the text up to a zero byte and ignores source.size(), so a
  // view into the middle of a longer text would compile too much.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint status = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status == GL_TRUE) return shader;
  const std::string log = info_log([&](GLint* n) { glGetShaderiv(shader, GL_INFO_LOG_LENGTH, n); },
                                   [&](GLint n, char* out) { glGetShaderInfoLog(shader, n, nullptr, out); });
  exit_with_message(is_valid_utf8(log) ? log : "ShaderInfoLog not valid utf8");
}

GLuint link_program(GLuint vertex_shader, GLuint fragment_shader) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex_shader);
  glAttachShader(program, fragment_shader);
  glLinkProgram(program);
  GLint status = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  if (status == GL_TRUE) return program;
  const std::string log = info_log([&](GLint* n) { glGetProgramiv(program, GL_INFO_LOG_LENGTH, n); },
                                   [&](GLint n, char* out) { glGetProgramInfoLog(program, n, nullptr, out); });
  exit_with_message(is_valid_utf8(log) ? log : "ProgramInfoLog not valid utf8");
}

void GlObjects::drop() {
  // GL ignores the name 0 in these calls, so fields that were never filled do no harm. The context
  // must still be current, and the fields keep their old names afterwards.
  glDeleteProgram(program);
  glDeleteShader(fragment_shader);
  glDeleteShader(vertex_shader);
  glDeleteBuffers(1, &vertex_buffer);
  glDeleteVertexArrays(1, &vertex_array);
  glDeleteTextures(1, &texture);
}

}  // namespace tarnwick::engine::sdl
