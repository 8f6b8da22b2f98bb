#include "engine/sdl/main_loop.h"

#include <SDL.h>

#include <chrono>
#include <string>

#include "engine/assets.h"
#include "engine/frame.h"
#include "engine/frame_loop.h"
#include "engine/sdl/gl.h"
#include "engine/sdl_input.h"
#include "exit_status.h"
#include "log.h"
#include "update.h"

namespace tarnwick::engine::sdl {
namespace {

// Taken while the program's statics are set up, before main: the start-up time that
// the first frame's record reports begins here.
const FrameClock::Clock::time_point kProgramStart = FrameClock::Clock::now();

[[noreturn]] void fail(std::string_view what) { exit_with_message(std::string(what) + ": " + SDL_GetError()); }

[[noreturn]] void expect_sdl_window() { fail("SDL window creation failed."); }

void set_attribute(SDL_GLattr attr, const char* name, int value) {
  if (SDL_GL_SetAttribute(attr, value) != 0) {
    exit_with_message(std::string("couldn't set attribute ") + name + ": " + SDL_GetError());
  }
}

// Looks a vertex attribute up by name and feeds it `count` floats at `offset`.
void vertex_attribute(GLuint program, const char* name, const char* pointer_call, GLint count, size_t offset) {
  const GLint location = glGetAttribLocation(program, name);
  check_gl_error(std::string("GetAttribLocation ") + name);
  glEnableVertexAttribArray(static_cast<GLuint>(location));
  check_gl_error(std::string("EnableVertexAttribArray ") + name);
  glVertexAttribPointer(static_cast<GLuint>(location), count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offset));
  check_gl_error(pointer_call);
}

void uniform2(GLuint program, const char* name, Vec2 value) {
  glUniform2f(glGetUniformLocation(program, name), value.x, value.y);
}

void draw(const GlObjects& gl, const FrameLoop& frame, Vec2 texture_size) {
  const Point window = frame.window_size();
  glViewport(0, 0, window.x, window.y);
  check_gl_error("Viewport");
  glClearColor(0, 0, 0, 1);
  check_gl_error("ClearColor");
  glClear(GL_COLOR_BUFFER_BIT);
  check_gl_error("Clear");

  glBindBuffer(GL_ARRAY_BUFFER, gl.vertex_buffer);
  check_gl_error("BindBuffer");
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices().size() * sizeof(Vertex)),
               frame.vertices().data(), GL_DYNAMIC_DRAW);
  check_gl_error("BufferData");
  // The misspelt name is the one this call has always been logged under.
  vertex_attribute(gl.program, "pos_px", "VertexAttribPointer pos_xp", 2, offsetof(Vertex, pos_px));
  vertex_attribute(gl.program, "tile_pos_px", "VertexAttribPointer tile_pos_px", 2, offsetof(Vertex, tile_pos_px));
  vertex_attribute(gl.program, "color", "VertexAttribPointer color", 4, offsetof(Vertex, color));

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gl.texture);
  check_gl_error("BindTexture");
  glUniform1i(glGetUniformLocation(gl.program, "tex"), 0);
  const DisplayScale& scale = frame.scale();
  uniform2(gl.program, "native_display_px", scale.native_display_px);
  uniform2(gl.program, "display_px", scale.display_px);
  uniform2(gl.program, "extra_px", scale.extra_px);
  uniform2(gl.program, "texture_size_px", texture_size);

  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.vertices().size()));
  check_gl_error("DrawArrays");
}

void switch_fullscreen(SDL_Window* window, bool fullscreen, uint32_t frame) {
  if (fullscreen) {
    TW_INFO(engine_sdl, "[{}] Switching to (desktop-type) fullscreen", frame);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      TW_WARN(engine_sdl, "[{}]: Could not switch to fullscreen:", frame);
      TW_WARN(engine_sdl, "{}", SDL_GetError());
    }
  } else {
    TW_INFO(engine_sdl, "[{}] Switching fullscreen off", frame);
    if (SDL_SetWindowFullscreen(window, 0) != 0) {
      TW_WARN(engine_sdl, "[{}]: Could not leave fullscreen:", frame);
      TW_WARN(engine_sdl, "{}", SDL_GetError());
    }
  }
}

// Reads every pending event into the frame's input; false once the window was closed.
void poll_events(FrameLoop& frame, bool& running) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_RESIZED) {
          frame.set_window_size({event.window.data1, event.window.data2});
          TW_INFO(engine_sdl, "Window resized to: {}x{}", event.window.data1, event.window.data2);
        }
        break;
      case SDL_KEYDOWN:
        if (auto key = key_down(event.key.keysym.sym, event.key.keysym.mod)) frame.keys().push_back(*key);
        break;
      case SDL_TEXTINPUT:
        if (auto key = text_input(event.text.text)) frame.keys().push_back(*key);
        break;
      case SDL_MOUSEMOTION: {
        // Through the letterbox of the frame on screen, so a click hits what it
        // points at in any window size.
        const Point size = frame.window_size();
        if (auto p = pointer_position(event.motion.x, event.motion.y, fit_to_window(size.x, size.y))) {
          frame.mouse().screen_pos = p->screen_pos;
          frame.mouse().tile_pos = p->tile_pos;
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        mouse_button(frame.mouse(), event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
      default:
        break;
    }
  }
}

}  // namespace

GLADapiproc gl_function_loader(const char* name) {
  if (name == nullptr) return nullptr;
  return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name));
}

void main_loop(std::unique_ptr<State> state) {
  if (SDL_Init(0) != 0) fail("SDL context creation failed.");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("SDL video subsystem creation failed.");
  set_attribute(SDL_GL_CONTEXT_PROFILE_MASK, "SDL_GL_CONTEXT_PROFILE_MASK", SDL_GL_CONTEXT_PROFILE_CORE);
  set_attribute(SDL_GL_CONTEXT_MAJOR_VERSION, "SDL_GL_CONTEXT_MAJOR_VERSION", 3);
  set_attribute(SDL_GL_CONTEXT_MINOR_VERSION, "SDL_GL_CONTEXT_MINOR_VERSION", 3);
  set_attribute(SDL_GL_DOUBLEBUFFER, "SDL_GL_DOUBLEBUFFER", 1);
  set_attribute(SDL_GL_DEPTH_SIZE, "SDL_GL_DEPTH_SIZE", 0);

  SDL_Window* window = SDL_CreateWindow("Tarnwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kNativeDisplayPx.x, kNativeDisplayPx.y,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) expect_sdl_window();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) fail("SDL GL context creation failed.");

  install_gl_call_hooks();
  gladLoadGL(gl_function_loader);

  DecodedImage font = decode_png_rgba(font_png());
  if (!font.error.empty()) exit_with_message(font.error);
  const Vec2 texture_size{static_cast<float>(font.image.width), static_cast<float>(font.image.height)};

  GlObjects gl;
  gl.vertex_shader = compile_shader(vertex_shader_text(), GL_VERTEX_SHADER);
  gl.fragment_shader = compile_shader(fragment_shader_text(), GL_FRAGMENT_SHADER);
  gl.program = link_program(gl.vertex_shader, gl.fragment_shader);

  glGenVertexArrays(1, &gl.vertex_array);
  check_gl_error("GenVertexArrays");
  glGenBuffers(1, &gl.vertex_buffer);
  check_gl_error("GenBuffers");
  glGenTextures(1, &gl.texture);
  check_gl_error("GenTextures");
  glEnable(GL_BLEND);
  check_gl_error("Enable");
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  check_gl_error("BlendFunc");
  glBindVertexArray(gl.vertex_array);
  check_gl_error("BindVertexArray");
  glUseProgram(gl.program);
  check_gl_error("UseProgram");
  glBindFragDataLocation(gl.program, 0, "out_color");
  check_gl_error("BindFragDataLocation");
  glBindTexture(GL_TEXTURE_2D, gl.texture);
  check_gl_error("BindTexture");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  check_gl_error("TexParameteri MIN FILTER");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  check_gl_error("TexParameteri MAG FILTER");
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, font.image.width, font.image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               font.image.rgba.data());
  check_gl_error("TexImage2D");
  font = {};

  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) fail("SDL event pump creation failed.");

  {
    FrameLoop frame(std::move(state), update, log::Target::EngineSdl);
    FrameClock clock(FrameClock::Clock::now(), 0);
    bool running = true;
    while (running) {
      const Duration dt = clock.tick(FrameClock::Clock::now());
      poll_events(frame, running);
      const FrameLoop::Outcome outcome = frame.run(dt, clock.fps());
      if (outcome.stopped) break;
      if (outcome.fullscreen) switch_fullscreen(window, *outcome.fullscreen, clock.frame());
      draw(gl, frame, texture_size);
      SDL_GL_SwapWindow(window);
      if (clock.frame() == 1) {
        const auto ms = std::chrono::duration<double, std::milli>(FrameClock::Clock::now() - kProgramStart);
        TW_DEBUG(engine_sdl, "First frame on screen {:.1f} ms after start", ms.count());
      }
    }
    TW_DEBUG(engine_sdl, "Drawcall count: {}. Capacity: {}.", frame.largest_drawcall_count(), kDrawcallRoom);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    gl.drop();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    // The game goes last, with the frame loop that owns it.
  }
}

}  // namespace tarnwick::engine::sdl
