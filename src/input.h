#pragma once
// What the back ends hand the game each frame: the keys pressed, the mouse and the
// window settings. The key codes reach the save file, so their numbers are fixed.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "point.h"
#include "text.h"

namespace tarnwick {

enum class KeyCode : uint32_t {
  D1 = 0, D2, D3, D4, D5, D6, D7, D8, D9, D0,
  A = 10, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  NumPad0 = 36, NumPad1, NumPad2, NumPad3, NumPad4, NumPad5, NumPad6, NumPad7, NumPad8, NumPad9,
  F1 = 46, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Left = 58,
  Right = 59,
  Up = 60,
  Down = 61,
  Enter = 62,
  Space = 63,
  Esc = 64,
  // A typed "?", whatever keys the layout needs for it.
  QuestionMark = 65,
};

inline constexpr uint32_t kKeyCodeCount = 66;
static_assert(static_cast<uint32_t>(KeyCode::QuestionMark) + 1 == kKeyCodeCount);

// "D1", "A", "NumPad0", "F12", "QuestionMark"
void write_debug(std::string& out, KeyCode code);

// One key press; the modifiers are either of the two keys held.
struct Key {
  KeyCode code = KeyCode::D1;
  bool alt = false;
  bool ctrl = false;
  bool shift = false;

  static constexpr Key plain(KeyCode code) { return {code, false, false, false}; }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// "Key { code: A, alt: false, ctrl: true, shift: false }"
void write_debug(std::string& out, const Key& key);

// The most keys that one frame takes in; the frame's later keys are dropped, as a
// full event queue drops them. Keys live for one frame, so the queue never holds
// more. A player makes a few in a frame at any frame rate one can play at (key
// repeat gives some 30 a second): the bound only cuts off a flood.
inline constexpr size_t kMostFrameKeys = 64;

// The keys not yet used, oldest first.
struct Keys {
  std::deque<Key> queue;

  // Takes out the first queued key with that code, whatever its modifiers; the
  // others keep their order. Tells whether there was one.
  bool matches_code(KeyCode code);

  friend bool operator==(const Keys&, const Keys&) = default;
};

// The mouse as the back end saw it in one frame.
struct Mouse {
  Point tile_pos;
  Point screen_pos;
  bool left_clicked = false;   // released in this frame
  bool right_clicked = false;  // released in this frame
  bool left_is_down = false;
  bool right_is_down = false;

  friend constexpr bool operator==(const Mouse&, const Mouse&) = default;
};

void write_debug(std::string& out, const Mouse& mouse);

// Owned by the back end; the game changes it and the back end applies the change.
struct Settings {
  bool fullscreen = false;

  friend constexpr bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace tarnwick
