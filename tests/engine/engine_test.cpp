#include "engine/engine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using drawcall::Fill;
using drawcall::Image;

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kMagenta{255, 0, 255};
// Corners are inclusive: 47 tiles of 21 pixels are 987 wide, so the last column is 986, and 30
// tiles end at row 629.
constexpr Rectangle kScreen{{0, 0}, {986, 629}};

// The second pair is the padding in tiles on each side, cells outside the view that an offset can
// move into it.
Display standard_display() { return Display({47, 30}, {15, 15}); }

std::vector<Drawcall> drawcalls_of(const Display& d) {
  std::vector<Drawcall> out;
  d.push_drawcalls(out);
  return out;
}

// The images that the display's direct list holds, in order.
std::vector<Image> direct_images(const Display& d) {
  std::vector<Image> images;
  // Only the direct list is read here, so the glyphs of the cells do not get in the way of checks
  // on text.
  for (const Drawcall& c : d.drawcalls()) {
    if (const auto* image = std::get_if<Image>(&c)) images.push_back(*image);
  }
  return images;
}

// The far corner is inclusive, so adding 20 makes a square of 21 pixels, one tile.
Rectangle square(int32_t x, int32_t y) { return {{x, y}, {x + 20, y + 20}}; }

// The squares of n printable glyphs in a row from pixel (x, y).
std::vector<Point> glyph_row(int32_t n, int32_t x, int32_t y) {
  std::vector<Point> row;
  // Glyphs advance by 10 pixels although each square is 21 wide, so neighbouring squares overlap.
  for (int32_t i = 0; i < n; ++i) row.push_back({x + 10 * i, y});
  return row;
}

TEST(DisplayTest, NewDisplayIsMagentaBlanksWithoutClearOrFade) {
  const Display d = standard_display();
  // With the padding the grid is 47 + 30 = 77 cells wide and 30 + 30 = 60 high, which makes 4620
  // cells.
  ASSERT_EQ(d.cells().size(), 4620u);
  EXPECT_TRUE(std::all_of(d.cells().begin(), d.cells().end(), [](const DisplayCell& c) {
    return c == DisplayCell{U' ', {0, 0}, kBlack, kMagenta};
  }));
  EXPECT_EQ(d.tile_size(), 21);
  EXPECT_GE(d.drawcalls().capacity(), 8000u);

  const auto calls = drawcalls_of(d);
  // Only the 47 * 30 = 1410 visible cells are drawn, each with a fill and an image. Without a call
  // to clear there is no background fill in front of them.
  ASSERT_EQ(calls.size(), 2820u);
  // The first visible cell: its square, then its blank glyph moved to the middle.
  EXPECT_EQ(calls[0], Drawcall(Fill{{kMagenta, 255}, square(0, 0)}));
  // A printable glyph takes 10 of the tile's 21 pixels, so half of the remaining 11, rounded down,
  // moves it 5 to the right.
  EXPECT_EQ(calls[1], Drawcall(Image{kBlack, square(0, 0), square(5, 0)}));
  // The last visible cell is the bottom-right one; nothing follows it.
  EXPECT_EQ(calls[2818], Drawcall(Fill{{kMagenta, 255}, square(966, 609)}));
  const auto fills = std::count_if(calls.begin(), calls.end(), [](const Drawcall& c) {
    return std::holds_alternative<Fill>(c);
  });
  EXPECT_EQ(fills, 1410);
}

TEST(DisplayTest, DrawingOrderIsClearCellsDirectCallsFade) {
  Display d = standard_display();
  d.clear();
  d.set({1, 0}, U'A', kWhite, {1, 2, 3});
  d.draw_rectangle({{0, 0}, {0, 0}}, {9, 9, 9});
  d.draw_text({0, 1}, "x", kWhite, {});
  d.set_fade({{10, 20, 30}, 1});

  const auto calls = drawcalls_of(d);
  // Index 0 is the background fill. Cell n of the view then has its fill at 1 + 2n and its image
  // at 2 + 2n, so cell (1, 0) is at 3 and 4. The direct calls follow at 2821 and 2822, with the
  // fade behind them.
  ASSERT_EQ(calls.size(), 1u + 2820u + 2u + 1u);
  EXPECT_EQ(calls[0], Drawcall(Fill{{kBlack, 255}, kScreen}));
  EXPECT_EQ(calls[3], Drawcall(Fill{{{1, 2, 3}, 255}, square(21, 0)}));
  // 'A' is code 65, so its font tile is 65 - 32 = 33.
  EXPECT_EQ(calls[4], Drawcall(Image{kWhite, square(33 * 21, 0), square(26, 0)}));
  EXPECT_EQ(calls[2821], Drawcall(Fill{{{9, 9, 9}, 255}, square(0, 0)}));
  EXPECT_EQ(calls[2822], Drawcall(Image{kWhite, square(('x' - 32) * 21, 0), square(0, 21)}));
  EXPECT_EQ(calls[2823], Drawcall(Fill{{{10, 20, 30}, 1}, kScreen}));

  // Appending leaves what is already in the output.
  std::vector<Drawcall> out = calls;
  d.push_drawcalls(out);
  EXPECT_EQ(out.size(), 2 * calls.size());
}

TEST(DisplayTest, FadeAppearsOnlyWithAlpha) {
  Display d = standard_display();
  d.clear();
  d.set_fade({{200, 0, 0}, 0});
  // The background fill and 2820 cell calls; a fade with alpha 0 adds nothing, whatever its
  // colour.
  EXPECT_EQ(drawcalls_of(d).size(), 2821u);
  d.set_fade({{200, 0, 0}, 1});
  const auto calls = drawcalls_of(d);
  ASSERT_EQ(calls.size(), 2822u);
  EXPECT_EQ(calls.back(), Drawcall(Fill{{{200, 0, 0}, 1}, kScreen}));
}

TEST(DisplayTest, ClearResetsCellsAndKeepsTheDrawcallRoom) {
  Display d = standard_display();
  d.clear();
  // 9000 calls are more than the 8000 for which room is promised at the start, so the list may
  // have to grow.
  for (int i = 0; i < 9000; ++i) d.draw_text({0, 0}, "a", kWhite, {});
  d.set({0, 0}, U'#', kWhite, kWhite);
  d.set_offset({0, 0}, {3, 4});
  d.set_fade({{1, 1, 1}, 200});
  // Taken after the growth, so the same address after clear shows that the larger buffer was kept
  // for the next frame.
  const Drawcall* room = d.drawcalls().data();

  d.clear();
  EXPECT_TRUE(d.drawcalls().empty());
  EXPECT_EQ(d.drawcalls().data(), room);
  EXPECT_EQ(*d.cell({0, 0}), (DisplayCell{U' ', {0, 0}, kBlack, kBlack}));
  EXPECT_EQ(d.fade(), (ColorAlpha{kBlack, 0}));
  EXPECT_EQ(d.clear_background_color(), kBlack);
}

// Where a cell lands once a pixel offset moves it; nullopt when it stays out of view.
TEST(DisplayTest, CellsAreEmittedWhenTheirSquareOverlapsTheScreen) {
  struct Case {
    Point pos;
    Point offset;
    std::optional<Point> drawn_at;
  };
  // Cell (-1, 0) starts at pixel -21. An offset of 1 puts it at -20, where its last column reaches
  // column 0, so it is drawn; without an offset it ends at -1 and is left out. At the other side,
  // cell 47 starts at 987 and becomes visible once it moves to 986.
  const Case cases[] = {
      {{-1, 0}, {21, 0}, Point{0, 0}},     {{-1, 0}, {1, 0}, Point{-20, 0}},  {{-1, 0}, {0, 0}, std::nullopt},
      {{47, 0}, {-1, 0}, Point{986, 0}},   {{47, 0}, {0, 0}, std::nullopt},   {{0, 29}, {0, 20}, Point{0, 629}},
      {{0, 29}, {0, 21}, std::nullopt},    {{0, -15}, {0, 300}, Point{0, -15}}, {{3, 3}, {-83, -83}, Point{-20, -20}},
      {{3, 3}, {-84, 0}, std::nullopt},
  };
  // No other cell has this colour after clear, so the first fill that carries it belongs to the
  // cell under test.
  constexpr Color kMarker{1, 2, 3};
  for (const Case& c : cases) {
    Display d = standard_display();
    d.clear();
    d.set_background(c.pos, kMarker);
    d.set_offset(c.pos, c.offset);
    const auto calls = drawcalls_of(d);
    const auto it = std::find_if(calls.begin(), calls.end(), [&](const Drawcall& call) {
      const auto* fill = std::get_if<Fill>(&call);
      return fill != nullptr && fill->color.rgb == kMarker;
    });
    if (!c.drawn_at) {
      EXPECT_EQ(it, calls.end()) << c.pos.x << "," << c.pos.y;
      continue;
    }
    ASSERT_NE(it, calls.end()) << c.pos.x << "," << c.pos.y;
    EXPECT_EQ(std::get<Fill>(*it).rect, square(c.drawn_at->x, c.drawn_at->y));
  }
}

TEST(DisplayTest, CellWritesOutsideThePaddedGridAreIgnored) {
  struct Case {
    Point pos;
    bool inside;
  };
  // With 15 tiles of padding, x runs from -15 to 61 and y from -15 to 44. The INT32_MAX row has to
  // be refused even though that position plus the padding does not fit in 32 bits.
  const Case cases[] = {{{47, 0}, true},  {{61, 0}, true},    {{62, 0}, false},  {{-15, -15}, true},
                        {{-16, 0}, false}, {{0, 44}, true},    {{0, 45}, false},  {{0, -16}, false},
                        {{61, 44}, true}, {{INT32_MAX, 0}, false}, {{0, INT32_MIN}, false}};
  for (const Case& c : cases) {
    Display d = standard_display();
    d.clear();
    d.set_glyph(c.pos, U'@', kWhite);
    d.set_background(c.pos, {1, 2, 3});
    d.set_offset(c.pos, {4, 5});
    // Counting over the whole grid also catches a write that lands in the wrong cell, for example
    // by wrapping into the next row.
    const auto changed = std::count_if(d.cells().begin(), d.cells().end(), [](const DisplayCell& cell) {
      return cell != DisplayCell{U' ', {0, 0}, kBlack, kBlack};
    });
    EXPECT_EQ(changed, c.inside ? 1 : 0) << c.pos.x << "," << c.pos.y;
    if (c.inside) {
      EXPECT_EQ(*d.cell(c.pos), (DisplayCell{U'@', {4, 5}, kWhite, {1, 2, 3}}));
    } else {
      EXPECT_EQ(d.cell(c.pos), nullptr);
    }
  }
}

TEST(DisplayTest, PartialCellWritesKeepTheOtherFields) {
  Display d = standard_display();
  d.clear();
  d.set({2, 2}, U'a', kWhite, {7, 7, 7});
  // set_glyph replaces the character and its colour but leaves the background, and set_background
  // does the reverse.
  d.set_glyph({2, 2}, U'b', {1, 1, 1});
  EXPECT_EQ(*d.cell({2, 2}), (DisplayCell{U'b', {0, 0}, {1, 1, 1}, {7, 7, 7}}));
  d.set_background({2, 2}, {8, 8, 8});
  EXPECT_EQ(*d.cell({2, 2}), (DisplayCell{U'b', {0, 0}, {1, 1, 1}, {8, 8, 8}}));
}

// The glyph of a cell: its font tile and its shift towards the middle of the cell.
TEST(DisplayTest, CellGlyphTileAndShift) {
  struct Case {
    char32_t glyph;
    Rectangle source;
    int32_t dest_x;
  };
  // Printable characters get their own tile and the shift of 5. The others, the line break
  // included, use the blank tile 0 and stay at the left edge of the cell.
  const Case cases[] = {
      {U' ', square(0, 0), 5},         {U'A', square(33 * 21, 0), 5}, {U'~', square(94 * 21, 0), 5},
      {U'\u00e9', square(0, 0), 0},    {U'\n', square(0, 0), 0},      {U'\x7f', square(0, 0), 0},
  };
  for (const Case& c : cases) {
    Display d = standard_display();
    d.clear();
    d.set({1, 1}, c.glyph, kWhite, kBlack);
    const auto calls = drawcalls_of(d);
    // Row 1 of the grid starts after the 47 cells of row 0, two calls each.
    const Drawcall& image = calls[1 + 2 * (47 + 1) + 1];
    EXPECT_EQ(image, Drawcall(Image{kWhite, c.source, square(21 + c.dest_x, 21)})) << static_cast<uint32_t>(c.glyph);
  }
}

TEST(DisplayTest, GlyphTextureTile) {
  EXPECT_EQ(glyph_texture_tile(U' '), (Point{0, 0}));
  EXPECT_EQ(glyph_texture_tile(U'~'), (Point{94, 0}));
  // The codes just outside 32 to 126 have no tile of their own.
  EXPECT_EQ(glyph_texture_tile(U'\x1f'), std::nullopt);
  EXPECT_EQ(glyph_texture_tile(U'\x7f'), std::nullopt);
}

// Text placement: the x of every glyph square and the y of every line.
TEST(DisplayTest, TextPlacement) {
  struct Case {
    const char* name;
    std::string text;
    Point start;
    TextOptions options;
    std::vector<Point> squares;
  };
  // The fields are the box width in tiles, the alignment and whether to wrap.
  const TextOptions left{};
  const TextOptions right{0, TextAlign::Right, false};
  // Right alignment ends at the far edge of the start tile: tile 2 ends before pixel 63, so 20
  // pixels of text start at 43. Centring in 10 tiles leaves (210 - 20) / 2 = 95 pixels on the
  // left, and text wider than its box stays at the start. A non-printable character advances a
  // full 21 pixels, which puts the next one at 31. Two tiles hold 42 pixels, so "ab cd" with 50
  // breaks into two lines, and wrapping with a width ignores the alignment.
  const Case cases[] = {
      {"left", "ab", {2, 3}, left, {{42, 63}, {52, 63}}},
      {"right ends at the start tile's edge", "ab", {2, 3}, right, {{43, 63}, {53, 63}}},
      {"center", "ab", {0, 0}, {10, TextAlign::Center, false}, {{95, 0}, {105, 0}}},
      {"center without a box", "ab", {3, 0}, {0, TextAlign::Center, false}, {{63, 0}, {73, 0}}},
      {"center too wide", "abc", {1, 0}, {1, TextAlign::Center, false}, {{21, 0}, {31, 0}, {41, 0}}},
      // 210 pixels in a 210-pixel box: no room to move.
      {"center exact fit", "abcdefghijklmnopqrstu", {0, 0}, {10, TextAlign::Center, false}, glyph_row(21, 0, 0)},
      {"center with room", "abcdefghijklmnopqrst", {0, 0}, {10, TextAlign::Center, false}, glyph_row(20, 5, 0)},
      {"non-printable takes a tile", "a\u00e9b", {0, 0}, left, {{0, 0}, {10, 0}, {31, 0}}},
      {"line break is a character", "a\nb", {0, 0}, left, {{0, 0}, {10, 0}, {31, 0}}},
      {"wrapped is left-aligned", "ab cd", {1, 2}, {2, TextAlign::Right, true}, {{21, 42}, {31, 42}, {21, 63}, {31, 63}}},
      {"wrapped centre", "ab cd", {1, 2}, {2, TextAlign::Center, true}, {{21, 42}, {31, 42}, {21, 63}, {31, 63}}},
      {"wrap without width is aligned", "ab", {2, 3}, {0, TextAlign::Right, true}, {{43, 63}, {53, 63}}},
      {"empty", "", {2, 3}, left, {}},
  };
  for (const Case& c : cases) {
    Display d = standard_display();
    d.clear();
    d.draw_text(c.start, c.text, kWhite, c.options);
    std::vector<Point> squares;
    for (const Image& image : direct_images(d)) {
      // Squares keep the full tile size even though the glyphs stand only 10 pixels apart.
      EXPECT_EQ(image.dest_rect.size(), (Point{21, 21})) << c.name;
      squares.push_back(image.dest_rect.top_left);
    }
    EXPECT_EQ(squares, c.squares) << c.name;
  }
}

TEST(DisplayTest, TextLineUsesTheGlyphTilesAndTheColour) {
  Display d = standard_display();
  d.clear();
  // The start is given in pixels here, not in tiles as for draw_text. The second character has no
  // glyph, so it takes the blank tile, 10 pixels after the first.
  draw_text_line_px(d, {4, 5, 6}, 7, 8, "A\u00e9");
  const auto images = direct_images(d);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0], (Image{{4, 5, 6}, square(33 * 21, 0), square(7, 8)}));
  EXPECT_EQ(images[1], (Image{{4, 5, 6}, square(0, 0), square(17, 8)}));
}

// A glyph square that overlaps the 987 x 630 pixels is drawn as the whole line
// would draw it; one that lies wholly outside is not drawn at all.
TEST(DisplayTest, VisibleTextLineDrawsTheGlyphsThatReachTheScreen) {
  struct Case {
    const char* name;
    std::string text;
    Point at;
    size_t first;  // the first glyph of the line that is drawn
    size_t count;  // and how many
  };
  const std::string long_line(120, 'a');
  std::string wide;
  for (int i = 0; i < 50; ++i) wide += "\u00e9";
  const Case cases[] = {
      {"the last square starts at 980", long_line, {0, 0}, 0, 99},
      {"from 7 the last starts at 977", long_line, {7, 0}, 0, 98},
      {"a short line is drawn whole", "abc", {950, 100}, 0, 3},
      {"a square from -20 still shows a pixel", long_line, {-20, 0}, 0, 101},
      {"one from -21 shows none", long_line, {-21, 0}, 1, 100},
      {"the last row's top at 609", "ab", {0, 609}, 0, 2},
      {"a square from 629 shows a pixel", "ab", {0, 629}, 0, 2},
      {"one from 630 shows none", "ab", {0, 630}, 0, 0},
      {"a square from -20 above shows a pixel", "ab", {0, -20}, 0, 2},
      {"one from -21 above shows none", "ab", {0, -21}, 0, 0},
      {"a whole tile per non-printable glyph: 966 shows, 987 not", wide, {0, 0}, 0, 47},
      {"empty", "", {0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    Display whole = standard_display();
    whole.clear();
    draw_text_line_px(whole, {4, 5, 6}, c.at.x, c.at.y, c.text);
    const auto all = direct_images(whole);
    Display visible = standard_display();
    visible.clear();
    draw_visible_text_line_px(visible, {4, 5, 6}, c.at.x, c.at.y, c.text);
    const auto first = all.begin() + static_cast<std::ptrdiff_t>(std::min(c.first, all.size()));
    const std::vector<Image> expected(first, first + static_cast<std::ptrdiff_t>(c.count));
    EXPECT_EQ(direct_images(visible), expected) << c.name;
  }
}

TEST(DisplayTest, DrawRectangleCoversWholeTiles) {
  struct Case {
    Rectangle tiles;
    Rectangle pixels;
  };
  // Both tile corners are included, so the last pixel is (tile + 1) * 21 - 1: tile 42 ends at 902
  // and tile 9 at 209.
  const Case cases[] = {
      {{{0, 0}, {46, 29}}, kScreen},
      {{{2, 3}, {2, 3}}, {{42, 63}, {62, 83}}},
      {{{3, 0}, {42, 9}}, {{63, 0}, {902, 209}}},
      // One tile short of a tile on each axis: nothing to cover.
      {{{5, 5}, {4, 4}}, {{105, 105}, {104, 104}}},
  };
  for (const Case& c : cases) {
    Display d = standard_display();
    d.clear();
    d.draw_rectangle(c.tiles, {48, 52, 109});
    // An empty rectangle still adds its one call.
    ASSERT_EQ(d.drawcalls().size(), 1u);
    EXPECT_EQ(d.drawcalls()[0], Drawcall(Fill{{{48, 52, 109}, 255}, c.pixels}));
  }
}

TEST(DisplayDeathTest, BrokenSizesStop) {
  // One bad axis is enough to stop the constructor. The parentheses are escaped because the
  // expected message is matched as a regular expression.
  EXPECT_DEATH(Display({0, 30}, {15, 15}), "assertion failed: display_size > Point::zero\\(\\)");
  EXPECT_DEATH(Display({47, -1}, {15, 15}), "assertion failed: display_size > Point::zero\\(\\)");
  EXPECT_DEATH(Display({47, 30}, {-1, 0}), "assertion failed: padding >= Point::zero\\(\\)");
  Display d = standard_display();
  // From tile 5 to tile 3 the width is 3 - 5 + 1 = -1, which is refused; ending at tile 4 gives 0
  // and is allowed.
  EXPECT_DEATH(d.draw_rectangle({{5, 5}, {3, 5}}, kWhite), "assertion failed: size >= \\(0, 0\\)");
}

TEST(DisplayTest, NoPaddingAndOneCell) {
  // Zero padding is valid, unlike a zero size. The single cell gives its fill and image, with no
  // background fill because clear was not called.
  const Display d({1, 1}, {0, 0});
  ASSERT_EQ(d.cells().size(), 1u);
  EXPECT_EQ(drawcalls_of(d).size(), 2u);
}

}  // namespace
}  // namespace tarnwick
