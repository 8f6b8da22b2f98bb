#pragma once
// The plain OpenGL side of both window back ends: shaders, program, the font texture,
// the objects released together at the end, the check that follows a call, and the
// one draw of a frame's vertices.
#include <glad/gl.h>

#include <string_view>

#include "engine/assets.h"
#include "engine/frame.h"
#include "engine/gl_context.h"
#include "log.h"
#include "point.h"

namespace tarnwick::engine::gl {

// What the context that is current offers, read through the back end's own loader
// before glad has loaded anything.
ContextStrings read_context(GLADloadfunc loader);

// Stops the program, as the back end's set-up failure `failure_text` (its words for a
// context it could not make) followed by the reason, unless the current context
// offers what `need` asks for. Called right after the context is made, before the
// loader and the shaders, and it installs glad's debug hooks: a function the driver
// did not provide after all stops the program in the same way, naming it, the first
// time it is called; and nothing reads the error flag behind ErrorCheck's back.
void expect_context(GLADloadfunc loader, std::string_view failure_text, const ContextNeed& need);

// What follows a GL call: the error it left, if any, is logged as
// "GL error [call]: code" under the back end's target. The SDL2 back end draws on;
// the native one stops there, since a frame it cannot build or show (a lost context)
// leaves nothing worth drawing on.
struct ErrorCheck {
  log::Target target;
  bool stop = false;

  void operator()(std::string_view call) const;
};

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

// How the font texture is sampled: plain linear filters, or linear filters over
// mipmaps made from the image (smoother when the grid is drawn below its size).
enum class TextureFilter { Linear, Mipmapped };

// The program of the built-in shaders, its vertex array and buffer, alpha blending,
// and the font image as a texture; all bound for the rest of the run. The texture
// is sized by the image.
GlObjects make_objects(const FontImage& font, TextureFilter filter, const ErrorCheck& check);

struct ClearColor {
  float r = 0, g = 0, b = 0, a = 1;
};

// One frame: the viewport over the whole window, the clear colour (the letterbox
// shows it), the vertices uploaded and drawn as one triangle list through the
// scale's uniforms. The caller presents the frame.
void draw_frame(const GlObjects& gl, Point window_size, ClearColor clear, const VertexStore& vertices,
                const DisplayScale& scale, Vec2 texture_size, const ErrorCheck& check);

}  // namespace tarnwick::engine::gl
