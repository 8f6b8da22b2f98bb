#pragma once
// Death tests match the stop message as a regular expression, and the stop texts
// are full of brackets and dots: this turns a text into a pattern that matches
// exactly that text. On Windows gtest reads patterns with a simple engine of its
// own that knows no "|", "[]" or groups; a backslash before each character escaped
// here means that very character in both engines, so these patterns read the same.
#include <string>
#include <string_view>

namespace tarnwick::testing_support {

inline std::string literally(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace tarnwick::testing_support
