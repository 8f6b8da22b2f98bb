#pragma once
// Broken invariants stop the program in every build type with a message that
// quotes the condition. <cassert> is not used because release builds drop it.
#include <string_view>

namespace tarnwick {

[[noreturn]] void panic(std::string_view message);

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
