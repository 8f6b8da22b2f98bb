#include "render.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

#include <fmt/format.h>

#include "animation.h"
#include "check.h"
#include "engine/engine.h"
#include "engine/text_layout.h"
#include "rect.h"
#include "state.h"
#include "windows/sidebar_layout.h"

namespace tarnwick {

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kRemembered{41, 39, 41};
constexpr Color kGlow{48, 52, 109};
constexpr Color kDoseColor{109, 194, 202};
constexpr Color kFoodColor{133, 76, 48};
constexpr Color kFaded{117, 113, 97};
constexpr Color kPanel{41, 39, 41};
constexpr Color kBarFilled{109, 167, 44};
constexpr Color kBarEmpty{52, 101, 36};
constexpr Color kHighlight{208, 70, 72};
constexpr Color kCycleFrom{99, 155, 255};
constexpr Color kCycleTo{210, 125, 44};

Color item_color(ItemKind kind) { return kind == ItemKind::Food ? kFoodColor : kDoseColor; }

char32_t tile_glyph(TileKind kind) { return kind == TileKind::Tree ? U'#' : U'.'; }

// 0 to 255 from a fraction of full strength: the fade hides less the larger it is.
uint8_t fade_alpha(float visible) {
  // The clamp keeps the result within 0 to 255, so the cast cannot wrap. A visible part of 0.45
  // gives 255 - 114 = 141.
  const float v = std::clamp(visible, 0.0f, 1.0f);
  return static_cast<uint8_t>(255 - static_cast<int32_t>(255.0f * v));
}

// The part of the picture that a fade leaves visible.
float fade_visible(const ScreenFade& fade) {
  // The remaining time runs down, so FadeOut goes from 1 to 0 and FadeIn, which subtracts it from
  // 1, goes from 0 to 1. With no length, FadeOut is at once fully hidden and FadeIn fully visible.
  const float total = static_cast<float>(fade.timer.total.as_millis());
  const float remaining = static_cast<float>(fade.timer.remaining.as_millis());
  // A timer of no length (only a hand-made save has one) counts as run out.
  const float left = total > 0.0f ? remaining / total : 0.0f;
  switch (fade.phase) {
    case FadePhase::FadeOut:
      return left;
    case FadePhase::Wait:
      return 0.0f;
    case FadePhase::FadeIn:
      return 1.0f - left;
    case FadePhase::Done:
      return 1.0f;
  }
  // Reached only by a phase value outside the four named ones; the picture then stays visible.
  return 1.0f;
}

// A cell pulses with the period (P.x * P.y mod 100) * 5 + 700 ms, P its position
// moved to be non-negative by the world's size. The product's remainder follows
// from the factors' remainders, so a cell's period needs no 64-bit division and a
// frame has only 100 different High colours.
constexpr uint32_t kCyclePeriods = 100;

uint32_t cycle_factor_x(int32_t x, Point world_size) {
  // The sum is made in 64 bits so that it cannot overflow. It must not be negative, because %
  // would then give a negative remainder and the cast a huge factor. With a world 1000 wide, x =
  // -30 gives 970 and the factor 70.
  const int64_t px = int64_t{x} + world_size.x;
  TW_ASSERT(px >= 0, "pos_x >= 0");
  return static_cast<uint32_t>(px % kCyclePeriods);
}

uint32_t cycle_factor_y(int32_t y, Point world_size) {
  const int64_t py = int64_t{y} + world_size.y;
  TW_ASSERT(py >= 0, "pos_y >= 0");
  return static_cast<uint32_t>(py % kCyclePeriods);
}

Color cycle_color(uint32_t residue, Duration clock) {
  // Odd periods run with the two colours swapped, so the colour goes there and back without a
  // jump. Residue 0 has a period of 700 ms: at 350 ms it is halfway from kCycleFrom to kCycleTo,
  // at 700 ms it has arrived, and at 1050 ms it is halfway back.
  const uint64_t period = uint64_t{residue} * 5 + 700;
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

// The colours for one clock value, worked out once so that a cell costs a multiplication and a
// lookup. It must be built anew when the clock moves on.
class HighPalette {
 public:
  explicit HighPalette(Duration clock) {
    for (uint32_t r = 0; r < kCyclePeriods; ++r) colors_[r] = cycle_color(r, clock);
  }
  // Both factors are below 100, so the product is at most 9801. Factors 70 and 30 give 2100, which
  // is entry 0.
  Color at(uint32_t factor_x, uint32_t factor_y) const { return colors_[factor_x * factor_y % kCyclePeriods]; }

 private:
  std::array<Color, kCyclePeriods> colors_{};
};

// A position is in sight when sqrt(dx² + dy²) < radius in single precision. For
// a whole radius that is exactly dx² + dy² < radius²: below r² the square root
// stays further than 1 / (2r) under r, far more than a float's rounding at these
// sizes, and from r² on it is at least r. So the test needs no square root.
struct Sight {
  Point center;
  int32_t radius;

  // The edge itself is out of sight: with radius 5, an offset of (3, 4) gives 25 < 25 and fails,
  // while (4, 2) gives 20 and passes. A radius of 0 sees nothing, not even the centre.
  bool contains(Point p) const {
    const int64_t dx = int64_t{p.x} - center.x;
    const int64_t dy = int64_t{p.y} - center.y;
    return dx * dx + dy * dy < int64_t{radius} * radius;
  }
};

// Everything of the map view that stays the same for every cell of a frame.
struct MapView {
  const State& state;
  Display& display;
  Point origin;  // the world position drawn at tile (0, 0)
  Sight sight;
  bool reveal;
  bool any_bonus;

  Point tile(Point world) const { return world - origin; }

  // A position whose chunk does not exist has no cell and counts as not visible.
  bool always_visible(Point world) const {
    const Cell* cell = state.world.cell(world);
    return cell != nullptr && cell->always_visible;
  }

  // Draws the tile, then the glow of its doses, then the items. A cell that is neither visible,
  // explored nor uncovered by the bonus gets no tile glyph, but its doses may still throw a glow
  // on neighbours that are in view.
  void draw_cell(Point pos, const Cell& cell, Color color) const {
    const Point t = tile(pos);
    const bool in_sight = sight.contains(pos);
    const char32_t tile_char = tile_glyph(cell.tile.kind);
    if (in_sight || cell.always_visible || reveal) {
      // No background is passed here. The cells that may glow all come through this branch, so a
      // glow laid down by an earlier cell is not painted over with kRemembered when the loop
      // reaches its tile.
      display.set_glyph(t, tile_char, color);
      display.set_offset(t, state.pan_offset_px);
    } else if (state.player.bonus == Bonus::UncoverMap || cell.explored) {
      display.set(t, tile_char, color, kRemembered);
      display.set_offset(t, state.pan_offset_px);
    }
    for (const Item& item : cell.items) {
      // The player's will shrinks the glow: a dose with irresistible 2 has r = 2 at will 2 and no
      // glow from will 4 up.
      if (item.kind != ItemKind::Food) draw_glow(pos, item.irresistible + 2 - state.player.will.to_int());
    }
    // Items stay on show in explored cells out of sight, and with any bonus also in cells never
    // explored. Monsters are stricter, see draw_monster.
    if (in_sight || cell.explored || cell.always_visible || reveal || any_bonus) {
      for (const Item& item : cell.items) {
        display.set_glyph(t, static_cast<char32_t>(glyph(item.kind)), item_color(item.kind));
        display.set_offset(t, state.pan_offset_px);
      }
    }
  }

  // The glow shows only where the player could see it, whether or not the dose
  // itself is in view.
  void draw_glow(Point pos, int32_t r) const {
    // r counts the dose's own cell, so r = 1 lights that cell alone and r = 2 a square of 3 by 3.
    // At zero or below there is nothing to light.
    if (r <= 0) return;
    // The reveal flag alone does not spread the glow; the game must be over too.
    const bool revealed_end = state.game_over && state.reveal_map;
    for (Point q : Rectangle{pos - Point{r - 1, r - 1}, pos + Point{r - 1, r - 1}}.points()) {
      if (sight.contains(q) || revealed_end || always_visible(q)) display.set_background(tile(q), kGlow);
    }
  }

  void draw_monster(const Monster& monster) const {
    const Point pos = monster.position;
    // Having explored a cell is not enough to show a monster on it, because it may have come or
    // gone since then.
    if (!(reveal || any_bonus || sight.contains(pos) || always_visible(pos))) return;
    const bool faded = monster.kind == MonsterKind::Npc && state.player.mind.kind == Mind::Kind::High;
    display.set_glyph(tile(pos), static_cast<char32_t>(glyph(monster.kind)), faded ? kFaded : monster.color);
    display.set_offset(tile(pos), state.pan_offset_px);
  }
};

// Calls f(chunk, rect) for every existing chunk that overlaps the area, with the
// part of the area that it holds.
template <typename F>
void for_each_chunk(const World& world, const Rectangle& area, F&& f) {
  // The walk steps from chunk corner to chunk corner and clips the area to each chunk. With chunks
  // 32 wide that start at 0, an area from x = 30 to 70 is handed out as 30..31, 32..63 and 64..70.
  // The parts never overlap, so a cell is visited once.
  const int32_t size = world.chunk_size;
  const Point first = world.chunk_origin(area.top_left);
  const Point last = world.chunk_origin(area.bottom_right);
  // The counters are 64-bit so that the last += size cannot overflow near the edge of the 32-bit
  // range.
  for (int64_t cy = first.y; cy <= last.y; cy += size) {
    for (int64_t cx = first.x; cx <= last.x; cx += size) {
      const Point corner{static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
      const Chunk* chunk = world.chunk(corner);
      // A chunk that does not exist yet is skipped, which leaves its tiles undrawn.
      if (chunk == nullptr) continue;
      const Rectangle part{{std::max(area.top_left.x, corner.x), std::max(area.top_left.y, corner.y)},
                           {std::min(area.bottom_right.x, corner.x + size - 1),
                            std::min(area.bottom_right.y, corner.y + size - 1)}};
      f(*chunk, part);
    }
  }
}

void draw_map(const State& state, Display& display, Point origin) {
  const Player& player = state.player;
  std::optional<HighPalette> palette;
  if (player.mind.kind == Mind::Kind::High && player.alive()) palette.emplace(state.clock);
  const MapView view{
      .state = state,
      .display = display,
      .origin = origin,
      .sight = {player.pos, player.sight_radius()},
      .reveal = state.reveal_map,
      .any_bonus = player.bonus != Bonus::None,
  };
  const Rectangle area = Rectangle::center(state.view_position, state.map_size);
  for_each_chunk(state.world, area, [&](const Chunk& chunk, const Rectangle& part) {
    // The part lies inside the chunk, so its cells are read straight from the rows.
    const Point corner = chunk.position.position;
    const int32_t row_len = chunk.level.dimensions.x;
    for (int32_t y = part.top_left.y; y <= part.bottom_right.y; ++y) {
      const Cell* cell = &chunk.level.cells[static_cast<size_t>((y - corner.y) * row_len + (part.top_left.x - corner.x))];
      const uint32_t factor_y = palette ? cycle_factor_y(y, state.world_size) : 0;
      uint32_t factor_x = palette ? cycle_factor_x(part.top_left.x, state.world_size) : 0;
      for (int32_t x = part.top_left.x; x <= part.bottom_right.x; ++x, ++cell) {
        view.draw_cell({x, y}, *cell, palette ? palette->at(factor_x, factor_y) : cell->tile.color);
        factor_x = factor_x + 1 == kCyclePeriods ? 0 : factor_x + 1;
      }
    }
  });
  if (state.explosion) {
    for (const AreaTile& t : state.explosion->tiles()) display.set_background(t.pos - origin, t.color);
  }
  for_each_chunk(state.world, area, [&](const Chunk& chunk, const Rectangle&) {
    for (const Monster& monster : living_monsters(chunk)) {
      if (!monster.dead && area.contains(monster.position)) view.draw_monster(monster);
    }
  });
  const Point t = player.pos - origin;
  if (player.alive()) {
    display.set_glyph(t, U'@', kWhite);
  } else {
    display.set_glyph(t, U'&', kFaded);
  }
  display.set_offset(t, state.pan_offset_px);
}

// One panel text per row, formatted without touching the heap. The rows run on
// below the screen as far as the lists go, but only those on the screen are
// written.
class PanelLines {
 public:
  PanelLines(Display& display, int32_t column, int32_t row) : display_(display), column_(column), row_(row) {}

  template <typename... Args>
  void line(fmt::format_string<Args...> format, Args&&... args) {
    if (rows_left() > 0) {
      fmt::memory_buffer buffer;
      fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
      const int32_t t = display_.tile_size();
      draw_visible_text_line_px(display_, kWhite, column_ * t, static_cast<int32_t>(row_) * t,
                                std::string_view(buffer.data(), buffer.size()));
    }
    ++row_;
  }
  void blank() { ++row_; }
  // Lines that would be drawn below the screen.
  void skip(size_t rows) { row_ += static_cast<int64_t>(rows); }
  // How many more lines still reach the screen.
  size_t rows_left() const { return static_cast<size_t>(std::max<int64_t>(display_.display_size().y - row_, 0)); }

 private:
  Display& display_;
  int32_t column_;
  int64_t row_;
};

// Both lists are indexed by the number behind the enum value, so their order must follow
// Mind::Kind and ItemKind, and a new kind needs an entry here.
constexpr std::string_view kMindNames[] = {"Withdrawal", "Sober", "High"};
constexpr std::string_view kItemNames[] = {"Food", "Dose", "CardinalDose", "DiagonalDose", "StrongDose"};

uint64_t whole_millis(Duration d) { return d.as_millis(); }

void draw_text_px(Display& display, Point tile, std::string_view text) {
  draw_text_line_px(display, kWhite, tile.x * display.tile_size(), tile.y * display.tile_size(), text);
}

void draw_panel(const State& state, const TextMetrics& metrics, Duration dt, int32_t fps, Display& display) {
  const Player& player = state.player;
  const SidebarLayout layout = sidebar_layout(state.map_size.x, state.panel_width, state.display_size,
                                              state.player.inventory, state.mouse.tile_pos, metrics);
  const int32_t x0 = state.map_size.x;
  const int32_t pw = state.panel_width;
  const int32_t h = state.display_size.y;
  display.draw_rectangle({{x0, 0}, {x0 + pw - 1, h - 1}}, layout.background);
  if (layout.highlight) display.draw_rectangle(*layout.highlight, kHighlight);

  draw_text_px(display, layout.mind_pos, kMindNames[static_cast<size_t>(player.mind.kind)]);

  const RangedInt& mind = player.mind.value;
  const int32_t bar_width = std::min(pw - 2, mind.max.whole_part());
  const int32_t filled = mind_bar_filled(mind.percent(), bar_width);
  const Point bar = layout.bar_pos;
  if (filled >= 1) display.draw_rectangle({bar, {bar.x + filled - 1, bar.y}}, kBarFilled);
  if (bar_width - filled > 0) display.draw_rectangle({{bar.x + filled, bar.y}, {bar.x + bar_width - 1, bar.y}}, kBarEmpty);

  PanelLines(display, layout.will_pos.x, layout.will_pos.y).line("Will: {}", player.will.to_int());
  if (!player.inventory.empty()) draw_text_px(display, layout.inventory_pos, "Inventory:");

  PanelLines lines(display, x0 + 1, layout.inventory_pos.y + 1);
  for (uint32_t kind = 0; kind < kItemKindCount; ++kind) {
    const int32_t count = layout.counts[kind];
    if (count > 0) lines.line("[{}] {}: {}", kind + 1, kItemNames[kind], count);
  }
  lines.blank();
  if (state.victory_npc) {
    const Chunk* chunk = state.world.chunk(state.victory_npc->chunk_position.position);
    if (chunk != nullptr && state.victory_npc->monster_index < chunk->monsters.size()) {
      const Point npc = chunk->monsters[state.victory_npc->monster_index].position;
      const int64_t dx = std::abs(int64_t{npc.x} - player.pos.x);
      const int64_t dy = std::abs(int64_t{npc.y} - player.pos.y);
      lines.line("Distance to Victory NPC: {}", std::max(dx, dy));
      lines.blank();
    }
  }
  if (!player.bonuses.empty()) {
    lines.line("Active bonus:");
    const size_t shown = std::min(player.bonuses.size(), lines.rows_left());
    for (size_t i = 0; i < shown; ++i) lines.line("{}", player.bonuses[i]);
    lines.skip(player.bonuses.size() - shown);
    lines.blank();
  }
  if (state.cheating) {
    lines.line("CHEATING");
    lines.blank();
  }
  if (!player.invincible && !player.alive()) {
    lines.line("Dead");
  } else {
    if (player.stun.to_int() > 0) lines.line("Stunned({})", player.stun.to_int());
    if (player.panic.to_int() > 0) lines.line("Panicking({})", player.panic.to_int());
  }
  if (state.cheating) {
    const Point m = state.mouse.tile_pos;
    if (m >= Point::zero() && m < state.display_size) {
      lines.line("Mouse px: {}", state.mouse.screen_pos);
      lines.line("Mouse: {}", m);
    }
    lines.line("Time stats:");
    const auto& frames = state.stats.frame_stats;
    const size_t shown = std::min<size_t>(25, frames.size());
    for (size_t i = 0; i < shown; ++i) {
      const FrameStats& f = frames[frames.size() - 1 - i];
      lines.line("upd: {}, dc: {}", whole_millis(f.update_time), whole_millis(f.drawcall_time));
    }
    const auto last_ms = [](const std::vector<Duration>& list) {
      return list.empty() ? uint64_t{0} : whole_millis(list.back());
    };
    lines.line("longest upd: {}", last_ms(state.stats.slowest_updates));
    lines.line("longest dc: {}", last_ms(state.stats.slowest_drawcalls));
  }

  for (const TextDraw* button : {&layout.menu_button, &layout.help_button}) {
    display.draw_text(button->start, button->text, button->color, button->options);
  }
  if (state.cheating) {
    PanelLines(display, x0 + 1, layout.origin.y - 1).line("dt: {}ms", whole_millis(dt));
    PanelLines(display, x0 + 1, layout.origin.y).line("FPS: {}", fps);
  }
}

struct HintBox {
  std::array<std::string_view, 3> lines;
  enum class Column : uint8_t { Left, Middle, Right } column;
  enum class Row : uint8_t { Top, Middle, Bottom } row;
};

constexpr HintBox kHintBoxes[] = {
    {{"Up", "Num 8", "or: K"}, HintBox::Column::Middle, HintBox::Row::Top},
    {{"Down", "Num 2", "or: J"}, HintBox::Column::Middle, HintBox::Row::Bottom},
    {{"Left", "Num 4", "or: H"}, HintBox::Column::Left, HintBox::Row::Middle},
    {{"Right", "Num 6", "or: L"}, HintBox::Column::Right, HintBox::Row::Middle},
    {{"Shift+Left", "Num 7", "or: Y"}, HintBox::Column::Left, HintBox::Row::Top},
    {{"Shift+Right", "Num 9", "or: U"}, HintBox::Column::Right, HintBox::Row::Top},
    {{"Ctrl+Left", "Num 1", "or: B"}, HintBox::Column::Left, HintBox::Row::Bottom},
    {{"Ctrl+Right", "Num 3", "or: N"}, HintBox::Column::Right, HintBox::Row::Bottom},
};

void draw_hints(const State& state, const TextMetrics& metrics, Display& display) {
  const int32_t mx = state.map_size.x;
  const int32_t my = state.map_size.y;
  for (const HintBox& box : kHintBoxes) {
    int32_t w = 0;
    // The box is as wide as its widest line, measured before x is chosen because the middle and
    // right columns depend on it.
    for (std::string_view line : box.lines) w = std::max(w, metrics.text_width(line, TextOptions{}));
    // On a map 60 wide, a box of width 6 goes to x = 1, 27 or 53; the last covers 53 to 58 and
    // leaves one free column at the edge, as on the left. The rows do the same with a height of 3:
    // a map 40 high gives y = 1, 18 or 36.
    const int32_t x = box.column == HintBox::Column::Left     ? 1
                      : box.column == HintBox::Column::Middle ? (mx - w) / 2
                                                              : mx - w - 1;
    const int32_t y = box.row == HintBox::Row::Top ? 1 : box.row == HintBox::Row::Middle ? (my - 3) / 2 : my - 4;
    render_hint_box(box.lines, x, y, w, 3, display);
  }
}

// The inspection's layout of a debug text. A record opens with " { " and closes
// with " }"; its fields, separated by ", ", go on lines of their own, indented by
// the depth of records around them. Brackets, parentheses and the compact
// "Point{..}" stay inline. The sink takes the text of the current line (put) and
// the start of each new line with its indentation (new_line).
template <typename Sink>
void lay_out_inspection(std::string_view text, Sink& sink) {
  std::vector<bool> breaking;
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(" { ")) {
      sink.put(" {");
      breaking.push_back(true);
      ++depth;
      sink.new_line(depth * 2);
      i += 2;
    } else if (rest.starts_with(" }") && !breaking.empty() && breaking.back()) {
      breaking.pop_back();
      --depth;
      sink.new_line(depth * 2);
      sink.put("}");
      i += 1;
    } else if (c == '{' || c == '[' || c == '(') {
      breaking.push_back(false);
      sink.put(std::string_view(&c, 1));
    } else if ((c == '}' || c == ']' || c == ')') && !breaking.empty()) {
      breaking.pop_back();
      sink.put(std::string_view(&c, 1));
    } else if (rest.starts_with(", ") && !breaking.empty() && breaking.back()) {
      sink.put(",");
      sink.new_line(depth * 2);
      i += 1;
    } else {
      sink.put(std::string_view(&c, 1));
    }
  }
}

// The lines as whole strings.
class LineTexts {
 public:
  void put(std::string_view text) { lines_.back() += text; }
  void new_line(size_t indent) { lines_.emplace_back(indent, ' '); }
  std::vector<std::string> take() && { return std::move(lines_); }

 private:
  std::vector<std::string> lines_{1};
};

// Only the lengths of the lines, in characters: the first line, the longest of
// those between the first and the last, and the last, still open.
class LineLengths {
 public:
  void put(std::string_view text) { open_ += static_cast<int64_t>(text.size()); }
  void new_line(size_t indent) {
    if (breaks_ == 0) {
      first_ = open_;
    } else {
      inner_ = std::max(inner_, open_);
    }
    ++breaks_;
    open_ = static_cast<int64_t>(indent);
  }
  int64_t count() const { return breaks_ + 1; }
  int64_t longest() const { return std::max({first_, inner_, open_}); }
  // 0 for a text of fewer than three lines.
  int64_t inner() const { return inner_; }

 private:
  int64_t breaks_ = 0;
  int64_t first_ = 0;
  int64_t inner_ = 0;
  int64_t open_ = 0;
};

// The lengths of all lines, and the text of those that can reach the screen: the
// first `rows` lines, each up to `columns` characters.
class ScreenLines {
 public:
  ScreenLines(size_t rows, size_t columns) : rows_(rows), columns_(columns) {
    if (rows_ > 0) lines_.emplace_back();
  }
  void put(std::string_view text) {
    lengths_.put(text);
    if (open_ >= rows_) return;
    std::string& line = lines_.back();
    for (const char byte : text) {
      // A character's first byte; the bytes that continue it stay with it.
      if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
        if (characters_ == columns_) return;
        ++characters_;
      }
      line += byte;
    }
  }
  void new_line(size_t indent) {
    lengths_.new_line(indent);
    ++open_;
    if (open_ >= rows_) return;
    characters_ = std::min(indent, columns_);
    lines_.emplace_back(characters_, ' ');
  }
  const LineLengths& lengths() const { return lengths_; }
  std::vector<std::string> take() && { return std::move(lines_); }

 private:
  size_t rows_;
  size_t columns_;
  size_t open_ = 0;        // the line that the text goes on
  size_t characters_ = 0;  // kept of it
  std::vector<std::string> lines_;
  LineLengths lengths_;
};

// The characters of a line that can reach the right edge of a screen this many
// tiles wide: each moves the pen by a glyph's advance at least.
int64_t visible_columns(int32_t screen_columns) {
  const int64_t width_px = int64_t{std::max(screen_columns, 0)} * Display::kTileSize;
  return (width_px + kGlyphAdvancePx - 1) / kGlyphAdvancePx;
}

// How many elements of a list that stays on one line can reach the right edge,
// when each prints `shortest` characters at least and a separator.
int32_t elements_reaching(int32_t screen_columns, size_t shortest) {
  return static_cast<int32_t>(visible_columns(screen_columns) / static_cast<int64_t>(shortest + 2) + 1);
}

// The shortest texts of a way's step and of a companion bonus.
size_t shortest_step() {
  static const size_t shortest = debug_text(Point{}).size();
  return shortest;
}

size_t shortest_bonus() {
  static const size_t shortest = [] {
    size_t n = std::numeric_limits<size_t>::max();
    for (uint32_t b = 0; b < kCompanionBonusCount; ++b) {
      n = std::min(n, debug_text(static_cast<CompanionBonus>(b)).size());
    }
    return n;
  }();
  return shortest;
}

Inspection inspection_of_text(std::string_view text, Point screen) {
  ScreenLines sink(static_cast<size_t>(std::max(screen.y, 0)), static_cast<size_t>(visible_columns(screen.x)));
  lay_out_inspection(text, sink);
  const LineLengths& lengths = sink.lengths();
  const Point box{static_cast<int32_t>(std::min<int64_t>(lengths.longest(), screen.x)),
                  static_cast<int32_t>(std::min<int64_t>(lengths.count(), screen.y))};
  return {std::move(sink).take(), box};
}

template <typename List>
List first_of(const List& list, int32_t count) {
  return List(list.begin(), list.begin() + std::min<std::ptrdiff_t>(std::ssize(list), std::max(count, 0)));
}

// A monster as far as the inspection can show it on a screen of this many tiles:
// its way is one line, whose steps past the screen's right edge are never seen.
// Field by field, because a copy of the whole monster would copy the whole way.
Monster inspected_monster(const Monster& m, Point screen) {
  return Monster{
      .kind = m.kind,
      .position = m.position,
      .dead = m.dead,
      .die_after_attack = m.die_after_attack,
      .invincible = m.invincible,
      .behavior = m.behavior,
      .ai_state = m.ai_state,
      .blockers = m.blockers,
      .path = first_of(m.path, elements_reaching(screen.x, shortest_step())),
      .trail = m.trail,
      .color = m.color,
      .companion_bonus = m.companion_bonus,
      .accompanying_player = m.accompanying_player,
      .ap = m.ap,
  };
}

// The fewest lines that a carried item adds to the text, whatever its modifier.
int64_t fewest_item_lines() {
  static const int64_t fewest = [] {
    int64_t lines = std::numeric_limits<int64_t>::max();
    const Modifier kinds[] = {Modifier::Death{}, Modifier::Attribute{}, Modifier::Intoxication{}, Modifier::Panic{},
                              Modifier::Stun{}};
    static_assert(std::size(kinds) == std::variant_size_v<Modifier::Variant>);
    for (const Modifier& modifier : kinds) {
      std::string text;
      write_debug(text, Item{ItemKind::Food, modifier, 0});
      LineLengths lengths;
      lay_out_inspection(text, lengths);
      lines = std::min(lines, lengths.count() - 1);
    }
    return lines;
  }();
  return fewest;
}

// The player as far as the inspection can show it: the items whose lines start
// below the screen's rows and the bonuses past its right edge are never seen; the
// perpetrator as a monster is shown.
Player inspected_player(const Player& p, Point screen) {
  const auto items = static_cast<int32_t>(std::max<int64_t>(screen.y, 0) / fewest_item_lines() + 1);
  return Player{
      .mind = p.mind,
      .will = p.will,
      .tolerance = p.tolerance,
      .panic = p.panic,
      .stun = p.stun,
      .pos = p.pos,
      .inventory = first_of(p.inventory, items),
      .anxiety_counter = p.anxiety_counter,
      .bonus = p.bonus,
      .bonuses = first_of(p.bonuses, elements_reaching(screen.x, shortest_bonus())),
      .current_high_streak = p.current_high_streak,
      .longest_high_streak = p.longest_high_streak,
      .dead = p.dead,
      .invincible = p.invincible,
      .perpetrator = p.perpetrator ? std::optional(inspected_monster(*p.perpetrator, screen)) : std::nullopt,
      .base_max_ap = p.base_max_ap,
      .ap = p.ap,
  };
}

// Past the copies of *first that follow it. A long inventory is mostly runs of one
// item, which a block comparison of the list against itself one item on passes at
// the speed of memory; copies of one item are equal byte for byte.
const Item* end_of_copies(const Item* first, const Item* end) {
  static_assert(std::is_trivially_copyable_v<Item>);
  constexpr std::ptrdiff_t kBlock = 64;
  const Item* next = first + 1;
  while (end - next >= kBlock && std::memcmp(next - 1, next, kBlock * sizeof(Item)) == 0) next += kBlock;
  while (next != end && std::memcmp(next - 1, next, sizeof(Item)) == 0) ++next;
  return next;
}

// The characters an integer prints.
int32_t decimal_length(int32_t v) {
  uint32_t rest = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  int32_t length = v < 0 ? 2 : 1;
  while (rest >= 10) {
    rest /= 10;
    ++length;
  }
  return length;
}

// What an item's lines depend on: its kind, its modifier's variant and how many
// characters each of its numbers prints.
uint32_t shape_key(const Item& item) {
  const auto numbers = [](int32_t a, int32_t b) {
    return static_cast<uint32_t>(decimal_length(a)) | static_cast<uint32_t>(decimal_length(b)) << 4;
  };
  const uint32_t modifier = std::visit(
      [&](const auto& m) -> uint32_t {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, Modifier::Attribute>) return numbers(m.will, m.state_of_mind);
        if constexpr (std::is_same_v<M, Modifier::Intoxication>) return numbers(m.state_of_mind, m.tolerance_increase);
        if constexpr (std::is_same_v<M, Modifier::Panic> || std::is_same_v<M, Modifier::Stun>) {
          return numbers(m.turns, 0);
        }
        return 0;
      },
      item.modifier.value);
  return static_cast<uint32_t>(item.kind) | static_cast<uint32_t>(item.modifier.value.index()) << 3 |
         static_cast<uint32_t>(decimal_length(item.irresistible)) << 6 | modifier << 10;
}

// The longest of an item's lines inside its own record, as its debug text lays out
// alone. Items of the same shape share the answer, so a long inventory writes the
// text of only a few.
class ItemInnerLines {
 public:
  int64_t longest(const Item& item) {
    const uint32_t key = shape_key(item);
    for (size_t i = 0; i < known_; ++i) {
      if (keys_[i] == key) return longest_[i];
    }
    text_.clear();
    write_debug(text_, item);
    LineLengths lengths;
    lay_out_inspection(text_, lengths);
    if (known_ < keys_.size()) {
      keys_[known_] = key;
      longest_[known_] = lengths.inner();
      ++known_;
    }
    return lengths.inner();
  }

 private:
  std::array<uint32_t, 32> keys_{};
  std::array<int64_t, 32> longest_{};
  size_t known_ = 0;
  std::string text_;
};

void draw_inspection(const State& state, Display& display, Point origin) {
  const Point tile = state.mouse.tile_pos;
  if (!state.mouse.right_is_down) return;
  if (!(tile >= Point::zero() && tile < state.map_size)) return;
  const Point pos = origin + tile;
  const Point screen = display.display_size();
  std::optional<Inspection> shown;
  if (state.player.pos == pos) {
    shown = inspection_of(state.player, screen);
  } else if (const Monster* monster = state.world.monster_on_pos(pos); monster != nullptr && !monster->dead) {
    shown = inspection_of(*monster, screen);
  }
  if (!shown) return;
  display.draw_rectangle({{0, 0}, shown->box - Point{1, 1}}, kBlack);
  const int32_t t = display.tile_size();
  for (size_t i = 0; i < shown->lines.size(); ++i) {
    draw_visible_text_line_px(display, kWhite, 0, static_cast<int32_t>(i) * t, shown->lines[i]);
  }
}

}  // namespace

// Gives the colour that draw_map gets from HighPalette for the same cell and clock. Both use the
// same factors and cycle_color, and have to change together.
Color high_cycle_color(Point pos, Point world_size, Duration clock) {
  const uint32_t factor_x = cycle_factor_x(pos.x, world_size);
  const uint32_t factor_y = cycle_factor_y(pos.y, world_size);
  return cycle_color(factor_x * factor_y % kCyclePeriods, clock);
}

int32_t mind_bar_filled(float percent, int32_t width) {
  TW_ASSERT(percent >= 0.0f, "percentage >= 0.0");
  TW_ASSERT(percent <= 1.0f, "percentage <= 1.0");
  // The product below is cut down to a whole number, so a bar looks full only at exactly 1. With a
  // width of 16, 0.99 gives 15, 0.5 gives 8, and 0.01 would give 0 but is raised to 1.
  if (percent >= 1.0f) return width;
  const auto filled = static_cast<int32_t>(static_cast<float>(width) * percent);
  return filled == 0 && percent > 0.0f ? 1 : filled;
}

std::vector<std::string> inspection_lines(std::string_view debug_text) {
  LineTexts lines;
  lay_out_inspection(debug_text, lines);
  return std::move(lines).take();
}

Inspection inspection_of(const Monster& monster, Point screen) {
  std::string text;
  write_debug(text, inspected_monster(monster, screen));
  return inspection_of_text(text, screen);
}

Inspection inspection_of(const Player& player, Point screen) {
  const Player shown = inspected_player(player, screen);
  std::string text;
  write_debug(text, shown);
  Inspection inspection = inspection_of_text(text, screen);
  // The items left out lie below the screen, but a line of theirs may still be the
  // longest. They sit one record inside the player, two characters further in than
  // alone; every item opens and closes alike, so the lines where two meet and where
  // the list closes are among the kept ones' (two or more on a screen of four rows).
  constexpr int64_t kItemIndent = 2;
  int64_t longest = inspection.box.x;
  ItemInnerLines inner;
  const Item* const end = player.inventory.data() + player.inventory.size();
  for (const Item* item = player.inventory.data() + shown.inventory.size(); item != end && longest < screen.x;
       item = end_of_copies(item, end)) {
    longest = std::max(longest, kItemIndent + inner.longest(*item));
  }
  inspection.box.x = static_cast<int32_t>(std::min<int64_t>(longest, screen.x));
  return inspection;
}

void render_hint_box(const std::array<std::string_view, 3>& lines, int32_t x, int32_t y, int32_t w, int32_t h,
                     Display& display) {
  // The rectangle takes tiles while the text takes pixels, hence the factor t below. The three
  // lines are written whatever h is, so h has to be at least 3 for the box to hold them.
  display.draw_rectangle(Rectangle::from_point_and_size({x, y}, {w, h}), kPanel);
  const int32_t t = display.tile_size();
  for (size_t i = 0; i < lines.size(); ++i) {
    draw_text_line_px(display, kWhite, x * t, (y + static_cast<int32_t>(i)) * t, lines[i]);
  }
}

void render_game(const State& state, const TextMetrics& metrics, Duration dt, int32_t fps, Display& display) {
  const Player& player = state.player;
  if (state.screen_fade) display.set_fade({state.screen_fade->color, fade_alpha(fade_visible(*state.screen_fade))});
  if (player.alive()) {
    // In withdrawal the picture darkens as the mind falls: 0.95 visible at a full mind, an alpha
    // of 13, down to 0.45 at an empty one, an alpha of 141. In the other states the alpha is 0.
    const float visible =
        player.mind.kind == Mind::Kind::Withdrawal ? 0.45f + 0.5f * player.mind.value.percent() : 1.0f;
    display.set_fade({kBlack, fade_alpha(visible)});
  }
  // Puts the view position at tile map_size / 2, rounded down: on a map 61 wide it is drawn in
  // column 30.
  const Point origin = state.view_position - Point{state.map_size.x / 2, state.map_size.y / 2};
  draw_map(state, display, origin);
  draw_panel(state, metrics, dt, fps, display);
  if (state.show_controls && !state.game_over) draw_hints(state, metrics, display);
  draw_inspection(state, display, origin);
}

}  // namespace tarnwick
