#pragma once
// Text forms of the game's types. A type gets a debug text by declaring
//   void write_debug(std::string& out, const T& value);
// in its namespace, and optionally a display text with write_display. Both then
// work with fmt: "{}" is the display text (the debug text when there is none)
// and "{:?}" the debug text, as the log messages are written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

namespace tarnwick {

// Exactly bool: a plain overload would also take every pointer and wide integer,
// and fmt would then find two formatters for them.
template <typename T>
  requires std::is_same_v<T, bool>
void write_debug(std::string& out, T value) {
  out += value ? "true" : "false";
}

template <typename T>
  requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
void write_debug(std::string& out, T value) {
  fmt::format_to(std::back_inserter(out), "{}", value);
}

template <typename T>
concept HasDebugText = requires(std::string& out, const T& value) { write_debug(out, value); };

template <typename T>
concept HasDisplayText = requires(std::string& out, const T& value) { write_display(out, value); };

template <HasDebugText T>
void write_debug(std::string& out, const std::optional<T>& value) {
  if (!value) {
    out += "None";
    return;
  }
  out += "Some(";
  write_debug(out, *value);
  out += ')';
}

template <HasDebugText T>
void write_debug(std::string& out, const std::vector<T>& values) {
  out += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    write_debug(out, values[i]);
  }
  out += ']';
}

template <HasDebugText T>
std::string debug_text(const T& value) {
  std::string out;
  write_debug(out, value);
  return out;
}

template <HasDisplayText T>
std::string display_text(const T& value) {
  std::string out;
  write_display(out, value);
  return out;
}

// Builds "Name { a: .., b: .. }" one field at a time.
class RecordText {
 public:
  RecordText(std::string& out, std::string_view name) : out_(out) {
    out_ += name;
    out_ += " { ";
  }
  template <typename T>
  RecordText& field(std::string_view name, const T& value) {
    if (!first_) out_ += ", ";
    first_ = false;
    out_ += name;
    out_ += ": ";
    write_debug(out_, value);
    return *this;
  }
  void finish() { out_ += " }"; }

 private:
  std::string& out_;
  bool first_ = true;
};

// Builds "Name(a, b)" for variants with unnamed values.
template <typename... T>
void write_tuple_debug(std::string& out, std::string_view name, const T&... values) {
  out += name;
  out += '(';
  bool first = true;
  ((out += first ? "" : ", ", first = false, write_debug(out, values)), ...);
  out += ')';
}

}  // namespace tarnwick

template <typename T>
  requires tarnwick::HasDebugText<T> && (!std::is_arithmetic_v<T>)
struct fmt::formatter<T, char> {
  bool debug = false;

  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    if (it != ctx.end() && *it == '?') {
      debug = true;
      ++it;
    }
    if (it != ctx.end() && *it != '}') throw fmt::format_error("invalid format for a game type");
    return it;
  }

  template <typename FormatContext>
  auto format(const T& value, FormatContext& ctx) const {
    std::string text;
    if constexpr (tarnwick::HasDisplayText<T>) {
      if (debug) {
        write_debug(text, value);
      } else {
        write_display(text, value);
      }
    } else {
      write_debug(text, value);
    }
    return std::copy(text.begin(), text.end(), ctx.out());
  }
};
