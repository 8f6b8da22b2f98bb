#include "engine/gl/gl.h"

#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "exit_status.h"

namespace tarnwick::engine::gl {
namespace {

// glad's hooks take no data of their own: the context they stop for is kept here.
struct CheckedContext {
  std::string failure_text;
  ContextStrings found;
};
CheckedContext& checked_context() {
  static CheckedContext context;
  return context;
}

void before_gl_call(const char* name, GLADapiproc proc, int /*len_args*/, ...) {
  if (proc != nullptr) [[likely]] {
    return;
  }
  const CheckedContext& context = checked_context();
  exit_with_message(context.failure_text + ": " + missing_function(context.found, name != nullptr ? name : ""));
}

// Must not call glGetError: that clears the error it returns, and ErrorCheck would then find none.
void after_gl_call(void* /*ret*/, const char* /*name*/, GLADapiproc /*proc*/, int /*len_args*/, ...) {}

// The info log of a shader or program: its length counts the closing zero byte.
template <typename GetLength, typename GetLog>
std::string info_log(GetLength get_length, GetLog get_log) {
  GLint n = 0;
  get_length(&n);
  if (n <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(n), '\0');
  get_log(n, buffer.data());
  // Leaves out the closing zero: a length of 6 gives 5 characters. The test for n <= 0 above keeps
  // this from going below zero.
  return std::string(buffer.data(), static_cast<size_t>(n) - 1);
}

// Looks a vertex attribute up by name and feeds it `count` floats at `offset`.
void vertex_attribute(GLuint program, const char* name, const char* pointer_call, GLint count, size_t offset,
                      const ErrorCheck& check) {
  const GLint location = glGetAttribLocation(program, name);
  check(std::string("GetAttribLocation ") + name);
  // A name the program lacks gives location -1 with no GL error; the cast turns it into an index
  // past the limit, so it is this call's check that reports it.
  glEnableVertexAttribArray(static_cast<GLuint>(location));
  check(std::string("EnableVertexAttribArray ") + name);
  // The offset counts from the start of the buffer bound to GL_ARRAY_BUFFER at this moment.
  glVertexAttribPointer(static_cast<GLuint>(location), count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offset));
  check(pointer_call);
}

// Writes to the program in use, so `program` must be that one. A name it lacks gives location -1,
// which GL ignores.
void uniform2(GLuint program, const char* name, Vec2 value) {
  glUniform2f(glGetUniformLocation(program, name), value.x, value.y);
}

}  // namespace

ContextStrings read_context(GLADloadfunc loader) {
  ContextStrings found;
  GLADapiproc proc = loader("glGetString");
  if (proc == nullptr) return found;
  PFNGLGETSTRINGPROC get_string = nullptr;
  static_assert(sizeof get_string == sizeof proc);
  std::memcpy(&get_string, &proc, sizeof proc);
  const auto text = [get_string](GLenum name) {
    // Null for what the context does not know, as OpenGL 1.1 does not know GLSL.
    const GLubyte* value = get_string(name);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  found.version = text(GL_VERSION);
  found.shading_language = text(GL_SHADING_LANGUAGE_VERSION);
  found.renderer = text(GL_RENDERER);
  found.vendor = text(GL_VENDOR);
  // A name the context did not know left an error that is no fault of the game's.
  if (GLADapiproc get_error = loader("glGetError")) {
    PFNGLGETERRORPROC clear = nullptr;
    std::memcpy(&clear, &get_error, sizeof get_error);
    clear();
  }
  return found;
}

void expect_context(GLADloadfunc loader, std::string_view failure_text, const ContextNeed& need) {
  CheckedContext& context = checked_context();
  context.failure_text = failure_text;
  context.found = read_context(loader);
  const std::string shortfall = context_shortfall(context.found, need);
  if (!shortfall.empty()) exit_with_message(context.failure_text + ": " + shortfall);
  gladSetGLPreCallback(before_gl_call);
  gladSetGLPostCallback(after_gl_call);
}

void ErrorCheck::operator()(std::string_view call) const {
  const GLenum code = glGetError();
  if (code == GL_NO_ERROR) return;
  const std::string message = fmt::format("GL error [{}]: {}", call, code);
  // A stop records its reason itself.
  if (stop) exit_with_message(message);
  SPDLOG_LOGGER_ERROR(log::get(target), "{}", message);
}

GLuint compile_shader(std::string_view source, GLenum kind) {
  const GLuint shader = glCreateShader(kind);
  // The built-in texts carry a zero byte after their end.
  const GLchar* text = source.data();
  // With no lengths given, GL reads up to the zero byte and the view's own size plays no part.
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
  // The program goes first: a shader still attached to one is merely marked for deletion. A
  // current context is needed.
  glDeleteProgram(program);
  glDeleteShader(fragment_shader);
  glDeleteShader(vertex_shader);
  glDeleteBuffers(1, &vertex_buffer);
  glDeleteVertexArrays(1, &vertex_array);
  glDeleteTextures(1, &texture);
}

GlObjects make_objects(const FontImage& font, TextureFilter filter, const ErrorCheck& check) {
  GlObjects gl;
  gl.vertex_shader = compile_shader(vertex_shader_text(), GL_VERTEX_SHADER);
  gl.fragment_shader = compile_shader(fragment_shader_text(), GL_FRAGMENT_SHADER);
  gl.program = link_program(gl.vertex_shader, gl.fragment_shader);

  glGenVertexArrays(1, &gl.vertex_array);
  check("GenVertexArrays");
  glGenBuffers(1, &gl.vertex_buffer);
  check("GenBuffers");
  glGenTextures(1, &gl.texture);
  check("GenTextures");
  glEnable(GL_BLEND);
  check("Enable");
  // Weights the new colour by its alpha: a black fade of alpha 51 is 0.2, which leaves 0.8 of the
  // picture.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  check("BlendFunc");
  glBindVertexArray(gl.vertex_array);
  check("BindVertexArray");
  glUseProgram(gl.program);
  check("UseProgram");
  glBindFragDataLocation(gl.program, 0, "out_color");
  check("BindFragDataLocation");
  glBindTexture(GL_TEXTURE_2D, gl.texture);
  check("BindTexture");
  const bool mipmapped = filter == TextureFilter::Mipmapped;
  // GL's default minifying filter needs mipmaps; without them the texture would be incomplete, so
  // the plain case must set GL_LINEAR.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  check("TexParameteri MIN FILTER");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  check("TexParameteri MAG FILTER");
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, font.width, font.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, font.rgba.data());
  check("TexImage2D");
  if (mipmapped) {
    glGenerateMipmap(GL_TEXTURE_2D);
    check("GenerateMipmap");
  }
  return gl;
}

void draw_frame(const GlObjects& gl, Point window_size, ClearColor clear, const VertexStore& vertices,
                const DisplayScale& scale, Vec2 texture_size, const ErrorCheck& check) {
  glViewport(0, 0, window_size.x, window_size.y);
  check("Viewport");
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  check("ClearColor");
  glClear(GL_COLOR_BUFFER_BIT);
  check("Clear");

  glBindBuffer(GL_ARRAY_BUFFER, gl.vertex_buffer);
  check("BindBuffer");
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_DYNAMIC_DRAW);
  check("BufferData");
  // The misspelt name is the one this call has always been logged under.
  vertex_attribute(gl.program, "pos_px", "VertexAttribPointer pos_xp", 2, offsetof(Vertex, pos_px), check);
  vertex_attribute(gl.program, "tile_pos_px", "VertexAttribPointer tile_pos_px", 2, offsetof(Vertex, tile_pos_px),
                   check);
  vertex_attribute(gl.program, "color", "VertexAttribPointer color", 4, offsetof(Vertex, color), check);

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gl.texture);
  check("BindTexture");
  // The sampler's 0 means texture unit GL_TEXTURE0, chosen above. Errors from the uniform calls
  // surface in the DrawArrays check.
  glUniform1i(glGetUniformLocation(gl.program, "tex"), 0);
  uniform2(gl.program, "native_display_px", scale.native_display_px);
  uniform2(gl.program, "display_px", scale.display_px);
  uniform2(gl.program, "extra_px", scale.extra_px);
  uniform2(gl.program, "texture_size_px", texture_size);

  // Counts vertices, not floats or triangles; they are drawn in order, which puts later draw calls
  // on top.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  check("DrawArrays");
}

}  // namespace tarnwick::engine::gl
