// Any bytes as a save file: decoding either fails cleanly or gives a game that
// the load check judges, that encodes, and that decodes again to the same game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sanitizer/allocator_interface.h>

#include "savegame/savegame.h"

using namespace tarnwick;
using namespace tarnwick::savegame;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "savegame_fuzz: %s\n", what);
  std::abort();
}

// What one input may hold on the heap at once, whatever the fuzzer itself keeps
// (its corpus lives in the same heap, so its own limit cannot tell them apart).
constexpr size_t kHeapLimit = size_t{64} << 20;

void check_heap(size_t before, const char* when) {
  const size_t now = __sanitizer_get_current_allocated_bytes();
  if (now > before && now - before > kHeapLimit) {
    std::fprintf(stderr, "savegame_fuzz: %zu bytes on the heap %s\n", now - before, when);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t heap_before = __sanitizer_get_current_allocated_bytes();
  ByteReader reader({data, size});
  auto decoded = read_state_le(reader);
  check_heap(heap_before, "after decoding");
  if (!decoded) return 0;
  const State& state = decoded.value();
  (void)find_load_fault(state);

  const std::vector<uint8_t> bytes = serialize_state(state);
  check_heap(heap_before, "after encoding");
  if (bytes.size() > size - reader.remaining()) fail("the encoding is longer than what was read");
  ByteReader again_reader(bytes);
  auto again = read_state_le(again_reader);
  if (!again) fail("a game that decoded once does not decode again");
  if (again_reader.remaining() != 0) fail("decoding again left bytes over");
  if (!(again.value().saved_fields() == state.saved_fields())) fail("decoding again gives another game");
  // Which fault is named first follows the maps' order, which differs in the copy.
  if (find_load_fault(again.value()).has_value() != find_load_fault(state).has_value()) {
    fail("the check judges the copy differently");
  }
  return 0;
}
