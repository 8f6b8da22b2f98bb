/*
 * Writes key codes, key presses and mouse states as debug text, appending to the caller's string.
 * A key code becomes its name through a table indexed by its number, while the two structs are
 * written field by field.
 */
#include "input.h"

#include <array>
#include <string_view>

namespace tarnwick {
namespace {

// Each position equals the code's number, so the names must keep KeyCode's order: Left is 58 and
// stands at index 58. One name too few would still compile and leave an empty last entry.
constexpr std::array<std::string_view, kKeyCodeCount> kKeyCodeNames = {
    "D1",      "D2",      "D3",      "D4",      "D5",      "D6",
    "D7",      "D8",      "D9",      "D0",      "A",       "B",
    "C",       "D",       "E",       "F",       "G",       "H",
    "I",       "J",       "K",       "L",       "M",       "N",
    "O",       "P",       "Q",       "R",       "S",       "T",
    "U",       "V",       "W",       "X",       "Y",       "Z",
    "NumPad0", "NumPad1", "NumPad2", "NumPad3", "NumPad4", "NumPad5",
    "NumPad6", "NumPad7", "NumPad8", "NumPad9", "F1",      "F2",
    "F3",      "F4",      "F5",      "F6",      "F7",      "F8",
    "F9",      "F10",     "F11",     "F12",     "Left",    "Right",
    "Up",      "Down",    "Enter",   "Space",   "Esc",     "QuestionMark",
};

}  // namespace

// The lookup has no range check, so the code must be below kKeyCodeCount.
void write_debug(std::string& out, KeyCode code) { out += kKeyCodeNames[static_cast<uint32_t>(code)]; }

void write_debug(std::string& out, const Key& key) {
  RecordText(out, "Key")
      .field("code", key.code)
      .field("alt", key.alt)
      .field("ctrl", key.ctrl)
      .field("shift", key.shift)
      .finish();
}

void write_debug(std::string& out, const Mouse& mouse) {
  RecordText(out, "Mouse")
      .field("tile_pos", mouse.tile_pos)
      .field("screen_pos", mouse.screen_pos)
      .field("left_clicked", mouse.left_clicked)
      .field("right_clicked", mouse.right_clicked)
      .field("left_is_down", mouse.left_is_down)
      .field("right_is_down", mouse.right_is_down)
      .finish();
}

}  // namespace tarnwick
