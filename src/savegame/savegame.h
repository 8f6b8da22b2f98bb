#pragma once
// A saved game: the State's 34 saved fields one after another, and nothing else.
// The replay log, the running blast, the replay checks and the timing statistics
// are not saved; a loaded game has them fresh.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input.h"
#include "savegame/encoding.h"
#include "savegame/records.h"
#include "screen_fade.h"
#include "state.h"
#include "window_stack.h"

namespace tarnwick::savegame {

template <>
inline constexpr uint32_t kVariantCount<KeyCode> = kKeyCodeCount;
template <>
inline constexpr uint32_t kVariantCount<Outcome> = kOutcomeCount;
template <>
inline constexpr uint32_t kVariantCount<HelpPage> = kHelpPageCount;
template <>
inline constexpr uint32_t kVariantCount<FadePhase> = kFadePhaseCount;
template <>
inline constexpr uint32_t kVariantCount<Window::Kind> = Window::kKindCount;

template <>
struct Codec<Key> : RecordCodec<Key> {
  static auto fields(auto& k) { return std::tie(k.code, k.alt, k.ctrl, k.shift); }
};
template <>
struct Codec<Keys> : RecordCodec<Keys> {
  static auto fields(auto& k) { return std::tie(k.queue); }
};
template <>
struct Codec<Mouse> : RecordCodec<Mouse> {
  static auto fields(auto& m) {
    return std::tie(m.tile_pos, m.screen_pos, m.left_clicked, m.right_clicked, m.left_is_down, m.right_is_down);
  }
};
template <>
struct Codec<ScreenFade> : RecordCodec<ScreenFade> {
  static auto fields(auto& f) { return std::tie(f.color, f.fade_out, f.wait, f.fade_in, f.timer, f.phase); }
};

template <>
struct Blank<Window> {
  static Window make() { return Window::main_menu(); }
};

// The variant number, then the text of a message window.
template <>
struct Codec<Window> {
  static void encode(auto& s, const Window& w) {
    savegame::encode(s, w.kind());
    if (w.is(Window::Kind::Message)) savegame::encode(s, w.text());
  }
  static bool decode(ByteReader& r, Window& w);
};
template <>
struct Codec<Windows> : RecordCodec<Windows> {
  static auto fields(auto& w) { return std::tie(w.stack); }
};

// The saved fields in file order; the others keep what a fresh State holds.
template <>
struct Codec<State> : RecordCodec<State> {
  static auto fields(auto& s) { return s.saved_fields(); }
};

template <typename Sink>
void write_key_code_le(Sink& s, KeyCode code) {
  encode(s, code);
}
Decoded<KeyCode> key_code_from_index(uint32_t index);

// The whole save: the size pass, one allocation of exactly that size, the write.
std::vector<uint8_t> serialize_state(const State& state);
void write_state_le(ByteWriter& writer, const State& state);
// Bytes after the State are neither read nor looked at.
Decoded<State> read_state_le(ByteReader& reader);

// An earlier build let a frame take in any number of keys, and typed commands wait
// without end. A load cuts both queues to what play now leaves in them, keeping the
// ones in front as play does, so that such a save still loads; the check then holds
// them to their bounds as it does in play.
void cut_waiting_input(State& state);

// A decoded game that no play of the rules could have made (the whole-game check
// of state_check.h): the reason, for the log. None for a game that may be played.
std::optional<std::string> find_load_fault(const State& state);

}  // namespace tarnwick::savegame
