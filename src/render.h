#pragma once
// The game window: the map view around the camera, the side panel, the movement
// hints, the screen fade and the right-button inspection box. Drawing only reads
// the State: it never makes a chunk and never draws from the game's generator.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"
#include "point.h"
#include "timer.h"

namespace tarnwick {

struct State;
struct Player;
struct Monster;
class TextMetrics;
class Display;

void render_game(const State& state, const TextMetrics& metrics, Duration dt, int32_t fps, Display& display);

// A grey box of w x h tiles at tile (x, y) with three lines of white text.
void render_hint_box(const std::array<std::string_view, 3>& lines, int32_t x, int32_t y, int32_t w, int32_t h,
                     Display& display);

// The colour of a map cell while the player is High: every cell pulses between two
// colours with a period of its own, so the map shimmers without a pattern.
Color high_cycle_color(Point pos, Point world_size, Duration clock);

// How many of the mind bar's `width` cells are filled for a mind at `percent`:
// any mind above zero shows at least one.
int32_t mind_bar_filled(float percent, int32_t width);

// A debug text laid out one record field per line, nested records indented.
std::vector<std::string> inspection_lines(std::string_view debug_text);

// What the right button's box shows of a player or monster on a screen of `screen`
// tiles: the first lines of its laid-out debug text, as many as the screen has
// rows, each as far as its characters can reach the right edge; and the box, the
// longest line's character count by the number of lines of the whole text, each
// cut to the screen, which shows no more of it.
struct Inspection {
  std::vector<std::string> lines;
  Point box;
};
Inspection inspection_of(const Player& player, Point screen);
Inspection inspection_of(const Monster& monster, Point screen);

}  // namespace tarnwick
