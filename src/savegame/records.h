#pragma once
// The saved layout of the records below the State: the player with its mind,
// items and bonuses, the monsters, and the map from the world down to a tile.
// Every record is its fields in declaration order; every union its variant number
// as 32 bits, then its payload.
#include <vector>

#include "command.h"
#include "item.h"
#include "level.h"
#include "monster.h"
#include "player.h"
#include "savegame/encoding.h"
#include "world.h"

namespace tarnwick::savegame {

// Mind::Kind, Bonus, Behavior and TileKind have their counts written out here, so a new enumerator
// in one of them needs its number raised by hand; the others take a named constant.
template <>
inline constexpr uint32_t kVariantCount<Mind::Kind> = 3;
template <>
inline constexpr uint32_t kVariantCount<Bonus> = 3;
template <>
inline constexpr uint32_t kVariantCount<CompanionBonus> = kCompanionBonusCount;
template <>
inline constexpr uint32_t kVariantCount<ItemKind> = kItemKindCount;
template <>
inline constexpr uint32_t kVariantCount<MonsterKind> = kMonsterKindCount;
template <>
inline constexpr uint32_t kVariantCount<Behavior> = 4;
template <>
inline constexpr uint32_t kVariantCount<TileKind> = 2;
template <>
inline constexpr uint32_t kVariantCount<Command> = kCommandCount;

// Unions held as a std::variant inside a wrapper: the variant is the saved form.
template <typename T>
struct WrappedVariantCodec {
  // The savegame:: prefix is needed: inside this struct a bare encode or decode would find the
  // member itself and hide the namespace's functions.
  static void encode(auto& s, const T& v) { savegame::encode(s, v.value); }
  static bool decode(ByteReader& r, T& v) { return savegame::decode(r, v.value); }
};

template <>
struct Codec<Modifier::Death> : RecordCodec<Modifier::Death> {
  static auto fields(auto&) { return std::tie(); }
};
template <>
struct Codec<Modifier::Attribute> : RecordCodec<Modifier::Attribute> {
  static auto fields(auto& m) { return std::tie(m.will, m.state_of_mind); }
};
template <>
struct Codec<Modifier::Intoxication> : RecordCodec<Modifier::Intoxication> {
  static auto fields(auto& m) { return std::tie(m.state_of_mind, m.tolerance_increase); }
};
template <>
struct Codec<Modifier::Panic> : RecordCodec<Modifier::Panic> {
  static auto fields(auto& m) { return std::tie(m.turns); }
};
template <>
struct Codec<Modifier::Stun> : RecordCodec<Modifier::Stun> {
  static auto fields(auto& m) { return std::tie(m.turns); }
};
template <>
struct Codec<Modifier> : WrappedVariantCodec<Modifier> {};

template <>
struct Codec<Item> : RecordCodec<Item> {
  static auto fields(auto& i) { return std::tie(i.kind, i.modifier, i.irresistible); }
};

// Every state of mind carries one RangedInt, so a Mind is always 28 bytes.
template <>
struct Codec<Mind> : RecordCodec<Mind> {
  static auto fields(auto& m) { return std::tie(m.kind, m.value); }
};

template <>
struct Codec<AIState::Idle> : RecordCodec<AIState::Idle> {
  static auto fields(auto&) { return std::tie(); }
};
template <>
struct Codec<AIState::Chasing> : RecordCodec<AIState::Chasing> {
  static auto fields(auto&) { return std::tie(); }
};
template <>
struct Codec<AIState::CheckingOut> : RecordCodec<AIState::CheckingOut> {
  static auto fields(auto& s) { return std::tie(s.target); }
};
template <>
struct Codec<AIState::NoOp> : RecordCodec<AIState::NoOp> {
  static auto fields(auto&) { return std::tie(); }
};
template <>
struct Codec<AIState> : WrappedVariantCodec<AIState> {};

// The flag word as held, bits outside the three flags included.
template <>
struct Codec<Blocker> : RecordCodec<Blocker> {
  static auto fields(auto& b) { return std::tie(b.bits); }
};

template <>
struct Codec<Monster> : RecordCodec<Monster> {
  static auto fields(auto& m) {
    // The order must match FieldNames<Monster>. The static_assert in walk_children compares only
    // the counts, 14 and 14, so two swapped fields would still compile and be walked under each
    // other's names.
    return std::tie(m.kind, m.position, m.dead, m.die_after_attack, m.invincible, m.behavior, m.ai_state, m.blockers,
                    m.path, m.trail, m.color, m.companion_bonus, m.accompanying_player, m.ap);
  }
};

template <>
struct Codec<Player> : RecordCodec<Player> {
  static auto fields(auto& p) {
    // An eighteenth field without a name in FieldNames<Player> stops the build as soon as the walk
    // is instantiated.
    return std::tie(p.mind, p.will, p.tolerance, p.panic, p.stun, p.pos, p.inventory, p.anxiety_counter, p.bonus,
                    p.bonuses, p.current_high_streak, p.longest_high_streak, p.dead, p.invincible, p.perpetrator,
                    p.base_max_ap, p.ap);
  }
};

template <>
struct Codec<ChunkPosition> : RecordCodec<ChunkPosition> {
  // A record of one field adds nothing of its own: the file holds just the inner position.
  static auto fields(auto& p) { return std::tie(p.position); }
};
template <>
struct Codec<LevelPosition> : RecordCodec<LevelPosition> {
  static auto fields(auto& p) { return std::tie(p.pos); }
};
template <>
struct Codec<MonsterId> : RecordCodec<MonsterId> {
  static auto fields(auto& id) { return std::tie(id.chunk_position, id.monster_index); }
};

template <>
struct Codec<Tile> : RecordCodec<Tile> {
  static auto fields(auto& t) { return std::tie(t.kind, t.color); }
};
template <>
struct Codec<Cell> : RecordCodec<Cell> {
  static auto fields(auto& c) { return std::tie(c.tile, c.items, c.explored, c.always_visible); }
};
template <>
struct Codec<Level> : RecordCodec<Level> {
  static auto fields(auto& l) { return std::tie(l.dimensions, l.monster_map, l.cells); }
  // The file holds the map; the walk over the living monsters is made from it.
  static bool decode(ByteReader& r, Level& l) {
    if (!RecordCodec<Level>::decode(r, l)) return false;
    l.rebuild_living();
    return true;
  }
};
template <>
struct Codec<Chunk> : RecordCodec<Chunk> {
  static auto fields(auto& c) { return std::tie(c.position, c.rng, c.level, c.monsters); }
};
template <>
struct Codec<World> : RecordCodec<World> {
  // for_each_area_chunk steps by chunk_size and finds chunks by their origin, so the size must
  // stay the one that the keys of chunks were laid out with, or lookups would miss them.
  static auto fields(auto& w) { return std::tie(w.seed, w.half_dimension, w.chunk_size, w.chunks); }
};

// The named record operations.
template <typename Sink>
void write_mind_le(Sink& s, const Mind& mind) {
  encode(s, mind);
}
template <typename Sink>
void write_items_le(Sink& s, const std::vector<Item>& items) {
  encode(s, items);
}
// Not a template, so it instantiates the Item codec right here; it has to stay below the
// specialisations it uses.
inline Decoded<std::vector<Item>> read_items_le(ByteReader& r) { return read_value<std::vector<Item>>(r); }
template <typename Sink>
void write_monster_le(Sink& s, const Monster& monster) {
  encode(s, monster);
}
inline Decoded<Monster> read_monster_le(ByteReader& r) { return read_value<Monster>(r); }
// Runs the same encode as the write, so the size follows any change to the field list; the result
// is left in counter.
inline void monster_size(SizeCounter& counter, const Monster& monster) { encode(counter, monster); }
inline Decoded<CompanionBonus> read_companion_bonus_le(ByteReader& r) { return read_value<CompanionBonus>(r); }

}  // namespace tarnwick::savegame
