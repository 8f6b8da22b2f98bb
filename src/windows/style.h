#pragma once
// The shared look of the boxes: menus, help, end screen and message windows.
#include "color.h"

namespace tarnwick::style {

inline constexpr Color kWindow{48, 52, 109};
inline constexpr Color kInner{0, 0, 0};
// Marks the entry under the mouse, drawn under its text.
inline constexpr Color kHighlight{208, 70, 72};
inline constexpr Color kText{255, 255, 255};

}  // namespace tarnwick::style
