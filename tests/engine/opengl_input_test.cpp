/*
 * Plays GLFW key, character, focus, button and cursor events into the functions that turn them
 * into the game's Key list and Mouse, with no window open. A key event is built by keyboard_event
 * and passed to translate_keyboard_input, which updates the held modifiers and may append a key;
 * received_character appends to the same list and focus_changed changes the same modifiers.
 * Because that state lasts from one event to the next, the order of events decides the result, and
 * the sessions compare keys and modifiers after a whole sequence.
 */
#include "engine/opengl/input.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace tarnwick::engine::opengl {
namespace {

// Takes values from the ends and the inside of the digit, function key and keypad runs, so that a
// table shifted by one place shows up.
TEST(OpenglKeyTest, EveryNamedKeyOfTheTable) {
  struct Case {
    int glfw;
    KeyCode code;
  };
  const Case cases[] = {
      {GLFW_KEY_1, KeyCode::D1},       {GLFW_KEY_5, KeyCode::D5},         {GLFW_KEY_9, KeyCode::D9},
      {GLFW_KEY_0, KeyCode::D0},       {GLFW_KEY_A, KeyCode::A},          {GLFW_KEY_Q, KeyCode::Q},
      {GLFW_KEY_Z, KeyCode::Z},        {GLFW_KEY_ESCAPE, KeyCode::Esc},   {GLFW_KEY_F1, KeyCode::F1},
      {GLFW_KEY_F7, KeyCode::F7},      {GLFW_KEY_F12, KeyCode::F12},      {GLFW_KEY_LEFT, KeyCode::Left},
      {GLFW_KEY_UP, KeyCode::Up},      {GLFW_KEY_RIGHT, KeyCode::Right},  {GLFW_KEY_DOWN, KeyCode::Down},
      {GLFW_KEY_ENTER, KeyCode::Enter}, {GLFW_KEY_SPACE, KeyCode::Space}, {GLFW_KEY_KP_0, KeyCode::NumPad0},
      {GLFW_KEY_KP_1, KeyCode::NumPad1}, {GLFW_KEY_KP_5, KeyCode::NumPad5}, {GLFW_KEY_KP_9, KeyCode::NumPad9},
  };
  for (const Case& c : cases) EXPECT_EQ(key_code(c.glfw), c.code) << c.glfw;
}

// F13 comes right after F12 and the keypad's decimal point right after its 9, so a range one too
// long is caught. The keypad's Enter does not count as Enter.
TEST(OpenglKeyTest, KeysOutsideTheTableGiveNothing) {
  for (int k : {GLFW_KEY_F13, GLFW_KEY_F15, GLFW_KEY_PRINT_SCREEN, GLFW_KEY_SCROLL_LOCK, GLFW_KEY_PAUSE,
                GLFW_KEY_INSERT, GLFW_KEY_HOME, GLFW_KEY_DELETE, GLFW_KEY_END, GLFW_KEY_PAGE_UP, GLFW_KEY_PAGE_DOWN,
                GLFW_KEY_BACKSPACE, GLFW_KEY_TAB, GLFW_KEY_NUM_LOCK, GLFW_KEY_SLASH, GLFW_KEY_COMMA,
                GLFW_KEY_KP_ENTER, GLFW_KEY_KP_ADD, GLFW_KEY_KP_DECIMAL, GLFW_KEY_LEFT_SUPER, GLFW_KEY_MENU}) {
    EXPECT_FALSE(key_code(k).has_value()) << k;
  }
}

// A step of a keyboard session: GLFW's key callback, a typed character, or the focus.
struct Press {
  int key;
  int scancode;
  int action;
  // With 0 the event itself reports no modifier, so one on the resulting key must come from the
  // held state.
  int mods = 0;
};
struct Typed {
  uint32_t codepoint;
};
struct FocusTo {
  bool focused;
};
using Step = std::variant<Press, Typed, FocusTo>;

constexpr int kNoKey = GLFW_KEY_UNKNOWN;
// These match the Shift codes translate_keyboard_input watches when it is given no others; the
// sessions rely on that default.
constexpr int kLeftShiftCode = 50;
constexpr int kRightShiftCode = 62;
constexpr int kAnyCode = 30;  // a scancode that is neither Shift nor a keypad digit

// Both members carry over from step to step, so each case needs a Session of its own.
struct Session {
  ModifierState modifiers;
  std::vector<Key> keys;

  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (const auto* p = std::get_if<Press>(&s)) {
        translate_keyboard_input(keyboard_event(p->key, p->scancode, p->action, p->mods), modifiers, keys);
      } else if (const auto* t = std::get_if<Typed>(&s)) {
        received_character(t->codepoint, keys);
      } else {
        // What is neither a Press nor a Typed must be a FocusTo; std::get throws if a new kind of
        // step is added without a branch here.
        focus_changed(std::get<FocusTo>(s).focused, modifiers);
      }
    }
  }
};

Key key(KeyCode code, bool alt, bool ctrl, bool shift) { return Key{code, alt, ctrl, shift}; }

// A key's modifiers are the held ones joined with the event's own flags: with left Ctrl held and
// Shift in the event, scancode 89 gives NumPad3 with both. Shift is set by its key name but
// cleared by its scancode too, since its release may arrive under another name; otherwise it would
// stay held for later keys. Losing the focus clears held modifiers for a like reason.
TEST(OpenglKeyboardTest, SessionsOfEvents) {
  struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<Key> keys;
    ModifierState held;
  };
  // Of the characters typed in these cases only '?' makes a key, and it comes out plain although
  // left Shift is held. A typed 'a' adds nothing, as letters come from key presses and would
  // otherwise count twice.
  const Case cases[] = {
      {"a held left Shift counts when the event says no Shift",
       {Press{GLFW_KEY_LEFT_SHIFT, kLeftShiftCode, GLFW_PRESS}, Press{GLFW_KEY_A, 38, GLFW_PRESS}},
       {key(KeyCode::A, false, false, true)},
       {.left_shift = true}},
      {"the event's own flags count without a held key",
       {Press{GLFW_KEY_UP, 111, GLFW_PRESS, GLFW_MOD_ALT | GLFW_MOD_CONTROL}},
       {key(KeyCode::Up, true, true, false)},
       {}},
      {"a focus loss forgets right Ctrl, whose release went elsewhere",
       {Press{GLFW_KEY_RIGHT_CONTROL, 105, GLFW_PRESS}, FocusTo{false}, FocusTo{true}, Press{GLFW_KEY_C, 54, GLFW_PRESS}},
       {key(KeyCode::C, false, false, false)},
       {}},
      {"gaining the focus keeps what is held",
       {Press{GLFW_KEY_RIGHT_ALT, 108, GLFW_PRESS}, FocusTo{true}, Press{GLFW_KEY_ENTER, 36, GLFW_PRESS}},
       {key(KeyCode::Enter, true, false, false)},
       {.right_alt = true}},
      {"the left Shift's scancode going up without a key name clears it",
       {Press{GLFW_KEY_LEFT_SHIFT, kLeftShiftCode, GLFW_PRESS}, Press{kNoKey, kLeftShiftCode, GLFW_RELEASE},
        Press{GLFW_KEY_B, 56, GLFW_PRESS}},
       {key(KeyCode::B, false, false, false)},
       {}},
      {"the right Shift's scancode going up under another key name clears it",
       {Press{GLFW_KEY_RIGHT_SHIFT, kRightShiftCode, GLFW_PRESS}, Press{GLFW_KEY_G, kRightShiftCode, GLFW_RELEASE}},
       {},
       {}},
      {"a Shift scancode pressed sets nothing by itself",
       {Press{kNoKey, kLeftShiftCode, GLFW_PRESS}},
       {},
       {}},
      {"every modifier alone, down and up, makes no key",
       {Press{GLFW_KEY_LEFT_ALT, 64, GLFW_PRESS}, Press{GLFW_KEY_LEFT_CONTROL, 37, GLFW_PRESS},
        Press{GLFW_KEY_RIGHT_SHIFT, kRightShiftCode, GLFW_PRESS}, Press{GLFW_KEY_LEFT_ALT, 64, GLFW_RELEASE},
        Press{GLFW_KEY_LEFT_CONTROL, 37, GLFW_RELEASE}, Press{GLFW_KEY_RIGHT_SHIFT, kRightShiftCode, GLFW_RELEASE}},
       {},
       {}},
      {"releases, F13 and Tab make nothing",
       {Press{GLFW_KEY_A, 38, GLFW_RELEASE}, Press{GLFW_KEY_F13, 191, GLFW_PRESS}, Press{GLFW_KEY_TAB, 23, GLFW_PRESS}},
       {},
       {}},
      {"three keys come in the order of their events, auto-repeats included",
       {Press{GLFW_KEY_H, 43, GLFW_PRESS}, Press{GLFW_KEY_H, 43, GLFW_REPEAT}, Press{GLFW_KEY_KP_7, 79, GLFW_PRESS}},
       {Key::plain(KeyCode::H), Key::plain(KeyCode::H), Key::plain(KeyCode::NumPad7)},
       {}},
      {"keypad digits without a key name come by scancode, with the held modifiers",
       {Press{GLFW_KEY_LEFT_CONTROL, 37, GLFW_PRESS}, Press{kNoKey, 84, GLFW_PRESS}, Press{kNoKey, 79, GLFW_PRESS},
        Press{kNoKey, 89, GLFW_PRESS, GLFW_MOD_SHIFT}},
       {key(KeyCode::NumPad5, false, true, false), key(KeyCode::NumPad7, false, true, false),
        key(KeyCode::NumPad3, false, true, true)},
       {.left_ctrl = true}},
      {"the keypad's minus and plus, an unknown scancode and a release give nothing",
       {Press{kNoKey, 82, GLFW_PRESS}, Press{kNoKey, 86, GLFW_PRESS}, Press{kNoKey, 90, GLFW_PRESS},
        Press{kNoKey, kAnyCode, GLFW_PRESS}, Press{kNoKey, 84, GLFW_RELEASE}},
       {},
       {}},
      {"a typed '?' is a plain question mark, and the slash key that typed it is nothing",
       {Press{GLFW_KEY_LEFT_SHIFT, kLeftShiftCode, GLFW_PRESS}, Press{GLFW_KEY_SLASH, 61, GLFW_PRESS, GLFW_MOD_SHIFT},
        Typed{'?'}, Typed{'/'}, Typed{0xBF}, Typed{'a'}},
       {Key::plain(KeyCode::QuestionMark)},
       {.left_shift = true}},
  };
  for (const Case& c : cases) {
    Session s;
    s.run(c.steps);
    EXPECT_EQ(s.keys, c.keys) << c.name;
    // Checked apart from the keys, since a modifier stuck after the last step would spoil only
    // keys yet to come.
    EXPECT_EQ(s.modifiers, c.held) << c.name;
  }
}

TEST(OpenglKeyboardTest, LetterKeysAreTheLettersTheyTypeInTheLayout) {
  // GLFW's key, the text the layout types with it, and the key the game gets.
  struct Case {
    int glfw;
    const char* typed;
    std::optional<KeyCode> code;
  };
  // A single Latin letter decides the key, in either case and even on a key outside the table such
  // as the semicolon. Other ASCII text on a letter key gives nothing: where M types a comma, the
  // real M is elsewhere. Text outside ASCII, empty text and null fall back to GLFW's own key, so
  // Cyrillic on A stays A while u-umlaut on the bracket key finds nothing.
  const Case cases[] = {
      {GLFW_KEY_Z, "y", KeyCode::Y},  // German: Y and Z swap places
      {GLFW_KEY_Y, "z", KeyCode::Z},
      {GLFW_KEY_H, "h", KeyCode::H},
      {GLFW_KEY_Q, "a", KeyCode::A},  // French: A, Q, Z and W swap, M moves to the right
      {GLFW_KEY_SEMICOLON, "m", KeyCode::M},
      {GLFW_KEY_M, ",", std::nullopt},
      {GLFW_KEY_Q, "'", std::nullopt},  // Dvorak
      {GLFW_KEY_SLASH, "Z", KeyCode::Z},
      {GLFW_KEY_LEFT_BRACKET, "\xC3\xBC", std::nullopt},  // German: the key of u-umlaut
      {GLFW_KEY_A, "\xD1\x84", KeyCode::A},                // Russian: no Latin letter, the US place holds
      {GLFW_KEY_K, nullptr, KeyCode::K},
      {GLFW_KEY_K, "", KeyCode::K},
      // Only letters follow the layout: digits, the keypad and the rest keep their keys.
      {GLFW_KEY_1, "&", KeyCode::D1},
      {GLFW_KEY_KP_7, "7", KeyCode::NumPad7},
      {GLFW_KEY_SPACE, " ", KeyCode::Space},
      {GLFW_KEY_ESCAPE, nullptr, KeyCode::Esc},
  };
  for (const Case& c : cases) {
    // Null must be replaced before it is joined, as a std::string cannot be made from it.
    const std::string shown = std::to_string(c.glfw) + " typing " + (c.typed != nullptr ? c.typed : "nothing");
    std::vector<Key> keys;
    // A fresh state holds nothing, so the Shift expected on the key comes from the event's flag
    // alone.
    ModifierState m;
    translate_keyboard_input(keyboard_event(c.glfw, kAnyCode, GLFW_PRESS, GLFW_MOD_SHIFT, c.typed), m, keys);
    const std::vector<Key> expected =
        c.code ? std::vector<Key>{key(*c.code, false, false, true)} : std::vector<Key>{};
    EXPECT_EQ(keys, expected) << shown;
  }
}

TEST(OpenglKeyboardTest, ThePlatformsShiftScancodesAreTheOnesWatched) {
  // Where the platform numbers its keys otherwise, its own Shift codes clear the flags
  // and the X keycodes no longer do.
  const ShiftScancodes pc{42, 54};
  ModifierState m{.left_shift = true, .right_shift = true};
  std::vector<Key> keys;
  // Code 50 is the left Shift by default but means nothing under these codes, so both flags stay.
  translate_keyboard_input(keyboard_event(kNoKey, kLeftShiftCode, GLFW_RELEASE, 0), m, keys, pc);
  EXPECT_EQ(m, (ModifierState{.left_shift = true, .right_shift = true}));
  // 54 clears the right flag and no other; 42 then clears the left one although that event names
  // the G key.
  translate_keyboard_input(keyboard_event(kNoKey, 54, GLFW_RELEASE, 0), m, keys, pc);
  EXPECT_EQ(m, (ModifierState{.left_shift = true}));
  translate_keyboard_input(keyboard_event(GLFW_KEY_G, 42, GLFW_RELEASE, 0), m, keys, pc);
  EXPECT_EQ(m, ModifierState{});
  EXPECT_TRUE(keys.empty());
}

TEST(OpenglMouseTest, LeftAndRightButtonsOnly) {
  // Flags as (left_clicked, right_clicked, left_is_down, right_is_down).
  auto flags = [](const Mouse& m) {
    return std::array{m.left_clicked, m.right_clicked, m.left_is_down, m.right_is_down};
  };
  Mouse m;
  // A press marks the button as down; the click is set at the release. Clicks are not taken back
  // here, so left_clicked is still true after the right button's release.
  translate_mouse_button(GLFW_MOUSE_BUTTON_LEFT, true, m);
  EXPECT_EQ(flags(m), (std::array{false, false, true, false}));
  translate_mouse_button(GLFW_MOUSE_BUTTON_RIGHT, true, m);
  translate_mouse_button(GLFW_MOUSE_BUTTON_LEFT, false, m);
  EXPECT_EQ(flags(m), (std::array{true, false, false, true}));
  translate_mouse_button(GLFW_MOUSE_BUTTON_RIGHT, false, m);
  EXPECT_EQ(flags(m), (std::array{true, true, false, false}));

  Mouse other;
  for (int button : {GLFW_MOUSE_BUTTON_MIDDLE, GLFW_MOUSE_BUTTON_4, GLFW_MOUSE_BUTTON_8}) {
    translate_mouse_button(button, true, other);
    translate_mouse_button(button, false, other);
  }
  EXPECT_EQ(other, Mouse{});
}

TEST(OpenglMouseTest, TheCursorGoesThroughTheFramesLetterbox) {
  Mouse m;
  // 1087 - 987 leaves 100 pixels, 50 on each side: 550 - 50 = 500, and 500 / 21 gives column 23.
  translate_cursor_position(550, 10, fit_to_window(1087, 630), m);
  EXPECT_EQ(m.screen_pos, (Point{500, 10}));
  EXPECT_EQ(m.tile_pos, (Point{23, 0}));
  // A window 40 pixels wide has no tile to point at: the mouse stays.
  translate_cursor_position(5, 5, fit_to_window(40, 600), m);
  EXPECT_EQ(m.screen_pos, (Point{500, 10}));
  EXPECT_EQ(m.tile_pos, (Point{23, 0}));
}

}  // namespace
}  // namespace tarnwick::engine::opengl
