#pragma once
// Bytes written the way the tests state them ("01 00 00 00, 0f 00 00 00"), and
// valid encodings with one byte damaged.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "savegame/encoding.h"

namespace tarnwick::savegame::testing {

inline std::vector<uint8_t> hex(std::string_view text) {
  std::vector<uint8_t> out;
  int digits = 0;
  unsigned value = 0;
  for (char c : text) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) continue;
    value = value * 16 + static_cast<unsigned>(d);
    if (++digits == 2) {
      out.push_back(static_cast<uint8_t>(value));
      digits = 0;
      value = 0;
    }
  }
  return out;
}

inline std::string to_hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ' ';
    out += fmt::format("{:02x}", bytes[i]);
  }
  return out;
}

// Decodes the encoding of value with the byte at offset changed, giving the
// error of the decode, or none when it succeeds.
struct PatchCase {
  std::string name;
  std::function<std::optional<DecodeError>()> decode;
  std::optional<DecodeError> expected;
};

template <typename T>
std::function<std::optional<DecodeError>()> patched(const T& value, size_t offset, uint8_t byte) {
  return [value, offset, byte]() -> std::optional<DecodeError> {
    auto bytes = encode_to_bytes(value);
    bytes.at(offset) = byte;
    ByteReader r(bytes);
    auto d = read_value<T>(r);
    if (d) return std::nullopt;
    return d.error();
  };
}

}  // namespace tarnwick::savegame::testing
