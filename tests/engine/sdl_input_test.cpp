/*
 * Checks how raw SDL input turns into the engine's own keys and mouse state. key_code translates a
 * key number, key_down adds the modifiers to it, text_input reads typed text, and mouse_button
 * changes a Mouse in place. The first three answer with an empty optional when the input has no
 * key.
 */
#include "engine/sdl_input.h"

#include <gtest/gtest.h>

namespace tarnwick::engine::sdl {
namespace {

// SDL sets bit 30 in the number of a key that is named by its scancode instead of a character.
// scancode(89) is therefore 1073741913 and cannot collide with a character code such as 'a'.
constexpr int32_t scancode(int32_t s) { return (1 << 30) | s; }

TEST(SdlKeyTest, EveryKeyOfTheTable) {
  struct Case {
    int32_t sdl;
    KeyCode code;
  };
  const Case cases[] = {
      {'1', KeyCode::D1},          {'5', KeyCode::D5},          {'9', KeyCode::D9},
      {'0', KeyCode::D0},          {'a', KeyCode::A},           {'q', KeyCode::Q},
      {'z', KeyCode::Z},           {scancode(89), KeyCode::NumPad1}, {scancode(93), KeyCode::NumPad5},
      {scancode(97), KeyCode::NumPad9}, {scancode(98), KeyCode::NumPad0}, {scancode(58), KeyCode::F1},
      {scancode(69), KeyCode::F12}, {scancode(79), KeyCode::Right}, {scancode(80), KeyCode::Left},
      {scancode(81), KeyCode::Down}, {scancode(82), KeyCode::Up},  {13, KeyCode::Enter},
      {32, KeyCode::Space},        {27, KeyCode::Esc},
  };
  for (const Case& c : cases) {
    // Has to stop the test on an empty result, because the next line dereferences it.
    ASSERT_TRUE(key_code(c.sdl).has_value()) << c.sdl;
    EXPECT_EQ(*key_code(c.sdl), c.code) << c.sdl;
  }
}

TEST(SdlKeyTest, KeysOutsideTheTableGiveNothing) {
  // Keypad Enter, '/', 'A' (SDL never sends capitals), Tab, F13, Backspace, a modifier.
  for (int32_t k : {scancode(88), int32_t{'/'}, int32_t{'A'}, 9, scancode(104), 8, scancode(225), 0, scancode(99),
                    scancode(57)}) {
    EXPECT_FALSE(key_code(k).has_value()) << k;
    EXPECT_FALSE(key_down(k, 0).has_value()) << k;
  }
}

TEST(SdlKeyTest, EitherSideOfAModifierCounts) {
  struct Case {
    uint16_t mods;
    bool alt, ctrl, shift;
  };
  // The row with 0x0301 | 0x0080 sets both Alt bits, one Ctrl bit and one Shift bit at once; a
  // second bit of the same modifier changes nothing.
  const Case cases[] = {
      {0x0000, false, false, false},  {0x0001, false, false, true},  {0x0002, false, false, true},
      {0x0040, false, true, false},   {0x0080, false, true, false},  {0x0100, true, false, false},
      {0x0200, true, false, false},   {0x0301 | 0x0080, true, true, true},
      // Num Lock, Caps Lock and the GUI keys are no modifiers of the game.
      {0x1000 | 0x2000 | 0x0400 | 0x0800, false, false, false},
  };
  for (const Case& c : cases) {
    auto key = key_down(scancode(82), c.mods);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, (Key{KeyCode::Up, c.alt, c.ctrl, c.shift})) << std::hex << c.mods;
  }
}

TEST(SdlKeyTest, OnlyATypedQuestionMarkMakesItsKey) {
  EXPECT_EQ(text_input("?"), Key::plain(KeyCode::QuestionMark));
  // One question mark among other characters is enough.
  EXPECT_EQ(text_input("a?b"), Key::plain(KeyCode::QuestionMark));
  EXPECT_FALSE(text_input("/").has_value());
  EXPECT_FALSE(text_input("").has_value());
  // Its bytes are C2 BF. BF differs from the '?' byte 3F in the top bit alone, so a comparison
  // that dropped that bit would match here.
  EXPECT_FALSE(text_input("\xC2\xBF").has_value());  // an inverted question mark
}

TEST(SdlMouseTest, AReleaseIsAClick) {
  Mouse m;
  // A press sets the held flag alone; the click flag waits for the release.
  mouse_button(m, 1, true);
  EXPECT_TRUE(m.left_is_down);
  EXPECT_FALSE(m.left_clicked);
  mouse_button(m, 1, false);
  EXPECT_FALSE(m.left_is_down);
  EXPECT_TRUE(m.left_clicked);
  mouse_button(m, 3, true);
  EXPECT_TRUE(m.right_is_down);
  mouse_button(m, 3, false);
  EXPECT_TRUE(m.right_clicked);
  EXPECT_FALSE(m.right_is_down);

  // Buttons 2 and 4 leave no trace, not even a release without a press, so the Mouse still equals
  // a new one.
  Mouse other;
  mouse_button(other, 2, true);
  mouse_button(other, 2, false);
  mouse_button(other, 4, false);
  EXPECT_EQ(other, Mouse{});
}

}  // namespace
}  // namespace tarnwick::engine::sdl
