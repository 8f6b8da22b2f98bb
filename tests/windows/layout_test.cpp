// The layouts of the main menu, the end screen, the message window and the side
// panel: where things sit and what the mouse is over.
#include <gtest/gtest.h>

#include "windows/endgame_layout.h"
#include "windows/main_menu.h"
#include "windows/message.h"
#include "windows/sidebar_layout.h"
#include "state.h"
#include "windows/style.h"

namespace tarnwick {
namespace {

using drawcall::Fill;
using drawcall::Image;

// In tiles: columns 0 to 46 and rows 0 to 29. The width is the 30 map columns plus the 17 panel
// columns that the side panel tests below pass in.
constexpr Point kDisplaySize{47, 30};

// One tile high with both ends included, so row(12, 31, 8) is 20 tiles wide.
Rectangle row(int32_t left, int32_t right, int32_t y) { return {{left, y}, {right, y}}; }

// The fill of a tile rectangle as Display::draw_rectangle makes it.
Drawcall tile_fill(const Rectangle& tiles, Color color) {
  // Tiles are 21 pixels square and both corners are inclusive, hence the extra 20 at the bottom
  // right: row(12, 31, 8) becomes pixels 252 to 671 across and 168 to 188 down.
  return Fill{{color, 255}, {{tiles.top_left.x * 21, tiles.top_left.y * 21},
                             {tiles.bottom_right.x * 21 + 20, tiles.bottom_right.y * 21 + 20}}};
}

// The first glyph square of every text drawn, in order, found by the gaps in the pen.
std::vector<Point> text_starts(const Display& d) {
  std::vector<Point> starts;
  // Where the next glyph lands if the same text goes on. It is empty until the first glyph, which
  // therefore counts as a start.
  std::optional<Point> next;
  for (const Drawcall& c : d.drawcalls()) {
    const auto* image = std::get_if<Image>(&c);
    // A fill leaves `next` as it was, so only the glyph positions decide where a text begins.
    if (image == nullptr) continue;
    const Point at = image->dest_rect.top_left;
    // Glyphs advance 10 pixels, and a space is drawn as a glyph too, so a text of several words
    // gives one start. A text that began exactly where the previous one ended would be merged into
    // it.
    if (!next || at != *next) starts.push_back(at);
    next = at + Point{10, 0};
  }
  return starts;
}

// Entries sit on every second row. A running game has Resume on row 6 and New Game on row 8; once
// the game is over Resume is gone, the others move up two rows and Quit takes the place of Save
// and Quit.
TEST(MainMenuLayoutTest, HitTest) {
  struct Case {
    bool game_over;
    Point mouse;
    std::optional<MenuItem> item;
  };
  // The cases probe both sides of each limit: columns 12 and 31 hit while 11 and 32 miss, and so
  // do row 7 between two entries and the rows beyond the first and last entry.
  const Case cases[] = {
      {false, {12, 8}, MenuItem::NewGame},      {false, {12, 7}, std::nullopt},
      {false, {31, 6}, MenuItem::Resume},       {false, {32, 6}, std::nullopt},
      {false, {11, 6}, std::nullopt},           {false, {20, 10}, MenuItem::Load},
      {false, {20, 12}, MenuItem::Help},        {false, {20, 14}, MenuItem::Fullscreen},
      {false, {20, 16}, MenuItem::SaveAndQuit}, {false, {20, 18}, std::nullopt},
      {false, {20, 2}, std::nullopt},           {true, {20, 6}, MenuItem::NewGame},
      {true, {20, 8}, MenuItem::Load},          {true, {20, 10}, MenuItem::Help},
      {true, {20, 12}, MenuItem::Fullscreen},   {true, {20, 14}, MenuItem::Quit},
      {true, {20, 16}, std::nullopt},
  };
  const Metrics metrics;
  for (const Case& c : cases) {
    const MenuLayout layout = main_menu_layout(kDisplaySize, c.game_over, c.mouse, metrics);
    EXPECT_EQ(layout.under_mouse, c.item) << c.game_over << " " << c.mouse.x << "," << c.mouse.y;
    if (c.item) {
      // The highlight spans the whole 20-column flow whatever column the mouse is in, not just the
      // width of the label.
      EXPECT_EQ(layout.highlight, row(12, 31, c.mouse.y));
    } else {
      EXPECT_EQ(layout.highlight, std::nullopt);
    }
  }
}

TEST(MainMenuLayoutTest, RectanglesAndItems) {
  const Metrics metrics;
  const MenuLayout running = main_menu_layout(kDisplaySize, false, {0, 0}, metrics);
  EXPECT_EQ(running.window_rect, (Rectangle{{0, 0}, {46, 29}}));
  EXPECT_EQ(running.inner_rect, (Rectangle{{1, 1}, {45, 28}}));
  EXPECT_EQ(running.flow_rect, (Rectangle{{12, 0}, {31, 14}}));
  EXPECT_EQ(running.items().size(), 19u);
  // Two items fewer than the running menu, in step with the two rows by which the entries move up.
  EXPECT_EQ(main_menu_layout(kDisplaySize, true, {0, 0}, metrics).items().size(), 17u);
}

TEST(MainMenuLayoutTest, DrawsFrameHighlightThenText) {
  const Metrics metrics;
  Display d(kDisplaySize, {15, 15});
  d.clear();
  // The mouse rests on New Game so that a highlight exists; without one, the third drawcall would
  // not be a highlight fill.
  draw_main_menu(main_menu_layout(kDisplaySize, false, {12, 8}, metrics), metrics, d);
  const auto& calls = d.drawcalls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], tile_fill({{0, 0}, {46, 29}}, style::kWindow));
  EXPECT_EQ(calls[1], tile_fill({{1, 1}, {45, 28}}, style::kInner));
  EXPECT_EQ(calls[2], tile_fill(row(12, 31, 8), style::kHighlight));
  const auto starts = text_starts(d);
  ASSERT_GE(starts.size(), 3u);
  // "Tarnwick" (80 pixels) centred over the 420 pixels from column 12, on row 2.
  EXPECT_EQ(starts[0], (Point{252 + 170, 42}));
  // "[R]esume" on row 6, "[N]ew Game" on row 8.
  EXPECT_EQ(starts[2], (Point{252 + 170, 126}));
  // Ten glyphs make 100 pixels, so the left margin is (420 - 100) / 2 = 160; row 8 starts at pixel
  // 8 * 21 = 168.
  EXPECT_EQ(starts[3], (Point{252 + 160, 168}));
}

TEST(EndgameLayoutTest, HitTest) {
  struct Case {
    Point mouse;
    std::optional<EndgameAction> action;
    std::optional<Rectangle> highlight;
  };
  // A button covers every tile its text touches. Help is 80 pixels wide from pixel 453, so it ends
  // at 532 and touches columns 21 to 25; the menu button runs from 732 to 881, columns 34 to 41.
  const Rectangle new_game = row(5, 9, 24);
  const Rectangle help = row(21, 25, 24);
  const Rectangle menu = row(34, 41, 24);
  const Case cases[] = {
      {{5, 24}, EndgameAction::NewGame, new_game},   {{9, 24}, EndgameAction::NewGame, new_game},
      {{10, 24}, std::nullopt, std::nullopt},        {{20, 24}, std::nullopt, std::nullopt},
      {{21, 24}, EndgameAction::Help, help},         {{25, 24}, EndgameAction::Help, help},
      {{26, 24}, std::nullopt, std::nullopt},        {{34, 24}, EndgameAction::MainMenu, menu},
      {{41, 24}, EndgameAction::MainMenu, menu},     {{42, 24}, std::nullopt, std::nullopt},
      {{5, 23}, std::nullopt, std::nullopt},         {{5, 25}, std::nullopt, std::nullopt},
  };
  const Metrics metrics;
  for (const Case& c : cases) {
    const EndgameLayout layout = endgame_layout(47, c.mouse.x, c.mouse.y, metrics);
    EXPECT_EQ(layout.under_mouse, c.action) << c.mouse.x << "," << c.mouse.y;
    EXPECT_EQ(layout.highlight, c.highlight) << c.mouse.x << "," << c.mouse.y;
  }
  // The mouse is off every button here. The last check ties the text that gets drawn to the tiles
  // that react to the mouse.
  const EndgameLayout layout = endgame_layout(47, 0, 0, metrics);
  EXPECT_EQ(layout.window_rect, (Rectangle{{4, 7}, {42, 25}}));
  EXPECT_EQ(layout.inner_rect, (Rectangle{{5, 8}, {41, 24}}));
  EXPECT_EQ(metrics.text_rect_of_draw(layout.menu_button), menu);
}

TEST(EndgameLayoutTest, DrawsBoxTextHighlightThenButtons) {
  const Metrics metrics;
  Display d(kDisplaySize, {15, 15});
  d.clear();
  const TextItem text[] = {text_item::Centered{"You won!"}};
  draw_endgame_window(endgame_layout(47, 5, 24, metrics), text, metrics, d);
  const auto& calls = d.drawcalls();
  // In drawing order: the box, 8 glyphs of "You won!", the highlight, then 10, 8 and 15 glyphs for
  // the three buttons. That puts the highlight at index 9.
  ASSERT_EQ(calls.size(), 1u + 8u + 1u + 10u + 8u + 15u);
  EXPECT_EQ(calls[0], tile_fill({{4, 7}, {42, 25}}, style::kInner));
  EXPECT_EQ(calls[9], tile_fill(row(5, 9, 24), style::kHighlight));
  // "You won!" centred over the 37 columns from column 5, on row 8; then the buttons on row 24.
  EXPECT_EQ(text_starts(d), (std::vector<Point>{{105 + 348, 168}, {105, 504}, {105 + 348, 504}, {882 - 150, 504}}));
}

TEST(MessageWindowTest, BoxAtTheTopWithTheTextCentred) {
  Display d(kDisplaySize, {15, 15});
  d.clear();
  draw_message_window(kDisplaySize, "Error: could not save the game.", d);
  const auto& calls = d.drawcalls();
  // Two fills and one glyph for each of the 31 characters, spaces included.
  ASSERT_EQ(calls.size(), 2u + 31u);
  EXPECT_EQ(calls[0], tile_fill({{3, 0}, {42, 9}}, style::kWindow));
  EXPECT_EQ(calls[1], tile_fill({{4, 1}, {41, 8}}, style::kInner));
  // 310 pixels centred over the 756 pixels of columns 5 to 40, on row 3.
  EXPECT_EQ(text_starts(d), (std::vector<Point>{{105 + 223, 63}}));
}

TEST(SidebarLayoutTest, HitTest) {
  const Item food{ItemKind::Food, Modifier::Attribute{0, 10}, 0};
  const Item strong{ItemKind::StrongDose, Modifier::Intoxication{80, 3}, 4};
  // Food appears twice to show that rows go by kind, not by item: three items fill only rows 6 and
  // 7, and row 8 misses.
  const std::vector<Item> carried = {food, strong, food};
  struct Case {
    std::vector<Item> inventory;
    Point mouse;
    std::optional<SidebarAction> action;
    std::optional<Rectangle> highlight;
  };
  // Inventory highlights span the full panel, columns 30 to 46, while the buttons react only over
  // their own text. A kind that is not carried leaves no gap: with the strong dose alone, it moves
  // up to row 6.
  const Case cases[] = {
      {carried, {30, 6}, SidebarAction::UseFood, row(30, 46, 6)},
      {carried, {46, 7}, SidebarAction::UseStrongDose, row(30, 46, 7)},
      {carried, {29, 7}, std::nullopt, std::nullopt},
      {carried, {30, 8}, std::nullopt, std::nullopt},
      {{strong}, {35, 6}, SidebarAction::UseStrongDose, row(30, 46, 6)},
      {{}, {30, 6}, std::nullopt, std::nullopt},
      {carried, {31, 28}, SidebarAction::MainMenu, row(31, 38, 28)},
      {carried, {38, 28}, SidebarAction::MainMenu, row(31, 38, 28)},
      {carried, {39, 28}, std::nullopt, std::nullopt},
      {carried, {30, 28}, std::nullopt, std::nullopt},
      {carried, {34, 26}, SidebarAction::Help, row(31, 34, 26)},
      {carried, {35, 26}, std::nullopt, std::nullopt},
  };
  const Metrics metrics;
  for (const Case& c : cases) {
    const SidebarLayout layout = sidebar_layout(30, 17, kDisplaySize, c.inventory, c.mouse, metrics);
    EXPECT_EQ(layout.under_mouse, c.action) << c.mouse.x << "," << c.mouse.y;
    EXPECT_EQ(layout.highlight, c.highlight) << c.mouse.x << "," << c.mouse.y;
  }
}

TEST(SidebarLayoutTest, CountsAndPositions) {
  const Item food{ItemKind::Food, Modifier::Attribute{0, 10}, 0};
  const Item dose{ItemKind::Dose, Modifier::Intoxication{70, 1}, 2};
  const std::vector<Item> carried = {dose, food, food, dose, dose};
  const SidebarLayout layout = sidebar_layout(30, 17, kDisplaySize, carried, {0, 0}, Metrics{});
  // Counts go by kind, with food first and dose second, whatever the order in the inventory.
  EXPECT_EQ(layout.counts, (std::array<int32_t, 5>{2, 3, 0, 0, 0}));
  EXPECT_EQ(layout.origin, (Point{30, 25}));
  EXPECT_EQ(layout.mind_pos, (Point{31, 0}));
  EXPECT_EQ(layout.bar_pos, (Point{31, 1}));
  EXPECT_EQ(layout.will_pos, (Point{31, 3}));
  // The entries tested above start on row 6, right below this position.
  EXPECT_EQ(layout.inventory_pos, (Point{31, 5}));
  EXPECT_EQ(layout.menu_button.start, (Point{31, 28}));
  EXPECT_EQ(layout.help_button.start, (Point{31, 26}));
  EXPECT_EQ(layout.background, (Color{41, 39, 41}));
}

TEST(SidebarLayoutDeathTest, NegativePanelWidthStops) {
  const std::vector<Item> carried = {Item{}};
  // The statement runs in a child process, so its abort does not end the test run. The message is
  // matched as a regular expression, which is why the parentheses are escaped.
  EXPECT_DEATH(sidebar_layout(30, -1, kDisplaySize, carried, {0, 0}, Metrics{}), "assertion failed: size >= \\(0, 0\\)");
}

// The State's own display size, map size, panel width, inventory and mouse decide.
TEST(LayoutOfStateTest, ReadsTheStatesFields) {
  State state;
  state.display_size = kDisplaySize;
  state.map_size = {30, 30};
  state.panel_width = 17;
  state.mouse.tile_pos = {12, 8};
  const Metrics metrics;
  EXPECT_EQ(main_menu_layout(state, metrics).under_mouse, MenuItem::NewGame);
  state.game_over = true;
  // The mouse has not moved: tile row 8 held New Game and now holds Load, because the entries
  // moved up.
  EXPECT_EQ(main_menu_layout(state, metrics).under_mouse, MenuItem::Load);

  state.player.inventory = {Item{ItemKind::DiagonalDose, Modifier::Intoxication{50, 2}, 3}};
  state.mouse.tile_pos = {40, 6};
  EXPECT_EQ(sidebar_layout(state, metrics).under_mouse, SidebarAction::UseDiagonalDose);
  // The panel now covers columns 30 to 39, so the mouse in column 40 is just outside it.
  state.panel_width = 10;
  EXPECT_EQ(sidebar_layout(state, metrics).under_mouse, std::nullopt);
}

}  // namespace
}  // namespace tarnwick
