#pragma once
// Everything of one game, and the making of a new one.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "command.h"
#include "input.h"
#include "monster.h"
#include "player.h"
#include "point.h"
#include "replay_log.h"
#include "rng.h"
#include "screen_fade.h"
#include "stats.h"
#include "timer.h"
#include "window_stack.h"
#include "world.h"

namespace tarnwick {

// The sizes the program gives every game: the world's side in cells, the square
// map view and the side panel beside it, in tiles. A saved game of other sizes is
// refused.
inline constexpr int32_t kWorldSide = 1'073'741'824;
inline constexpr int32_t kMapSize = 30;
inline constexpr int32_t kPanelWidth = 17;

class AreaAnimation;

enum class Outcome : uint32_t {
  NotWon = 0,
  Won = 1,
};
inline constexpr uint32_t kOutcomeCount = 2;

void write_debug(std::string& out, Outcome outcome);

// One living monster as a replayed turn expects it.
struct VerificationMonster {
  Point position;
  Point chunk_position;
  MonsterKind kind = MonsterKind::Anxiety;

  friend constexpr bool operator==(const VerificationMonster&, const VerificationMonster&) = default;
};

// What a replayed turn must end with.
struct Verification {
  int32_t turn = 0;
  uint64_t chunk_count = 0;
  Point player_pos;
  std::vector<VerificationMonster> monsters;

  friend bool operator==(const Verification&, const Verification&) = default;
};

// The most commands that wait: the keys typed fill the queue up to one frame's
// worth, and a click on a carried item still goes in front of them. The player
// carries out one for each action point, one or two a turn; a turn takes a frame
// unless a blast or a monster's second action point holds it, and then the keys
// that a held key repeats are what fills the queue.
inline constexpr size_t kMostTypedCommands = kMostFrameKeys;
inline constexpr size_t kMostQueuedCommands = kMostTypedCommands + 1;

struct State {
  // The saved fields, in the order of the save file.
  Player player;
  Point world_size;
  int32_t chunk_size = 32;
  World world;
  Point map_size;
  int32_t panel_width = 0;
  Point display_size;
  Point view_position;  // the world position at the centre of the map view
  uint32_t seed = 0;
  Isaac32 rng;
  Keys keys;
  Mouse mouse;
  std::deque<Command> commands;  // the next one at the front
  Outcome outcome = Outcome::NotWon;
  int32_t turn = 0;  // finished turns
  bool cheating = false;
  bool replay = false;
  bool replay_full_speed = false;
  bool exit_after = false;
  Duration clock;  // the sum of all frame times
  Duration replay_step;
  Timer pan_timer;
  bool paused = false;
  Point pan_from;
  Point pan_to;
  std::optional<ScreenFade> screen_fade;
  Point pan_offset_px;
  bool game_over = false;
  std::optional<MonsterId> victory_npc;
  Windows windows;
  bool show_controls = true;
  HelpPage help_page = HelpPage::Intro;
  bool endgame_after_fade = false;
  bool reveal_map = false;

  // Kept only in memory; a loaded game has them as a default State does.
  std::unique_ptr<AreaAnimation> explosion;
  std::deque<Verification> verifications;  // oldest first
  ReplayLog replay_log;                    // discards everything by default
  Stats stats;

  // An empty game: no player values, no chunks, no windows. `new_game` makes real ones.
  State();
  ~State();
  State(State&&) noexcept;
  State& operator=(State&&) noexcept;

  static constexpr size_t kSavedFieldCount = 34;

  // The saved fields as references, in file order.
  auto saved_fields();
  auto saved_fields() const;

 private:
  template <typename Self>
  static auto tie_saved(Self& s);
};

template <typename Self>
auto State::tie_saved(Self& s) {
  return std::tie(s.player, s.world_size, s.chunk_size, s.world, s.map_size, s.panel_width, s.display_size,
                  s.view_position, s.seed, s.rng, s.keys, s.mouse, s.commands, s.outcome, s.turn, s.cheating, s.replay,
                  s.replay_full_speed, s.exit_after, s.clock, s.replay_step, s.pan_timer, s.paused, s.pan_from,
                  s.pan_to, s.screen_fade, s.pan_offset_px, s.game_over, s.victory_npc, s.windows, s.show_controls,
                  s.help_page, s.endgame_after_fade, s.reveal_map);
}
inline auto State::saved_fields() { return tie_saved(*this); }
inline auto State::saved_fields() const { return tie_saved(*this); }

// What `update` tells the back end: go on, stop, or carry on with a new game.
class RunningState {
 public:
  enum class Kind : uint32_t {
    Running = 0,
    Stopped = 1,
    NewGame = 2,
  };

  static RunningState running() { return RunningState(Kind::Running, nullptr); }
  static RunningState stopped() { return RunningState(Kind::Stopped, nullptr); }
  static RunningState new_game(std::unique_ptr<State> state);

  Kind kind() const { return kind_; }
  bool is(Kind kind) const { return kind_ == kind; }
  // The new game of a NewGame result; the back end takes it over.
  std::unique_ptr<State> take_state();

 private:
  RunningState(Kind kind, std::unique_ptr<State> state) : kind_(kind), state_(std::move(state)) {}

  Kind kind_;
  std::unique_ptr<State> state_;
};

}  // namespace tarnwick
