#pragma once
// Every saved field of a State, by name, and one walk over all of them.
//
// A record's fields are the list its codec keeps (one list for the file, the
// walk and the names below); this file only gives each of them a name. A field
// is known by its path of names from the State down, without indexes: every
// monster's blocker word is the one field "world.chunks[].monsters[].blockers.bits",
// and each monster holds one instance of it.
//
// The walk calls `visitor.visit(path, value)` for every node, whole records and
// containers as well as the numbers inside them, parents before their children.
// Map keys are not visited (a map keeps them const); a map's own node stands for them.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "savegame/savegame.h"

namespace tarnwick::savegame {

// The field names of each record, in its codec's order (checked in `walk`).
template <typename T>
struct FieldNames;

#define TW_FIELD_NAMES(Type, ...)                                           \
  template <>                                                               \
  struct FieldNames<Type> {                                                 \
    static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
  }
#define TW_NO_FIELDS(Type)                                            \
  template <>                                                         \
  struct FieldNames<Type> {                                           \
    static constexpr std::array<std::string_view, 0> names{};         \
  }

TW_FIELD_NAMES(State, "player", "world_size", "chunk_size", "world", "map_size", "panel_width", "display_size",
               "view_position", "seed", "rng", "keys", "mouse", "commands", "outcome", "turn", "cheating", "replay",
               "replay_full_speed", "exit_after", "clock", "replay_step", "pan_timer", "paused", "pan_from", "pan_to",
               "screen_fade", "pan_offset_px", "game_over", "victory_npc", "windows", "show_controls", "help_page",
               "endgame_after_fade", "reveal_map");
TW_FIELD_NAMES(Player, "mind", "will", "tolerance", "panic", "stun", "pos", "inventory", "anxiety_counter", "bonus",
               "bonuses", "current_high_streak", "longest_high_streak", "dead", "invincible", "perpetrator",
               "base_max_ap", "ap");
TW_FIELD_NAMES(Mind, "kind", "value");
TW_FIELD_NAMES(Item, "kind", "modifier", "irresistible");
TW_NO_FIELDS(Modifier::Death);
TW_FIELD_NAMES(Modifier::Attribute, "will", "state_of_mind");
TW_FIELD_NAMES(Modifier::Intoxication, "state_of_mind", "tolerance_increase");
TW_FIELD_NAMES(Modifier::Panic, "turns");
TW_FIELD_NAMES(Modifier::Stun, "turns");
TW_FIELD_NAMES(Monster, "kind", "position", "dead", "die_after_attack", "invincible", "behavior", "ai_state",
               "blockers", "path", "trail", "color", "companion_bonus", "accompanying_player", "ap");
TW_NO_FIELDS(AIState::Idle);
TW_NO_FIELDS(AIState::Chasing);
TW_FIELD_NAMES(AIState::CheckingOut, "target");
TW_NO_FIELDS(AIState::NoOp);
TW_FIELD_NAMES(Blocker, "bits");
TW_FIELD_NAMES(World, "seed", "half_dimension", "chunk_size", "chunks");
TW_FIELD_NAMES(Chunk, "position", "rng", "level", "monsters");
TW_FIELD_NAMES(Level, "dimensions", "monster_map", "cells");
TW_FIELD_NAMES(Cell, "tile", "items", "explored", "always_visible");
TW_FIELD_NAMES(Tile, "kind", "color");
TW_FIELD_NAMES(ChunkPosition, "position");
TW_FIELD_NAMES(LevelPosition, "pos");
TW_FIELD_NAMES(MonsterId, "chunk_position", "monster_index");
TW_FIELD_NAMES(Key, "code", "alt", "ctrl", "shift");
TW_FIELD_NAMES(Keys, "queue");
TW_FIELD_NAMES(Mouse, "tile_pos", "screen_pos", "left_clicked", "right_clicked", "left_is_down", "right_is_down");
TW_FIELD_NAMES(ScreenFade, "color", "fade_out", "wait", "fade_in", "timer", "phase");
TW_FIELD_NAMES(Windows, "stack");
TW_FIELD_NAMES(Timer, "total", "remaining");
TW_FIELD_NAMES(RangedInt, "value", "min", "max");
TW_FIELD_NAMES(Color, "r", "g", "b");

#undef TW_FIELD_NAMES
#undef TW_NO_FIELDS

// Where a node lies: its name under its parent, and a number for the whole path
// of names (the field), the same for every instance of the field.
struct FieldPath {
  uint64_t field = 0;
  std::string_view name;
  const FieldPath* parent = nullptr;

  FieldPath child(std::string_view child_name) const {
    uint64_t h = field ^ 0x9e3779b97f4a7c15u;
    for (char c : child_name) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3u;
    return {h, child_name, this};
  }
  // "world.chunks[].monsters[].blockers.bits"
  std::string text() const {
    if (parent == nullptr) return std::string(name);
    std::string out = parent->text();
    if (!out.empty() && name != "[]") out += '.';
    out += name;
    return out;
  }
};

inline FieldPath state_root() { return {0, "", nullptr}; }

template <typename T>
concept SavedRecord = requires(T& v) { FieldNames<T>::names; Codec<T>::fields(v); };

template <typename T>
struct IsSequence : std::false_type {};
template <typename T>
struct IsSequence<std::vector<T>> : std::true_type {};
template <typename T>
struct IsSequence<std::deque<T>> : std::true_type {};

template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<absl::flat_hash_map<K, V, H, E, A>> : std::true_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<absl::node_hash_map<K, V, H, E, A>> : std::true_type {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVariant : std::false_type {};
template <typename... Ts>
struct IsVariant<std::variant<Ts...>> : std::true_type {};

template <typename T>
struct IsArray : std::false_type {};
template <typename T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// The name of a variant's alternative under it: "#0", "#1", ...
inline constexpr std::array<std::string_view, 8> kAlternativeNames = {"#0", "#1", "#2", "#3",
                                                                      "#4", "#5", "#6", "#7"};

template <typename Visitor, typename T>
void walk(Visitor& visitor, T& value, const FieldPath& path);

template <typename Visitor, typename T>
void walk_children(Visitor& visitor, T& value, const FieldPath& path) {
  if constexpr (SavedRecord<T>) {
    auto fields = Codec<T>::fields(value);
    constexpr size_t count = std::tuple_size_v<decltype(fields)>;
    static_assert(FieldNames<T>::names.size() == count, "every saved field has a name");
    [&]<size_t... I>(std::index_sequence<I...>) {
      (walk(visitor, std::get<I>(fields), path.child(FieldNames<T>::names[I])), ...);
    }(std::make_index_sequence<count>{});
  } else if constexpr (std::is_same_v<T, Point>) {
    walk(visitor, value.x, path.child("x"));
    walk(visitor, value.y, path.child("y"));
  } else if constexpr (std::is_same_v<T, Duration>) {
    walk(visitor, value.secs, path.child("secs"));
    walk(visitor, value.nanos, path.child("nanos"));
  } else if constexpr (std::is_same_v<T, Isaac32>) {
    walk(visitor, value.results, path.child("results"));
    walk(visitor, value.index, path.child("index"));
    walk(visitor, value.mem, path.child("mem"));
    walk(visitor, value.aa, path.child("aa"));
    walk(visitor, value.bb, path.child("bb"));
    walk(visitor, value.cc, path.child("cc"));
  } else if constexpr (std::is_same_v<T, Modifier> || std::is_same_v<T, AIState>) {
    walk(visitor, value.value, path);
  } else if constexpr (IsVariant<T>::value) {
    std::visit([&](auto& alternative) { walk(visitor, alternative, path.child(kAlternativeNames[value.index()])); },
               value);
  } else if constexpr (IsOptional<T>::value) {
    if (value) walk(visitor, *value, path.child("some"));
  } else if constexpr (IsSequence<T>::value || IsArray<T>::value) {
    const FieldPath element = path.child("[]");
    for (auto& e : value) walk(visitor, e, element);
  } else if constexpr (IsMap<T>::value) {
    const FieldPath element = path.child("[]");
    for (auto& [key, v] : value) walk(visitor, v, element);
  } else {
    // A number, a flag, an enum, a fraction, a text or a window: nothing below it.
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Rational> ||
                      std::is_same_v<T, std::string> || std::is_same_v<T, Window>,
                  "every saved type is walked");
  }
}

template <typename Visitor, typename T>
void walk(Visitor& visitor, T& value, const FieldPath& path) {
  if constexpr (std::is_same_v<T, Modifier> || std::is_same_v<T, AIState>) {
    // The wrapper and its union are one field.
    walk_children(visitor, value, path);
  } else {
    visitor.visit(path, value);
    walk_children(visitor, value, path);
  }
}

// The whole State: every saved field below its root.
template <typename Visitor>
void walk_state(Visitor& visitor, State& state) {
  const FieldPath root = state_root();
  walk_children(visitor, state, root);
}

}  // namespace tarnwick::savegame
