#include "savegame/savegame.h"

#include <cstdint>

#include "state_check.h"

namespace tarnwick::savegame {

bool Codec<Window>::decode(ByteReader& r, Window& w) {
  Window::Kind kind{};
  if (!savegame::decode(r, kind)) return false;
  // Other kinds were written without text, so reading on would eat the next field's bytes.
  if (kind != Window::Kind::Message) {
    w = Window::of_kind(kind);
    return true;
  }
  std::string text;
  if (!savegame::decode(r, text)) return false;
  w = Window::message(std::move(text));
  return true;
}

Decoded<KeyCode> key_code_from_index(uint32_t index) {
  // Checked before the cast: kKeyCodeCount itself is refused, one less is the last accepted.
  if (index >= kKeyCodeCount) return DecodeError::bad_variant_index(index, kKeyCodeCount);
  return static_cast<KeyCode>(index);
}

std::vector<uint8_t> serialize_state(const State& state) { return encode_to_bytes(state); }

void write_state_le(ByteWriter& writer, const State& state) { encode(writer, state); }

Decoded<State> read_state_le(ByteReader& reader) {
  State state;
  if (!decode(reader, state)) return *reader.error();
  return state;
}

void cut_waiting_input(State& state) {
  if (state.keys.queue.size() > kMostFrameKeys) state.keys.queue.resize(kMostFrameKeys);
  if (state.commands.size() > kMostQueuedCommands) state.commands.resize(kMostQueuedCommands);
}

std::optional<std::string> find_load_fault(const State& s) { return find_state_fault(s); }

}  // namespace tarnwick::savegame
