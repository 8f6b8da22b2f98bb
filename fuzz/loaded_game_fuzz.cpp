// Any bytes as a save file, and a game that the load check accepts is played on:
// the bytes after the saved game are the keys of the frames that follow. A game
// that the check lets through must never stop the program.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "engine/text_layout.h"
#include "savegame/savegame.h"
#include "support/work_folder.h"
#include "update.h"

using namespace tarnwick;
using namespace tarnwick::savegame;

namespace {

// Moves, waiting and the items: what a player does in a turn. Menu keys are left
// to the window the file may have on top.
constexpr std::array<KeyCode, 16> kKeys = {
    KeyCode::H,  KeyCode::J,  KeyCode::K,  KeyCode::L,  KeyCode::Y,       KeyCode::U,       KeyCode::B,
    KeyCode::N,  KeyCode::D1, KeyCode::D2, KeyCode::D3, KeyCode::D4,      KeyCode::D5,      KeyCode::NumPad5,
    KeyCode::Up, KeyCode::Right};
constexpr size_t kMostFrames = 24;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Whatever the keys ask for, a save or load stays in a folder of its own.
  tarnwick::savegame::fuzzing::work_in_own_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader reader({data, size});
  auto decoded = read_state_le(reader);
  if (!decoded) return 0;
  // As the program loads it.
  cut_waiting_input(decoded.value());
  if (find_load_fault(decoded.value())) return 0;
  State state = std::move(decoded.value());

  // A save with nothing after it is played with a few steps and an item of its own.
  static constexpr uint8_t kDefaultKeys[] = {3, 2, 0, 1, 9, 4, 7, 8};
  const size_t used = size - reader.remaining();
  const uint8_t* keys = reader.remaining() > 0 ? data + used : kDefaultKeys;
  const size_t frames = reader.remaining() > 0 ? std::min(reader.remaining(), kMostFrames) : std::size(kDefaultKeys);
  Settings settings;
  Metrics metrics;
  Display display(state.display_size, {15, 15});
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t byte = keys[i];
    Key key = Key::plain(kKeys[byte % kKeys.size()]);
    key.shift = (byte & 0x10) != 0;
    key.ctrl = (byte & 0x20) != 0;
    Mouse mouse;
    mouse.tile_pos = {byte % 47, byte % 30};
    mouse.left_clicked = (byte & 0x40) != 0;
    RunningState result = update(state, Duration::from_millis(16), state.display_size, 60, std::vector<Key>{key},
                                 mouse, settings, metrics, display);
    if (!result.is(RunningState::Kind::Running)) break;
  }
  std::error_code ignored;
  std::filesystem::remove("SAVEDGAME.sav", ignored);
  return 0;
}
