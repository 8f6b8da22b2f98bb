#pragma once
// Where the native back end's window is: the monitors listed once at start-up, the
// one the window is taken to be on, its last known position, and the switches into
// and out of full screen on that monitor. The window itself is reached through
// WindowToolkit, so the rules run without one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "point.h"

namespace tarnwick::engine::opengl {

struct MonitorSize {
  uint32_t width = 0;
  uint32_t height = 0;
  friend constexpr bool operator==(MonitorSize, MonitorSize) = default;
};

struct MonitorInfo {
  std::optional<std::string> name;
  Point position;  // top-left corner on the desktop
  MonitorSize dimensions;
  // Its place in the toolkit's list, which finds the toolkit's own handle again.
  size_t list_index = 0;
  friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

// The first monitor, in list order, that holds p (right and bottom edges
// excluded); the first of the list when none does; none for an empty list.
std::optional<MonitorInfo> choose_current_monitor(std::span<const MonitorInfo> monitors, Point p);

// What the placement rules ask of the window. The effects of the last three come
// back later as ordinary move and resize events.
class WindowToolkit {
 public:
  virtual ~WindowToolkit() = default;
  virtual std::optional<Point> outer_position() = 0;
  virtual void enter_fullscreen(const MonitorInfo& monitor) = 0;
  virtual void leave_fullscreen() = 0;
  virtual void set_inner_size(Point size) = 0;
};

class Placement {
 public:
  // Once the window exists: takes its position (the origin when the toolkit has
  // none) and the monitor under it, and logs them with the whole monitor list.
  Placement(std::vector<MonitorInfo> monitors, WindowToolkit& toolkit);

  // After each update: a full-screen exit belongs to the frame that made it.
  void start_frame() { left_fullscreen_this_frame_ = false; }

  // A move event. While in full screen, and in the frame that left it, the window
  // manager's moves say nothing about where the player put the window.
  void window_moved(Point to, bool fullscreen, int32_t frame);

  // After an update that flipped the full-screen flag to `fullscreen`.
  void apply_fullscreen_change(bool fullscreen);

  // At the end of the first frame: asks again for the native size when the system
  // gave the window another one and the monitor has room for it.
  void check_first_frame_window_size(Point window_size);

  // At the end of every frame: a window back from full screen is where it was.
  void end_frame();

  const std::vector<MonitorInfo>& monitors() const { return monitors_; }
  const std::optional<MonitorInfo>& current_monitor() const { return current_monitor_; }
  Point window_pos() const { return window_pos_; }
  Point saved_window_pos() const { return saved_window_pos_; }
  bool left_fullscreen_this_frame() const { return left_fullscreen_this_frame_; }

 private:
  void log_current_monitor() const;

  WindowToolkit& toolkit_;
  std::vector<MonitorInfo> monitors_;
  std::optional<MonitorInfo> current_monitor_;
  Point window_pos_;
  Point saved_window_pos_;
  bool left_fullscreen_this_frame_ = false;
};

}  // namespace tarnwick::engine::opengl
