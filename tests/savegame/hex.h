#pragma once
// Bytes written the way the tests state them ("01 00 00 00, 0f 00 00 00"), a
// record's layout field by field, and valid encodings with one byte damaged.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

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

// One field of a record as the file lays it out: where it starts, and its bytes.
struct Field {
  std::string name;
  size_t offset;
  std::string bytes;
};

// The value must encode to exactly these fields, one after another, and the
// bytes must read back as the value; so a layout is pinned from both sides, which
// a round trip cannot do.
template <typename T>
void expect_layout(const T& value, const std::vector<Field>& fields, const std::string& what) {
  std::vector<uint8_t> expected;
  for (const Field& f : fields) {
    EXPECT_EQ(expected.size(), f.offset) << what << ": the fields before " << f.name << " take the wrong width";
    const auto bytes = hex(f.bytes);
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  const auto got = encode_to_bytes(value);
  EXPECT_EQ(got.size(), expected.size()) << what;
  for (const Field& f : fields) {
    const size_t width = hex(f.bytes).size();
    if (f.offset + width > got.size()) break;
    const std::vector<uint8_t> slice(got.begin() + static_cast<ptrdiff_t>(f.offset),
                                     got.begin() + static_cast<ptrdiff_t>(f.offset + width));
    EXPECT_EQ(to_hex(slice), to_hex(hex(f.bytes))) << what << ": " << f.name << " at offset " << f.offset;
  }
  ByteReader r(expected);
  auto back = read_value<T>(r);
  ASSERT_TRUE(back) << what << ": " << fmt::format("{:?}", back.error());
  EXPECT_TRUE(back.value() == value) << what << ": the bytes read back as another value";
  EXPECT_EQ(r.remaining(), 0u) << what;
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
