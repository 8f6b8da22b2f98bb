/*
 * Pins the text measurements from the bytes up: UTF-8 decoding, word wrapping, the size in tiles
 * and the rectangle a text covers. In these cases a printable ASCII character is 10 pixels wide,
 * while é, a line break and a tile are 21. Wrapping works on pixels, sizes round up to whole
 * tiles, and rectangles combine that size with the start and the alignment.
 */
#include "engine/text_layout.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(TextLayoutTest, WalksUnicodeScalarValues) {
  struct Case {
    std::string text;
    std::u32string scalars;
  };
  // Malformed input gives one U+FFFD per bad byte, so the three bytes of a surrogate give three.
  // The literal is split before "a" because a hex escape swallows all hex digits after it, and
  // \x82a would be a single escape.
  const Case cases[] = {
      {"a\u00e9\u20ac\U0001F600", U"a\u00e9\u20ac\U0001F600"},
      {"\xff", U"\uFFFD"},
      {"\xc3", U"\uFFFD"},                      // cut short at the end
      {"\xe2\x82" "a", U"\uFFFD\uFFFD" "a"},    // cut short before a letter
      {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const Case& c : cases) {
    std::u32string got;
    for_each_scalar(c.text, [&](char32_t ch) { got += ch; });
    EXPECT_EQ(got, c.scalars) << c.text;
  }
}

TEST(TextLayoutTest, WrapText) {
  struct Case {
    std::string text;
    int32_t width;
    std::vector<std::string> lines;
  };
  // 300 pixels, far beyond the 42 that width 2 allows: a word too long for the line is kept whole.
  const std::string long_word(30, 'x');
  const Case cases[] = {
      {"abcd efgh", 4, {"abcd", "efgh"}},  // 40 + 10 + 40 = 90 > 84
      {"abcd efgh", 5, {"abcd efgh"}},     // 90 <= 105
      {"aaaaaaaaaa bbbbbbbbbb c", 10, {"aaaaaaaaaa bbbbbbbbbb", "c"}},  // 100 + 10 + 100 fills 210 exactly
      {long_word, 2, {long_word}},
      {"a  b", 10, {"a  b"}},              // the empty word between the blanks costs 10
      {"ab ", 1, {"ab", ""}},              // 20 + 10 > 21
      {" ab", 1, {"", "ab"}},
      {"", 5, {""}},
      {"aa bb cc dd", 3, {"aa bb", "cc dd"}},
      {"a\nb c", 2, {"a\nb", "c"}},        // a line break is a 21-pixel character
      {"ab cd", 0, {"ab", "cd"}},
      {"a bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb c", 3, {"a", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "c"}},
  };
  for (const Case& c : cases) {
    // The limit is width * 21 pixels and may be filled exactly. Width 0 leaves no room at all,
    // which puts "ab" and "cd" on separate lines.
    EXPECT_EQ(wrap_text(c.text, c.width, 21), c.lines) << '"' << c.text << "\" width " << c.width;
  }
}

TEST(TextLayoutTest, WidthAndHeight) {
  struct Case {
    std::string text;
    TextOptions options;
    Point size;
  };
  const TextOptions one_line{};
  // Widths round up: 100 pixels are 4.76 tiles and take 5. Wrapping needs both the flag and a
  // width above 0, otherwise the text stays one line, and even "\n" keeps height 1.
  const Case cases[] = {
      {"", one_line, {0, 1}},
      {"[N]ew Game", one_line, {5, 1}},                     // 100 pixels
      {std::string(21, 'a'), one_line, {10, 1}},            // 210 pixels
      {std::string(20, 'a') + "\u00e9", one_line, {11, 1}},  // 221 pixels
      {"\u00e9", one_line, {1, 1}},
      {"\n", one_line, {1, 1}},
      {"abcd efgh", {4, TextAlign::Left, true}, {2, 2}},
      {"abcd efgh", {4, TextAlign::Left, false}, {5, 1}},
      {"abcd efgh", {0, TextAlign::Left, true}, {5, 1}},
      {std::string(30, 'x'), {2, TextAlign::Left, true}, {15, 1}},
      {"aa bbbbbb c", {4, TextAlign::Center, true}, {4, 2}},  // "aa" / "bbbbbb c": the widest line decides
  };
  const Metrics metrics;
  for (const Case& c : cases) {
    EXPECT_EQ(metrics.text_size(c.text, c.options), c.size) << c.text;
    EXPECT_EQ(metrics.text_width(c.text, c.options), c.size.x) << c.text;
    EXPECT_EQ(metrics.text_height(c.text, c.options), c.size.y) << c.text;
  }
  EXPECT_EQ(metrics.tile_width_px(), 21);
}

TEST(TextLayoutTest, TextRect) {
  struct Case {
    Point start;
    std::string text;
    TextOptions options;
    Rectangle rect;
  };
  // Both corners belong to the rectangle, so an empty text ends one tile left of its start. Right
  // alignment makes the start the last tile: 8 tiles ending at 41 begin at 34. Centring shifts by
  // half the spare width, (37 - 4) / 2 = 16, and a width below the text's shifts nothing. Wrapped
  // text begins at the start even when aligned right.
  const Case cases[] = {
      {{5, 5}, "", {}, {{5, 5}, {4, 5}}},
      {{10, 3}, "abcd", {}, {{10, 3}, {11, 3}}},
      {{10, 3}, "abcd", {0, TextAlign::Right, false}, {{9, 3}, {10, 3}}},
      {{10, 3}, "abcd", {10, TextAlign::Center, false}, {{14, 3}, {15, 3}}},
      {{10, 3}, "abcd", {1, TextAlign::Center, false}, {{10, 3}, {11, 3}}},
      {{10, 3}, "abcd", {0, TextAlign::Center, false}, {{10, 3}, {11, 3}}},
      {{10, 3}, "abcd", {0, TextAlign::Right, true}, {{9, 3}, {10, 3}}},
      {{1, 1}, "abcd efgh", {4, TextAlign::Right, true}, {{1, 1}, {2, 2}}},
      {{5, 24}, "[N]ew Game", {}, {{5, 24}, {9, 24}}},
      {{5, 24}, "[?] Help", {37, TextAlign::Center, false}, {{21, 24}, {24, 24}}},
      {{41, 24}, "[Esc] Main Menu", {0, TextAlign::Right, false}, {{34, 24}, {41, 24}}},
  };
  const Metrics metrics;
  for (const Case& c : cases) {
    EXPECT_EQ(metrics.text_rect(c.start, c.text, c.options), c.rect) << c.text;
    // A text draw call with the same values must cover the same rectangle.
    EXPECT_EQ(metrics.text_rect_of_draw({c.text, c.start, c.options, {}}), c.rect) << c.text;
  }
}

}  // namespace
}  // namespace tarnwick
