#include "engine/opengl/main_loop.h"

#include <glad/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>
#include <variant>
#include <vector>

#include "check.h"
#include "engine/assets.h"
#include "engine/frame.h"
#include "engine/frame_loop.h"
#include "engine/gl/gl.h"
#include "engine/opengl/input.h"
#include "engine/opengl/placement.h"
#include "exit_status.h"
#include "log.h"
#include "update.h"

namespace tarnwick::engine::opengl {
namespace {

constexpr gl::ClearColor kClearColor{0.1f, 0.0f, 0.1f, 1.0f};
// A draw or a frame that fails leaves nothing to show: the program stops.
constexpr gl::ErrorCheck kGlCheck{log::Target::EngineOpengl, true};

// The window's events of one drain, in the order they came.
struct Resized {
  int width, height;
};
struct Moved {
  int x, y;
};
struct CloseRequested {};
struct Character {
  uint32_t codepoint;
};
struct Focus {
  bool focused;
};
struct CursorMoved {
  double x, y;
};
struct ButtonEvent {
  int button;
  bool pressed;
};
using WindowEvent =
    std::variant<Resized, Moved, CloseRequested, Character, Focus, KeyboardEvent, CursorMoved, ButtonEvent>;
using EventQueue = std::vector<WindowEvent>;

void push(GLFWwindow* window, WindowEvent event) {
  static_cast<EventQueue*>(glfwGetWindowUserPointer(window))->push_back(event);
}

// GLFW hands events over during a poll through callbacks; they only queue them, so
// the frame handles them in its own order, after drawing.
void install_callbacks(GLFWwindow* window, EventQueue& queue) {
  glfwSetWindowUserPointer(window, &queue);
  glfwSetWindowSizeCallback(window, [](GLFWwindow* w, int width, int height) { push(w, Resized{width, height}); });
  glfwSetWindowPosCallback(window, [](GLFWwindow* w, int x, int y) { push(w, Moved{x, y}); });
  glfwSetWindowCloseCallback(window, [](GLFWwindow* w) { push(w, CloseRequested{}); });
  glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int c) { push(w, Character{c}); });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) { push(w, Focus{focused == GLFW_TRUE}); });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
    push(w, keyboard_event(key, scancode, action, mods, glfwGetKeyName(key, scancode)));
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) { push(w, CursorMoved{x, y}); });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int /*mods*/) {
    push(w, ButtonEvent{button, action == GLFW_PRESS});
  });
}

constexpr std::string_view kDisplayFailure = "tarnwick ERROR: Could not create the display.";

// GLFW's last error as the stop message shows it. One that says the driver has no
// OpenGL to make the context from (Windows without a graphics driver offers only
// formats GLFW will not take) also says what the game needs and what to do.
std::string toolkit_error() {
  const char* description = nullptr;
  const int code = glfwGetError(&description);
  std::string text = fmt::format("ToolkitError {{ code: {}, description: \"{}\" }}", code,
                                 description != nullptr ? description : "");
  if (code == GLFW_API_UNAVAILABLE || code == GLFW_VERSION_UNAVAILABLE || code == GLFW_FORMAT_UNAVAILABLE) {
    text += ". " + std::string(context_remedy());
  }
  return text;
}

[[noreturn]] void expect_display(const std::string& error) {
  exit_with_message(std::string(kDisplayFailure) + ": " + error);
}

GLADapiproc gl_function_loader(const char* name) {
  if (name == nullptr) return nullptr;
  return reinterpret_cast<GLADapiproc>(glfwGetProcAddress(name));
}

// The font image's sides must hold whole glyph cells.
void check_glyph_cells(int side) { assert_equal(side % kTilePx, 0); }

std::vector<MonitorInfo> list_monitors(std::vector<GLFWmonitor*>& handles) {
  int count = 0;
  GLFWmonitor** monitors = glfwGetMonitors(&count);
  std::vector<MonitorInfo> out;
  for (int i = 0; i < count; ++i) {
    GLFWmonitor* m = monitors[i];
    handles.push_back(m);
    MonitorInfo info;
    if (const char* name = glfwGetMonitorName(m)) info.name = name;
    glfwGetMonitorPos(m, &info.position.x, &info.position.y);
    if (const GLFWvidmode* mode = glfwGetVideoMode(m)) {
      info.dimensions = {static_cast<uint32_t>(mode->width), static_cast<uint32_t>(mode->height)};
    }
    info.list_index = out.size();
    out.push_back(std::move(info));
  }
  return out;
}

// The window as the placement rules see it. Positions are those of the window's
// inner area, as GLFW's move events report them, so both kinds of position agree.
class GlfwToolkit final : public WindowToolkit {
 public:
  GlfwToolkit(GLFWwindow* window, std::vector<GLFWmonitor*> monitors)
      : window_(window), monitors_(std::move(monitors)) {}

  std::optional<Point> outer_position() override {
    glfwGetError(nullptr);  // an older error must not count as this call's
    Point p;
    glfwGetWindowPos(window_, &p.x, &p.y);
    if (glfwGetError(nullptr) != GLFW_NO_ERROR) return std::nullopt;
    return p;
  }

  void enter_fullscreen(const MonitorInfo& monitor) override {
    if (monitor.list_index >= monitors_.size()) return;
    GLFWmonitor* m = monitors_[monitor.list_index];
    const GLFWvidmode* mode = glfwGetVideoMode(m);
    if (mode == nullptr) return;
    // GLFW forgets the window's place once it covers a monitor: keep it for the way back.
    if (glfwGetWindowMonitor(window_) == nullptr) {
      glfwGetWindowPos(window_, &windowed_pos_.x, &windowed_pos_.y);
      glfwGetWindowSize(window_, &windowed_size_.x, &windowed_size_.y);
    }
    glfwSetWindowMonitor(window_, m, 0, 0, mode->width, mode->height, mode->refreshRate);
  }

  void leave_fullscreen() override {
    // A window that never covered a monitor stays as it is.
    if (glfwGetWindowMonitor(window_) == nullptr) return;
    glfwSetWindowMonitor(window_, nullptr, windowed_pos_.x, windowed_pos_.y, windowed_size_.x, windowed_size_.y,
                         GLFW_DONT_CARE);
  }

  void set_inner_size(Point size) override { glfwSetWindowSize(window_, size.x, size.y); }

 private:
  GLFWwindow* window_;
  std::vector<GLFWmonitor*> monitors_;
  Point windowed_pos_;
  Point windowed_size_ = kNativeDisplayPx;
};

// The platform's scancode of a Shift key, or the X keycode when it has none to tell.
uint32_t shift_scancode(int key, uint32_t otherwise) {
  const int code = glfwGetKeyScancode(key);
  return code > 0 ? static_cast<uint32_t>(code) : otherwise;
}

struct Input {
  ModifierState modifiers;
  ShiftScancodes shifts;
  bool running = true;
};

void handle_window_event(const WindowEvent& event, FrameLoop& frame, Placement& placement, Input& input,
                         int32_t frame_counter) {
  struct Visitor {
    FrameLoop& frame;
    Placement& placement;
    Input& input;
    int32_t n;

    void operator()(const Resized& e) const {
      TW_DEBUG(engine_opengl, "[FRAME {}] Window resized to: {} x {}", n, e.width, e.height);
      frame.set_window_size({e.width, e.height});
    }
    void operator()(const Moved& e) const { placement.window_moved({e.x, e.y}, frame.settings().fullscreen, n); }
    void operator()(const CloseRequested&) const { input.running = false; }
    void operator()(const Character& e) const { received_character(e.codepoint, frame.keys()); }
    void operator()(const Focus& e) const { focus_changed(e.focused, input.modifiers); }
    void operator()(const KeyboardEvent& e) const {
      translate_keyboard_input(e, input.modifiers, frame.keys(), input.shifts);
    }
    void operator()(const CursorMoved& e) const { translate_cursor_position(e.x, e.y, frame.scale(), frame.mouse()); }
    void operator()(const ButtonEvent& e) const { translate_mouse_button(e.button, e.pressed, frame.mouse()); }
  };
  std::visit(Visitor{frame, placement, input, frame_counter}, event);
}

}  // namespace

void main_loop(std::unique_ptr<State> state) {
  TW_DEBUG(engine_opengl, "Requested display in tiles: {} x {}", kDisplayTiles.x, kDisplayTiles.y);
  TW_DEBUG(engine_opengl, "Desired window size: {} x {}", kNativeDisplayPx.x, kNativeDisplayPx.y);

  if (glfwInit() != GLFW_TRUE) expect_display(toolkit_error());
  std::vector<GLFWmonitor*> monitor_handles;
  std::vector<MonitorInfo> monitors = list_monitors(monitor_handles);

  glfwDefaultWindowHints();
  GLFWwindow* window = glfwCreateWindow(kNativeDisplayPx.x, kNativeDisplayPx.y, "Tarnwick", nullptr, nullptr);
  if (window == nullptr) expect_display(toolkit_error());
  glfwMakeContextCurrent(window);
  // The default context is whatever the driver has (OpenGL 1.1 on Windows without a
  // graphics driver): the shaders need GLSL 1.50.
  gl::expect_context(gl_function_loader, kDisplayFailure, kNativeContextNeed);
  glfwSwapInterval(1);
  // What glad finds missing of a version the check took (it gives up on a 3.x context
  // without the extension list) stops the program by name when it is first called.
  gladLoadGL(gl_function_loader);

  DecodedImage font = decode_png_rgba(font_png());
  if (!font.error.empty()) exit_with_message(font.error);
  check_glyph_cells(font.image.width);
  check_glyph_cells(font.image.height);
  gl::GlObjects objects = gl::make_objects(font.image, gl::TextureFilter::Mipmapped, kGlCheck);
  const Vec2 texture_size{static_cast<float>(font.image.width), static_cast<float>(font.image.height)};
  font = {};

  GlfwToolkit toolkit(window, std::move(monitor_handles));
  Placement placement(std::move(monitors), toolkit);

  {
    EventQueue events;
    events.reserve(64);
    install_callbacks(window, events);
    Input input;
    input.shifts = {shift_scancode(GLFW_KEY_LEFT_SHIFT, ShiftScancodes{}.left),
                    shift_scancode(GLFW_KEY_RIGHT_SHIFT, ShiftScancodes{}.right)};

    FrameLoop frame(std::move(state), update, log::Target::EngineOpengl, GrowthReport::Vertices);
    FrameClock clock(FrameClock::Clock::now(), 1);
    while (input.running) {
      const Duration dt = clock.tick(FrameClock::Clock::now());
      const auto n = static_cast<int32_t>(clock.frame());
      // The first frame shows the display as it was made; its input waits for the
      // second frame's update, as every frame's input waits for the next one.
      if (n >= 2) {
        const FrameLoop::Outcome outcome = frame.run(dt, clock.fps());
        if (outcome.stopped) break;
        placement.start_frame();
        if (outcome.fullscreen) placement.apply_fullscreen_change(*outcome.fullscreen);
      } else {
        frame.run_without_update();
        placement.start_frame();
      }
      gl::draw_frame(objects, frame.window_size(), kClearColor, frame.vertices(), frame.scale(), texture_size,
                     kGlCheck);
      glfwSwapBuffers(window);

      // What the frame asked of the window (full screen, a size) may already have
      // queued its effects; they are handled with the rest, in order.
      glfwPollEvents();
      for (const WindowEvent& event : events) handle_window_event(event, frame, placement, input, n);
      events.clear();
      if (n == 1) placement.check_first_frame_window_size(frame.window_size());
      placement.end_frame();
    }
    objects.drop();
    glfwDestroyWindow(window);
    glfwTerminate();
    // The game goes last, with the frame loop that owns it.
  }
}

}  // namespace tarnwick::engine::opengl
