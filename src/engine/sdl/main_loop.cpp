#include "engine/sdl/main_loop.h"

#include <SDL.h>

#include <chrono>
#include <string>

#include "engine/assets.h"
#include "engine/frame.h"
#include "engine/frame_loop.h"
#include "engine/gl/gl.h"
#include "engine/sdl_input.h"
#include "exit_status.h"
#include "log.h"
#include "update.h"

namespace tarnwick::engine::sdl {
namespace {

// Taken while the program's statics are set up, before main: the start-up time that
// the first frame's record reports begins here.
const FrameClock::Clock::time_point kProgramStart = FrameClock::Clock::now();

// GL errors while running are logged, and the frame goes on.
constexpr gl::ErrorCheck kGlCheck{log::Target::EngineSdl, false};

// SDL_GetError holds the latest failure, so call this directly after the SDL call that failed,
// before another one can replace the text.
[[noreturn]] void fail(std::string_view what) { exit_with_message(std::string(what) + ": " + SDL_GetError()); }

[[noreturn]] void expect_sdl_window() { fail("SDL window creation failed."); }

constexpr std::string_view kContextFailure = "SDL GL context creation failed.";

// A driver that cannot make the 3.3 core context leaves SDL with words of its own
// ("Could not create GL context"); what a plain context of the same driver offers
// tells the player why.
[[noreturn]] void context_refused(SDL_Window* window) {
  const std::string error = SDL_GetError();
  SDL_GL_ResetAttributes();
  ContextStrings plain;
  if (SDL_GLContext any = SDL_GL_CreateContext(window)) {
    plain = gl::read_context(gl_function_loader);
    SDL_GL_DeleteContext(any);
  }
  exit_with_message(std::string(kContextFailure) + ": " + engine::context_refused(error, plain));
}

// Without a display SDL falls back to a driver that shows nothing, and the game would
// run unseen at full speed until it is killed. Such a driver is taken only when the
// user asked for it by name.
void expect_display() {
  // SDL returns null while no video driver is running, and a string_view must not be built from
  // null.
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const bool headless = driver == "offscreen" || driver == "dummy" || driver == "evdev";
  // The hint also reflects the SDL_VIDEODRIVER environment variable, so a driver named there
  // counts as requested.
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // With "x11" this returns at once; with "dummy" it returns only when the hint holds a name, and
  // otherwise the program stops below.
  if (!headless || (requested != nullptr && *requested != '\0')) return;
  // An unset variable and an empty one are treated alike, as neither names a display.
  auto value = [](const char* name) -> std::string_view {
    const char* v = SDL_getenv(name);
    return v != nullptr ? v : "";
  };
  const std::string where =
      value("DISPLAY").empty() && value("WAYLAND_DISPLAY").empty()
          ? std::string("neither DISPLAY nor WAYLAND_DISPLAY is set")
          : fmt::format("none could be opened (DISPLAY '{}', WAYLAND_DISPLAY '{}')", value("DISPLAY"),
                        value("WAYLAND_DISPLAY"));
  exit_with_message(fmt::format("SDL video subsystem creation failed.: No display to show the game on: {}, and SDL "
                                "found only its headless video driver \"{}\" (name it in SDL_VIDEODRIVER to run "
                                "without a display)",
                                where, driver));
}

// The attributes describe the context still to be made, so they have to be set before the window
// is created. The name is passed along only for the message.
void set_attribute(SDL_GLattr attr, const char* name, int value) {
  if (SDL_GL_SetAttribute(attr, value) != 0) {
    exit_with_message(std::string("couldn't set attribute ") + name + ": " + SDL_GetError());
  }
}

void switch_fullscreen(SDL_Window* window, bool fullscreen, uint32_t frame) {
  if (fullscreen) {
    TW_INFO(engine_sdl, "[{}] Switching to (desktop-type) fullscreen", frame);
    // The desktop type keeps the current screen mode and stretches the window over it, so no mode
    // switch is involved. On failure the window stays as it was and the game goes on.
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
  // The queue is emptied on each call; events left in it would reach the game a frame late.
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        // The loop keeps reading after this, and the current frame is still run and drawn;
        // main_loop looks at the flag before the next one.
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_RESIZED) {
          // For this event data1 is the new width and data2 the new height. Later motion events in
          // the same batch already use the new size.
          frame.set_window_size({event.window.data1, event.window.data2});
          TW_INFO(engine_sdl, "Window resized to: {}x{}", event.window.data1, event.window.data2);
        }
        break;
      case SDL_KEYDOWN:
        // Keys without a game meaning give no value and are dropped. A question mark typed as
        // Shift and slash is one of them: its key code is the slash, so the key comes from the
        // text event alone and is not queued twice.
        if (auto key = key_down(event.key.keysym.sym, event.key.keysym.mod)) frame.keys().push_back(*key);
        break;
      case SDL_TEXTINPUT:
        if (auto key = text_input(event.text.text)) frame.keys().push_back(*key);
        break;
      case SDL_MOUSEMOTION: {
        // Through the letterbox of the frame on screen, so a click hits what it
        // points at in any window size.
        const Point size = frame.window_size();
        move_pointer(frame.mouse(), event.motion.x, event.motion.y, fit_to_window(size.x, size.y));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Press and release share one path and differ only in the flag.
        mouse_button(frame.mouse(), event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
      default:
        break;
    }
  }
}

}  // namespace

// SDL looks names up for the current context, so this is of use only after SDL_GL_CreateContext.
GLADapiproc gl_function_loader(const char* name) {
  if (name == nullptr) return nullptr;
  return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name));
}

void main_loop(std::unique_ptr<State> state) {
  if (SDL_Init(0) != 0) fail("SDL context creation failed.");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("SDL video subsystem creation failed.");
  expect_display();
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
  if (context == nullptr) context_refused(window);
  // SDL hands back whatever the driver has when it cannot make the context asked for
  // (Windows without a graphics driver gives OpenGL 1.1): it must be checked.
  gl::expect_context(gl_function_loader, kContextFailure, kSdlContextNeed);
  gladLoadGL(gl_function_loader);

  DecodedImage font = decode_png_rgba(font_png());
  if (!font.error.empty()) exit_with_message(font.error);
  const Vec2 texture_size{static_cast<float>(font.image.width), static_cast<float>(font.image.height)};

  gl::GlObjects objects = gl::make_objects(font.image, gl::TextureFilter::Linear, kGlCheck);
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
      gl::draw_frame(objects, frame.window_size(), {0, 0, 0, 1}, frame.vertices(), frame.scale(), texture_size, kGlCheck);
      SDL_GL_SwapWindow(window);
      if (clock.frame() == 1) {
        const auto ms = std::chrono::duration<double, std::milli>(FrameClock::Clock::now() - kProgramStart);
        TW_DEBUG(engine_sdl, "First frame on screen {:.1f} ms after start", ms.count());
      }
    }
    TW_DEBUG(engine_sdl, "Drawcall count: {}. Capacity: {}.", frame.largest_drawcall_count(), kDrawcallRoom);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    objects.drop();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    // The game goes last, with the frame loop that owns it.
  }
}

}  // namespace tarnwick::engine::sdl
