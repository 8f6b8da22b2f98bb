/*
 * Builds the decode errors, turns them into text, and decodes the types that need more than a
 * field-by-field read. Each decoder here pulls raw words from the ByteReader, checks them, and
 * then either fills its output or hands a DecodeError to the reader's `fail`, which keeps the
 * first one and returns false. That false travels up through the callers until the stored error is
 * taken out. Reads must follow the order in which the matching `encode` in the header writes.
 */
#include "savegame/encoding.h"

#include <limits>

namespace tarnwick::savegame {

DecodeError DecodeError::short_input() {
  DecodeError e;
  e.kind = Kind::ShortInput;
  e.message = "failed to fill whole buffer";
  return e;
}

DecodeError DecodeError::short_text() {
  DecodeError e;
  e.kind = Kind::ShortInput;
  return e;
}

DecodeError DecodeError::bad_bool(uint8_t byte) {
  DecodeError e;
  e.kind = Kind::BadBool;
  e.byte = byte;
  return e;
}

DecodeError DecodeError::bad_option_tag(uint8_t byte) {
  DecodeError e;
  e.kind = Kind::BadOptionTag;
  e.byte = byte;
  return e;
}

DecodeError DecodeError::bad_utf8(size_t valid_up_to, std::optional<uint8_t> error_len) {
  DecodeError e;
  e.kind = Kind::BadUtf8;
  e.valid_up_to = valid_up_to;
  e.error_len = error_len;
  return e;
}

// The text is built here because neither number is stored in the error. Index 5 of a union with 3
// variants gives "integer `5`, expected variant index 0 <= i < 3".
DecodeError DecodeError::bad_variant_index(uint32_t index, uint32_t count) {
  DecodeError e;
  e.kind = Kind::BadVariantIndex;
  e.message = fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < {}", index, count);
  return e;
}

DecodeError DecodeError::zero_denominator() {
  DecodeError e;
  e.kind = Kind::ZeroDenominator;
  return e;
}

DecodeError DecodeError::duration_overflow() {
  DecodeError e;
  e.kind = Kind::DurationOverflow;
  return e;
}

DecodeError DecodeError::rational_overflow() {
  DecodeError e;
  e.kind = Kind::RationalOverflow;
  return e;
}

namespace {

void write_utf8_problem(std::string& out, const DecodeError& e) {
  if (e.error_len) {
    fmt::format_to(std::back_inserter(out), "invalid utf-8 sequence of {} bytes from index {}", *e.error_len,
                   e.valid_up_to);
  } else {
    fmt::format_to(std::back_inserter(out), "incomplete utf-8 byte sequence from index {}", e.valid_up_to);
  }
}

}  // namespace

// Appends to `out` without clearing it. The switch has no default, so a Kind without a case here
// would add no text at all.
void write_display(std::string& out, const DecodeError& e) {
  using K = DecodeError::Kind;
  switch (e.kind) {
    case K::ShortInput:
      out += e.message.empty() ? "short input" : "short input: " + e.message;
      return;
    case K::BadBool:
      fmt::format_to(std::back_inserter(out), "invalid bool byte {}", e.byte);
      return;
    case K::BadOptionTag:
      fmt::format_to(std::back_inserter(out), "invalid option tag {}", e.byte);
      return;
    case K::BadUtf8:
      write_utf8_problem(out, e);
      return;
    case K::BadVariantIndex:
      out += e.message;
      return;
    case K::ZeroDenominator:
      out += "fraction with a zero denominator";
      return;
    case K::DurationOverflow:
      out += "duration seconds overflow";
      return;
    case K::RationalOverflow:
      out += "fraction does not fit 32 bits";
      return;
  }
}

// `{:?}` prints the message in quotes with escapes, so an empty one still shows, as
// ShortInput("").
void write_debug(std::string& out, const DecodeError& e) {
  using K = DecodeError::Kind;
  switch (e.kind) {
    case K::ShortInput:
      fmt::format_to(std::back_inserter(out), "ShortInput({:?})", e.message);
      return;
    case K::BadBool:
      write_tuple_debug(out, "BadBool", e.byte);
      return;
    case K::BadOptionTag:
      write_tuple_debug(out, "BadOptionTag", e.byte);
      return;
    case K::BadUtf8:
      RecordText(out, "BadUtf8").field("valid_up_to", e.valid_up_to).field("error_len", e.error_len).finish();
      return;
    case K::BadVariantIndex:
      fmt::format_to(std::back_inserter(out), "BadVariantIndex({:?})", e.message);
      return;
    case K::ZeroDenominator:
      out += "ZeroDenominator";
      return;
    case K::DurationOverflow:
      out += "DurationOverflow";
      return;
    case K::RationalOverflow:
      out += "RationalOverflow";
      return;
  }
}

// Walks one whole sequence at a time, so `i` always stands at the start of a sequence and is the
// length of the valid text when an error is returned. For 61 E2 82 the result is valid_up_to 1
// without a length, since the text ends too early; for 61 E2 28 it is valid_up_to 1 with length 1.
std::optional<DecodeError> check_utf8(std::span<const uint8_t> text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t lead = text[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The range of the second byte depends on the lead; it rules out overlong
    // forms, surrogates and code points above U+10FFFF.
    size_t width = 0;
    uint8_t lo = 0x80;
    uint8_t hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII. They end in
    // the last branch, together with stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      width = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      width = 3;
      // E0 A0 80 is U+0800, the first code point that needs three bytes, and ED 9F BF is U+D7FF,
      // the last one before the surrogates.
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      width = 4;
      // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return DecodeError::bad_utf8(i, 1);
    }
    for (size_t k = 1; k < width; ++k) {
      if (i + k >= n) return DecodeError::bad_utf8(i, std::nullopt);
      const uint8_t b = text[i + k];
      const bool ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
      // `k` bytes, the lead included, were good before this one, so the reported length is 1 to 3
      // and leaves out the byte that broke the sequence.
      if (!ok) return DecodeError::bad_utf8(i, static_cast<uint8_t>(k));
    }
    i += width;
  }
  return std::nullopt;
}

bool Codec<std::string>::decode(ByteReader& r, std::string& v) {
  uint64_t length = 0;
  if (!r.get_u64(length)) return false;
  // Compared in 64 bits before the cast to size_t, so a huge length cannot be cut down to a small
  // one. It also comes before `take`, whose own error would carry a message.
  if (length > r.remaining()) return r.fail(DecodeError::short_text());
  std::span<const uint8_t> bytes;
  if (!r.take(static_cast<size_t>(length), bytes)) return false;
  // The reader is already past the text here, but `v` keeps its old value when the check fails.
  if (auto bad = check_utf8(bytes)) return r.fail(std::move(*bad));
  v.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return true;
}

bool Codec<Rational>::decode(ByteReader& r, Rational& v) {
  int32_t numer = 0;
  int32_t denom = 0;
  if (!savegame::decode(r, numer) || !savegame::decode(r, denom)) return false;
  if (denom == 0) return r.fail(DecodeError::zero_denominator());
  // Reduced in 64 bits: INT32_MIN over -1 is a valid pair of words whose value
  // does not fit.
  auto reduced = Rational::try_make(numer, denom);
  if (!reduced) return r.fail(DecodeError::rational_overflow());
  v = *reduced;
  return true;
}

bool Codec<Duration>::decode(ByteReader& r, Duration& d) {
  uint64_t secs = 0;
  uint32_t nanos = 0;
  if (!r.get_u64(secs) || !r.get_u32(nanos)) return false;
  // With a billion nanoseconds to the second, secs 3 and nanos 2500000000 give a carry of 2 and
  // load as 5 s and 500000000 ns. A 32-bit `nanos` carries at most 4.
  const uint64_t carry = nanos / Duration::kNanosPerSec;
  // Subtracting from the maximum keeps the test itself from wrapping, as `secs + carry` could.
  if (secs > std::numeric_limits<uint64_t>::max() - carry) return r.fail(DecodeError::duration_overflow());
  d.secs = secs + carry;
  d.nanos = nanos % Duration::kNanosPerSec;
  return true;
}

// The arrays and counters are read straight into `g`, so a failed decode can leave it partly
// overwritten. `index` goes through a local and is capped: a stored 300 becomes 256, which makes
// the next draw refill and is also what a later save writes.
bool Codec<Isaac32>::decode(ByteReader& r, Isaac32& g) {
  uint64_t index = 0;
  if (!savegame::decode(r, g.results) || !r.get_u64(index) || !savegame::decode(r, g.mem) || !r.get_u32(g.aa) ||
      !r.get_u32(g.bb) || !r.get_u32(g.cc)) {
    return false;
  }
  // Every index from the end of the results on means the same: refill first.
  g.index = std::min<uint64_t>(index, Isaac32::kWords);
  return true;
}

}  // namespace tarnwick::savegame
