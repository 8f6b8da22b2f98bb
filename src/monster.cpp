/*
 * Holds the fixed data of each monster kind, makes new monsters from it and writes monsters as
 * text. The tables are indexed by the enum's number, and the accessors go through at(), which
 * throws std::out_of_range for a number past the end. Monster::make copies a kind's defaults and
 * gives an Npc a random bonus with the matching colour. The writers append to the caller's string.
 */
#include "monster.h"

#include <array>

#include "rng.h"

namespace tarnwick {

namespace {

// Entries follow the numbers of MonsterKind. A new kind needs an entry in each table of this size:
// a forgotten one still compiles and leaves an empty name or a zero glyph.
constexpr std::array<std::string_view, kMonsterKindCount> kMonsterKindNames = {"Anxiety", "Depression", "Hunger",
                                                                               "Shadows", "Voices",     "Npc"};
constexpr std::array<std::string_view, kMonsterKindCount> kEndScreenNames = {"Anxiety", "Depression", "Hunger",
                                                                             "Shadows", "Voices",     "NPC"};
constexpr std::array<char, kMonsterKindCount> kMonsterGlyphs = {'a', 'D', 'h', 'S', 'v', '@'};

constexpr std::array<std::string_view, 4> kBehaviorNames = {"LoneAttacker", "PackAttacker", "Friendly", "Immobile"};

constexpr std::array<std::string_view, kCompanionBonusCount> kCompanionBonusNames = {
    "DoubleWillGrowth", "HalveExhaustion", "ExtraActionPoint", "Victory"};
constexpr std::array<std::string_view, kCompanionBonusCount> kCompanionBonusLabels = {
    "Doubled Will Increase", "Slow Exhaustion Rate", "Extra Action Point", "Victory"};

// Each alternative of AIState has its overload here; the std::visit in write_debug does not
// compile if one is missing.
void write_alternative(std::string& out, AIState::Idle) { out += "Idle"; }
void write_alternative(std::string& out, AIState::Chasing) { out += "Chasing"; }
void write_alternative(std::string& out, AIState::CheckingOut s) { write_tuple_debug(out, "CheckingOut", s.target); }
void write_alternative(std::string& out, AIState::NoOp) { out += "NoOp"; }

// PLAYER is absent here; only the Npc row adds it.
constexpr Blocker kWalker = Blocker::WALL | Blocker::MONSTER;

// The columns are colour, behavior, blockers, die_after_attack, invincible and max_ap.
constexpr std::array<KindDefaults, kMonsterKindCount> kKindDefaults = {{
    {{208, 70, 72}, Behavior::LoneAttacker, kWalker, false, false, 1},   // Anxiety
    {{218, 212, 94}, Behavior::LoneAttacker, kWalker, false, false, 2},  // Depression: twice as fast
    {{133, 76, 48}, Behavior::PackAttacker, kWalker, false, false, 1},   // Hunger
    {{117, 113, 97}, Behavior::LoneAttacker, kWalker, true, false, 1},   // Shadows
    {{117, 113, 97}, Behavior::LoneAttacker, kWalker, true, false, 1},   // Voices
    {{}, Behavior::Friendly, kWalker | Blocker::PLAYER, false, true, 1}, // Npc: colour by its bonus
}};

// An Npc's colour tells its bonus; indexed by the bonus drawn.
constexpr std::array<Color, 3> kNpcColors = {Color{208, 70, 72}, Color{133, 76, 48}, Color{218, 212, 94}};

}  // namespace

const KindDefaults& kind_defaults(MonsterKind kind) { return kKindDefaults.at(static_cast<size_t>(kind)); }

// The table has three colours, so Victory, number 3, throws.
Color npc_color(CompanionBonus bonus) { return kNpcColors.at(static_cast<size_t>(bonus)); }

char glyph(MonsterKind kind) { return kMonsterGlyphs.at(static_cast<size_t>(kind)); }

std::string_view end_screen_name(MonsterKind kind) { return kEndScreenNames.at(static_cast<size_t>(kind)); }

Monster Monster::make(MonsterKind kind, Point position, Isaac32& rng) {
  const KindDefaults& d = kind_defaults(kind);
  Monster m;
  m.kind = kind;
  m.position = position;
  m.die_after_attack = d.die_after_attack;
  m.invincible = d.invincible;
  m.behavior = d.behavior;
  m.blockers = d.blockers;
  m.color = d.color;
  // A new monster has no action points yet; max_ap sets only the upper end, so a Depression gets 0
  // in a range of 0 to 2.
  m.ap = RangedInt::make(0, {0, d.max_ap});
  if (kind == MonsterKind::Npc) {
    // The bound of 2 keeps out Victory, which has no entry in kNpcColors. Other kinds draw nothing
    // and leave rng where it was.
    uint32_t bonus = rng.range_u32(0, 2);
    m.companion_bonus = static_cast<CompanionBonus>(bonus);
    m.color = npc_color(m.companion_bonus.value());
  }
  return m;
}

void write_debug(std::string& out, MonsterKind kind) { out += kMonsterKindNames.at(static_cast<size_t>(kind)); }

void write_debug(std::string& out, Behavior behavior) { out += kBehaviorNames.at(static_cast<size_t>(behavior)); }

void write_debug(std::string& out, CompanionBonus bonus) {
  out += kCompanionBonusNames.at(static_cast<size_t>(bonus));
}

void write_display(std::string& out, CompanionBonus bonus) {
  out += kCompanionBonusLabels.at(static_cast<size_t>(bonus));
}

void write_debug(std::string& out, const AIState& state) {
  std::visit([&out](const auto& alternative) { write_alternative(out, alternative); }, state.value);
}

void write_debug(std::string& out, const Monster& m) {
  // The fields are listed by hand, so a member added to Monster is missing from this text until it
  // is added here too, while the defaulted operator== picks it up by itself.
  RecordText(out, "Monster")
      .field("kind", m.kind)
      .field("position", m.position)
      .field("dead", m.dead)
      .field("die_after_attack", m.die_after_attack)
      .field("invincible", m.invincible)
      .field("behavior", m.behavior)
      .field("ai_state", m.ai_state)
      .field("blockers", m.blockers)
      .field("path", m.path)
      .field("trail", m.trail)
      .field("color", m.color)
      .field("companion_bonus", m.companion_bonus)
      .field("accompanying_player", m.accompanying_player)
      .field("ap", m.ap)
      .finish();
}

void write_debug(std::string& out, MonsterId id) {
  RecordText(out, "MonsterId").field("chunk_position", id.chunk_position).field("monster_index", id.monster_index).finish();
}

}  // namespace tarnwick
