// Real mid-game saves with one or a few saved fields changed: the mutator decodes
// the input, changes fields of the State (see support/state_mutator.h) and
// encodes it again. Every game that the load check accepts is then played, and
// must keep to what any game the program makes keeps to:
// - a game that is not over ends its turn within a few frames of movement keys;
// - no frame takes more than a short time or holds much memory;
// - what the game makes of it at the end of each turn, the check accepts as well;
// - nothing stops the program (the sanitizers and the game's own assertions).
//
// An input is the save, then 8 bytes that seed the keys and clicks of its frames.
#include <sanitizer/allocator_interface.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "count.h"
#include "engine/engine.h"
#include "engine/text_layout.h"
#include "game_window.h"
#include "savegame/savegame.h"
#include "simulation_area.h"
#include "state_check.h"
#include "support/state_mutator.h"
#include "support/work_folder.h"
#include "update.h"

using namespace tarnwick;
using namespace tarnwick::savegame;
using tarnwick::savegame::fuzzing::Random;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

constexpr size_t kSeedBytes = 8;
constexpr size_t kRandomFrames = 300;
constexpr Duration kFrameTime = Duration::from_millis(16);

// The turn, from the rules and the check's bound on action points. A movement key
// that the player can take spends one action point, and so does any step that
// stun, panic or a pulling glow puts in its place; the player has at most
// kMostActionPoints (its refill and a companion's extra one). Once the player has
// spent a point the monsters act, each spending one of its at most
// kMostActionPoints a frame. While a blast runs they wait; each point the player
// spends starts at most one blast, the longest of 500 ms. Commands that the save
// had queued come first, one a frame.
constexpr int64_t kBlastFrames = 500 / 16 + 2;
constexpr int64_t kTurnFrames = kMostActionPoints * (1 + kBlastFrames) + kMostActionPoints + 1;
// The deepest stack the windows build over the game: end screen, main menu, and
// a help page or a message; each takes one frame to close.
constexpr int64_t kDeepestStack = 3;

// Generous for a frame under the sanitizers on a busy machine; a frame of the
// release build takes a few milliseconds at most.
constexpr auto kMostFrameTime = std::chrono::milliseconds(400);
// What one game may hold beyond its loaded State, and add within one frame.
constexpr int64_t kMostHeapGrowth = int64_t{64} << 20;

// The heap within a frame, from the allocator's hooks.
int64_t g_frame_heap = 0;
int64_t g_frame_peak = 0;

void on_malloc(const volatile void*, size_t size) {
  g_frame_heap += static_cast<int64_t>(size);
  g_frame_peak = std::max(g_frame_peak, g_frame_heap);
}
void on_free(const volatile void* p) {
  g_frame_heap -= static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
}

// What the property saw: the game's flags, the player and the monsters around it.
[[noreturn]] void fail(const State& state, const std::string& what) {
  std::string text;
  write_debug(text, state.player);
  std::fprintf(stderr,
               "mutated_save_fuzz: %s\n  turn %d, game over %d, outcome %u, replay %d, paused %d, windows %zu, "
               "commands %zu, victory npc %d\n  %s\n",
               what.c_str(), state.turn, state.game_over, static_cast<unsigned>(state.outcome), state.replay,
               state.paused, state.windows.stack.size(), state.commands.size(), state.victory_npc.has_value(),
               text.c_str());
  for_each_living_monster(state.world, simulation_area(state.player.pos, state.map_size), [](const Monster& m) {
    std::string monster;
    write_debug(monster, m);
    std::fprintf(stderr, "  %s\n", monster.c_str());
  });
  std::abort();
}

class Game {
 public:
  explicit Game(State& state) : state_(state), display_(state.display_size, {15, 15}) {
    heap_start_ = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
  }

  // One frame through `update`, held to its time and memory. False once the game
  // has stopped or been replaced by a new one.
  bool frame(const Key* key, const Mouse& mouse, Duration dt) {
    std::vector<Key> keys;
    if (key != nullptr) keys.push_back(*key);
    g_frame_heap = 0;
    g_frame_peak = 0;
    const auto start = std::chrono::steady_clock::now();
    RunningState result = update(state_, dt, state_.display_size, 60, keys, mouse, settings_, metrics_, display_);
    const auto took = std::chrono::steady_clock::now() - start;
    if (took > kMostFrameTime) {
      fail(state_, "a frame took " +
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) + " ms");
    }
    if (g_frame_peak > kMostHeapGrowth) {
      fail(state_, "a frame held " + std::to_string(g_frame_peak >> 20) + " MB more at once");
    }
    const int64_t held = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes()) - heap_start_;
    if (held > kMostHeapGrowth) fail(state_, "the game grew by " + std::to_string(held >> 20) + " MB");
    if (!result.is(RunningState::Kind::Running)) return false;
    // Either the check misses what made this game go wrong, or it refuses what play makes.
    if (state_.turn != checked_turn_) {
      checked_turn_ = state_.turn;
      if (auto fault = find_state_fault(state_)) fail(state_, "a turn ended in a game that the check refuses: " + *fault);
    }
    return true;
  }

  const State& state() const { return state_; }

 private:
  State& state_;
  Settings settings_;
  Metrics metrics_;
  Display display_;
  int64_t heap_start_ = 0;
  int32_t checked_turn_ = state_.turn;
};

bool game_on_top(const State& s) { return !s.windows.stack.empty() && s.windows.top().is(Window::Kind::Game); }

constexpr std::array<KeyCode, 8> kMoveKeys = {KeyCode::K, KeyCode::J, KeyCode::H, KeyCode::L,
                                              KeyCode::Y, KeyCode::U, KeyCode::B, KeyCode::N};

// A movement key whose step the player can take (a free cell, or a monster to
// bump), tried in a random order; none when every neighbour is blocked.
std::optional<Key> free_step(const State& s, Random& rng) {
  const size_t first = fuzzing::draw(rng, kMoveKeys.size());
  for (size_t i = 0; i < kMoveKeys.size(); ++i) {
    const Key key = Key::plain(kMoveKeys[(first + i) % kMoveKeys.size()]);
    const Point target = s.player.pos + *move_offset(*key_command(key));
    if (s.world.monster_on_pos(target) != nullptr ||
        s.world.walkable(target, Blocker::WALL | Blocker::MONSTER, s.player.pos)) {
      return key;
    }
  }
  return std::nullopt;
}

// Movement keys until a turn ends. A new game whose map walls in its start (the
// only player without open ground beside it that the check accepts), and a replay
// (which plays its own commands at its own pace), are left out.
bool turn_ends(Game& game, Random& rng) {
  const State& s = game.state();
  if (s.game_over || s.replay) return true;
  for (int64_t i = 0; i < kDeepestStack && !game_on_top(s); ++i) {
    const Key key = Key::plain(s.windows.top().is(Window::Kind::MainMenu) || s.windows.top().is(Window::Kind::Help)
                                   ? KeyCode::Esc
                                   : KeyCode::Space);
    if (!game.frame(&key, Mouse{}, kFrameTime)) return false;
  }
  if (s.game_over) return true;
  if (!game_on_top(s)) fail(s, "the windows over a running game do not close within " +
                                   std::to_string(kDeepestStack) + " frames");
  const int32_t turn = s.turn;
  // At the largest count the turns go on uncounted, so their ends cannot be seen.
  if (turn == kLargestCount) return true;
  const int64_t most = static_cast<int64_t>(s.commands.size()) + kTurnFrames;
  for (int64_t frames = 0;; ++frames) {
    if (s.turn != turn || s.game_over || s.outcome == Outcome::Won || !game_on_top(s)) return true;
    if (frames == most) fail(s, "no turn ended within " + std::to_string(most) + " frames of movement keys");
    const std::optional<Key> key = free_step(s, rng);
    if (!key) {
      if (s.player.pos == Point::zero() && s.turn == 0) return true;
      fail(s, "the player has no step to take");
    }
    if (!game.frame(&*key, Mouse{}, kFrameTime)) return false;
  }
}

Key random_key(Random& rng) {
  static constexpr std::array<KeyCode, 14> kPlayKeys = {
      KeyCode::K,  KeyCode::J,  KeyCode::H,  KeyCode::L,  KeyCode::Y,  KeyCode::U,    KeyCode::B,
      KeyCode::N,  KeyCode::D1, KeyCode::D2, KeyCode::D3, KeyCode::D4, KeyCode::D5,   KeyCode::Left};
  Key key = Key::plain(fuzzing::chance(rng, 5) ? static_cast<KeyCode>(fuzzing::draw(rng, kKeyCodeCount))
                                              : kPlayKeys[fuzzing::draw(rng, kPlayKeys.size())]);
  key.alt = fuzzing::chance(rng, 16);
  key.ctrl = fuzzing::chance(rng, 8);
  key.shift = fuzzing::chance(rng, 8);
  return key;
}

Mouse random_mouse(const State& s, Random& rng) {
  Mouse mouse;
  if (!fuzzing::chance(rng, 4)) return mouse;
  mouse.tile_pos = {static_cast<int32_t>(fuzzing::draw(rng, static_cast<uint64_t>(s.display_size.x) + 2)) - 1,
                    static_cast<int32_t>(fuzzing::draw(rng, static_cast<uint64_t>(s.display_size.y) + 2)) - 1};
  mouse.screen_pos = {mouse.tile_pos.x * 15, mouse.tile_pos.y * 15};
  mouse.left_clicked = fuzzing::chance(rng, 2);
  mouse.right_clicked = fuzzing::chance(rng, 6);
  mouse.left_is_down = mouse.left_clicked;
  return mouse;
}

Duration random_frame_time(Random& rng) {
  switch (fuzzing::draw(rng, 8)) {
    case 0: return Duration{};
    case 1: return Duration::from_millis(250);
    default: return kFrameTime;
  }
}

uint64_t frame_seed(std::span<const uint8_t> rest) {
  uint64_t seed = 0;
  std::memcpy(&seed, rest.data(), std::min(rest.size(), sizeof seed));
  return seed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Whatever the keys ask for, a save or load stays in a folder of its own.
  tarnwick::savegame::fuzzing::work_in_own_folder();
  __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  Random rng(seed);
  ByteReader reader({data, size});
  auto decoded = read_state_le(reader);
  if (!decoded) return LLVMFuzzerMutate(data, size, max_size);
  State& state = decoded.value();

  std::array<uint8_t, kSeedBytes> keys_seed{};
  const uint64_t old_seed = frame_seed(reader.rest());
  std::memcpy(keys_seed.data(), &old_seed, kSeedBytes);
  if (fuzzing::chance(rng, 8)) {
    const uint64_t fresh = rng();
    std::memcpy(keys_seed.data(), &fresh, kSeedBytes);
  } else {
    const int changes = fuzzing::chance(rng, 3) ? 2 + static_cast<int>(fuzzing::draw(rng, 3)) : 1;
    for (int done = 0, tries = 0; done < changes && tries < 16; ++tries) {
      if (!fuzzing::change_one_field(state, rng).empty()) ++done;
    }
  }
  // Sized first: a state grown past the input's limit is never written out, which
  // alone could take more than the allocation limit.
  if (encoded_size(state) + kSeedBytes > max_size) return LLVMFuzzerMutate(data, size, max_size);
  const std::vector<uint8_t> bytes = serialize_state(state);
  std::memcpy(data, bytes.data(), bytes.size());
  std::memcpy(data + bytes.size(), keys_seed.data(), kSeedBytes);
  return bytes.size() + kSeedBytes;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader reader({data, size});
  auto decoded = read_state_le(reader);
  if (!decoded) return 0;
  // As the program loads it.
  cut_waiting_input(decoded.value());
  if (find_load_fault(decoded.value())) return 0;
  State state = std::move(decoded.value());
  Random rng(frame_seed(reader.rest()));
  Game game(state);

  // Straight from the file, the game must end a turn; then random play, and again.
  if (turn_ends(game, rng)) {
    bool running = true;
    for (size_t i = 0; i < kRandomFrames && running; ++i) {
      const Key key = random_key(rng);
      running = game.frame(fuzzing::chance(rng, 6) ? nullptr : &key, random_mouse(state, rng), random_frame_time(rng));
    }
    if (running) turn_ends(game, rng);
  }
  std::error_code ignored;
  std::filesystem::remove("SAVEDGAME.sav", ignored);
  return 0;
}
