#include "render.h"

#include <algorithm>

#include "check.h"
#include "engine/engine.h"
#include "rect.h"

namespace tarnwick {

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kPanel{41, 39, 41};
constexpr Color kCycleFrom{99, 155, 255};
constexpr Color kCycleTo{210, 125, 44};

}  // namespace

Color high_cycle_color(Point pos, Point world_size, Duration clock) {
  const int64_t px = int64_t{pos.x} + world_size.x;
  const int64_t py = int64_t{pos.y} + world_size.y;
  TW_ASSERT(px >= 0, "pos_x >= 0");
  TW_ASSERT(py >= 0, "pos_y >= 0");
  const uint64_t period = static_cast<uint64_t>(px) * static_cast<uint64_t>(py) % 100 * 5 + 700;
  const uint64_t t = clock.as_millis();
  const float q = static_cast<float>(t % period) / static_cast<float>(period);
  TW_ASSERT(q >= 0.0f, "progress >= 0.0");
  TW_ASSERT(q <= 1.0f, "progress <= 1.0");
  const bool forward = (t / period) % 2 == 0;
  const Color from = forward ? kCycleFrom : kCycleTo;
  const Color to = forward ? kCycleTo : kCycleFrom;
  const auto mix = [q](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(static_cast<float>(a) * (1.0f - q) + static_cast<float>(b) * q);
  };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

int32_t mind_bar_filled(float percent, int32_t width) {
  TW_ASSERT(percent >= 0.0f, "percentage >= 0.0");
  TW_ASSERT(percent <= 1.0f, "percentage <= 1.0");
  if (percent >= 1.0f) return width;
  const auto filled = static_cast<int32_t>(static_cast<float>(width) * percent);
  return filled == 0 && percent > 0.0f ? 1 : filled;
}

std::vector<std::string> inspection_lines(std::string_view text) {
  // A record opens with " { " and closes with " }"; its fields, separated by ", ",
  // go on lines of their own. Brackets, parentheses and the compact "Point{..}"
  // stay inline.
  std::vector<std::string> lines(1);
  std::vector<bool> breaking;
  int32_t depth = 0;
  const auto new_line = [&] { lines.emplace_back(static_cast<size_t>(depth) * 2, ' '); };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (text.substr(i).starts_with(" { ")) {
      lines.back() += " {";
      breaking.push_back(true);
      ++depth;
      new_line();
      i += 2;
    } else if (text.substr(i).starts_with(" }") && !breaking.empty() && breaking.back()) {
      breaking.pop_back();
      --depth;
      new_line();
      lines.back() += '}';
      i += 1;
    } else if (c == '{' || c == '[' || c == '(') {
      breaking.push_back(false);
      lines.back() += c;
    } else if ((c == '}' || c == ']' || c == ')') && !breaking.empty()) {
      breaking.pop_back();
      lines.back() += c;
    } else if (text.substr(i).starts_with(", ") && !breaking.empty() && breaking.back()) {
      lines.back() += ',';
      new_line();
      i += 1;
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

void render_hint_box(const std::array<std::string_view, 3>& lines, int32_t x, int32_t y, int32_t w, int32_t h,
                     Display& display) {
  display.draw_rectangle(Rectangle::from_point_and_size({x, y}, {w, h}), kPanel);
  const int32_t t = display.tile_size();
  for (size_t i = 0; i < lines.size(); ++i) {
    draw_text_line_px(display, kWhite, x * t, (y + static_cast<int32_t>(i)) * t, lines[i]);
  }
}

}  // namespace tarnwick
