#pragma once
// Broken invariants stop the program in every build type with a message that
// quotes the condition. <cassert> is not used because release builds drop it.
#include <string_view>

#include "text.h"

namespace tarnwick {

[[noreturn]] void panic(std::string_view message);

// Stops with both sides' debug texts, the way an equality assertion reads:
// "assertion failed: `(left == right)`", then "  left: `..`," and " right: `..`".
[[noreturn]] void panic_unequal(std::string_view left, std::string_view right);

template <HasDebugText T>
void assert_equal(const T& left, const T& right) {
  if (left == right) [[likely]] {
    return;
  }
  panic_unequal(debug_text(left), debug_text(right));
}

}  // namespace tarnwick

// TW_ASSERT(cond, "text") stops with "assertion failed: text" when cond is false.
// The text is spelled out by the caller so that it reads like the condition the
// game's messages have always quoted, not like this file's C++.
#define TW_ASSERT(cond, text)                                      \
  do {                                                             \
    if (!(cond)) [[unlikely]] {                                    \
      ::tarnwick::panic("assertion failed: " text);                \
    }                                                              \
  } while (false)
