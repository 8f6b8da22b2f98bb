#pragma once
// Monsters and NPCs, and the handle by which the game refers to one of them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "color.h"
#include "level.h"
#include "point.h"
#include "ranged_int.h"
#include "text.h"

namespace tarnwick {

class Isaac32;

// The numbers of these enums are the ones the save file writes.
enum class MonsterKind : uint32_t {
  Anxiety = 0,
  Depression = 1,
  Hunger = 2,
  Shadows = 3,
  Voices = 4,
  Npc = 5,
};
inline constexpr uint32_t kMonsterKindCount = 6;

// The glyph of the game view, help pages and end screen: a D h S v @.
char glyph(MonsterKind kind);
// The name the end screen prints: "Anxiety", ..., "NPC".
std::string_view end_screen_name(MonsterKind kind);

enum class Behavior : uint32_t {
  LoneAttacker = 0,
  PackAttacker = 1,
  Friendly = 2,
  Immobile = 3,
};

enum class CompanionBonus : uint32_t {
  DoubleWillGrowth = 0,
  HalveExhaustion = 1,
  ExtraActionPoint = 2,
  Victory = 3,
};
inline constexpr uint32_t kCompanionBonusCount = 4;

// What a kind gives every monster of it when it is made; the AI changes only the
// maximum of a Friendly monster's action points, and an Npc's colour follows its bonus.
struct KindDefaults {
  Color color;
  Behavior behavior;
  Blocker blockers;
  bool die_after_attack;
  bool invincible;
  int32_t max_ap;
};
const KindDefaults& kind_defaults(MonsterKind kind);
// The colour of a generated Npc with this bonus; none is generated with `Victory`.
Color npc_color(CompanionBonus bonus);

// The AI's state. The alternatives are in save-file order.
struct AIState {
  struct Idle {
    friend constexpr bool operator==(Idle, Idle) = default;
  };
  struct Chasing {
    friend constexpr bool operator==(Chasing, Chasing) = default;
  };
  struct CheckingOut {
    Point target;
    friend constexpr bool operator==(CheckingOut, CheckingOut) = default;
  };
  struct NoOp {
    friend constexpr bool operator==(NoOp, NoOp) = default;
  };
  using Variant = std::variant<Idle, Chasing, CheckingOut, NoOp>;

  Variant value;

  constexpr AIState() = default;
  template <typename T>
    requires std::is_constructible_v<Variant, T>
  constexpr AIState(T alternative) : value(alternative) {}  // NOLINT: each alternative is an AIState

  friend constexpr bool operator==(const AIState&, const AIState&) = default;
};

struct Monster {
  MonsterKind kind = MonsterKind::Anxiety;
  Point position;  // world cells
  bool dead = false;
  bool die_after_attack = false;
  bool invincible = false;
  Behavior behavior = Behavior::LoneAttacker;
  AIState ai_state;
  Blocker blockers;
  std::vector<Point> path;  // next step first, goal last
  std::optional<Point> trail;
  Color color;
  std::optional<CompanionBonus> companion_bonus;
  bool accompanying_player = false;
  RangedInt ap;

  // A new monster with its kind's defaults at the given position; an Npc draws its
  // companion bonus from rng.
  static Monster make(MonsterKind kind, Point position, Isaac32& rng);

  friend bool operator==(const Monster&, const Monster&) = default;
};

// Monsters are never removed from a chunk's vector, so an index keeps naming the
// same entry for the life of the game.
struct MonsterId {
  ChunkPosition chunk_position;
  uint64_t monster_index = 0;
  friend constexpr bool operator==(MonsterId, MonsterId) = default;
};

void write_debug(std::string& out, MonsterKind kind);
void write_debug(std::string& out, Behavior behavior);
void write_debug(std::string& out, CompanionBonus bonus);
// The side-panel label: "Doubled Will Increase", ...
void write_display(std::string& out, CompanionBonus bonus);
void write_debug(std::string& out, const AIState& state);
void write_debug(std::string& out, const Monster& monster);
void write_debug(std::string& out, MonsterId id);

}  // namespace tarnwick
