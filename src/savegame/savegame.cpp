#include "savegame/savegame.h"

#include <cstdint>
#include <cstdlib>

namespace tarnwick::savegame {

bool Codec<Window>::decode(ByteReader& r, Window& w) {
  Window::Kind kind{};
  if (!savegame::decode(r, kind)) return false;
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

namespace {

// The only geometry the game is built for; a file with other sizes is refused
// rather than trusted.
constexpr int32_t kChunkSize = 32;

// A value outside its own bounds breaks the clamping of every later change.
bool ranged_ok(const RangedInt& r) { return r.min <= r.max && r.min <= r.value && r.value <= r.max; }

// The camera: the view and both ends of a pan inside the world and near the
// player. The camera pans from where it looks towards the player, and a pan over
// a span of the world would not fit its offset in pixels.
constexpr int64_t kFarthestView = 1'000'000;

std::optional<std::string> camera_fault(const State& s) {
  const std::pair<const char*, Point> points[] = {
      {"view position", s.view_position}, {"pan start", s.pan_from}, {"pan end", s.pan_to}};
  for (const auto& [name, p] : points) {
    if (!s.world.within_bounds(p)) return fmt::format("the {} {:?} lies outside the world", name, p);
    if (std::abs(int64_t{p.x} - s.player.pos.x) > kFarthestView ||
        std::abs(int64_t{p.y} - s.player.pos.y) > kFarthestView) {
      return fmt::format("the {} {:?} lies too far from the player at {:?}", name, p, s.player.pos);
    }
  }
  return std::nullopt;
}

// Items come from a short table; a glow far wider than the view would make the
// drawing and the pull walk millions of cells for every item in every frame.
constexpr int32_t kStrongestGlow = 1000;

std::optional<std::string> item_fault(const Item& item) {
  if (item.irresistible < -kStrongestGlow || item.irresistible > kStrongestGlow) {
    return fmt::format("an item glows with strength {}", item.irresistible);
  }
  return std::nullopt;
}

// Counters that every turn may add one to: never negative, and far from the end
// of their numbers (no game gets near a billion turns).
constexpr int32_t kLargestCount = 1 << 30;
bool count_ok(int32_t count) { return count >= 0 && count <= kLargestCount; }

std::optional<std::string> player_fault(const Player& p, const World& world) {
  if (!ranged_ok(p.mind.value)) return fmt::format("the mind {:?} lies outside its range", p.mind.value);
  // The sight radius, the dimming and the bars all read the value against its state's range.
  const InclusiveRange range = Mind::range_of(p.mind.kind);
  if (p.mind.value.min != Rational(range.low) || p.mind.value.max != Rational(range.high)) {
    return fmt::format("the mind {:?} does not have its state's range", p.mind);
  }
  for (const Item& item : p.inventory) {
    if (auto fault = item_fault(item)) return fault;
  }
  // Companions take the player's own refill as theirs.
  if (!count_ok(p.base_max_ap)) return fmt::format("the player's action points refill to {}", p.base_max_ap);
  if (!count_ok(p.current_high_streak) || !count_ok(p.longest_high_streak)) {
    return fmt::format("the High streaks {} and {} cannot be counted on", p.current_high_streak,
                       p.longest_high_streak);
  }
  const std::pair<const char*, const RangedInt*> ranged[] = {
      {"will", &p.will}, {"panic", &p.panic}, {"stun", &p.stun}, {"anxiety counter", &p.anxiety_counter}};
  for (const auto& [name, r] : ranged) {
    if (!ranged_ok(*r)) return fmt::format("the player's {} {:?} lies outside its range", name, *r);
  }
  if (p.perpetrator && !ranged_ok(p.perpetrator->ap)) return std::string("the perpetrator's action points are broken");
  if (!world.within_bounds(p.pos)) {
    return fmt::format("the player stands outside the world at {:?}", p.pos);
  }
  return std::nullopt;
}

std::optional<std::string> chunk_fault(const ChunkPosition& key, const Chunk& chunk, int64_t half) {
  const Point origin = chunk.position.position;
  if (!(key == chunk.position)) return fmt::format("the chunk at {:?} is kept under {:?}", origin, key.position);
  if (origin.x % kChunkSize != 0 || origin.y % kChunkSize != 0 || origin.x < -half ||
      int64_t{origin.x} + kChunkSize > half || origin.y < -half || int64_t{origin.y} + kChunkSize > half) {
    return fmt::format("the chunk at {:?} is not a chunk of the world", origin);
  }
  const Level& level = chunk.level;
  if (level.dimensions != Point{kChunkSize, kChunkSize} || level.cells.size() != size_t{kChunkSize * kChunkSize}) {
    return fmt::format("the chunk at {:?} has {} cells for dimensions {:?}", origin, level.cells.size(),
                       level.dimensions);
  }
  for (const Cell& cell : level.cells) {
    for (const Item& item : cell.items) {
      if (auto fault = item_fault(item)) return fault;
    }
  }
  const auto& monsters = chunk.monsters;
  for (const auto& [local, index] : level.monster_map) {
    const Point p = local.pos;
    if (p.x < 0 || p.x >= kChunkSize || p.y < 0 || p.y >= kChunkSize || index >= monsters.size() ||
        monsters[index].dead || monsters[index].position != origin + p) {
      return fmt::format("the chunk at {:?} maps {:?} to no living monster there", origin, p);
    }
  }
  // The other way round: the turn walks the living monsters of the vectors and
  // finds each again through the map, so each must be there under its own cell.
  for (size_t i = 0; i < monsters.size(); ++i) {
    const Monster& m = monsters[i];
    // Each turn the refill keeps the lower bound and sets the upper one anew, from 0 up.
    if (!ranged_ok(m.ap) || m.ap.min != Rational(0)) {
      return fmt::format("a monster of the chunk at {:?} has broken action points", origin);
    }
    if (m.dead) continue;
    const int64_t lx = int64_t{m.position.x} - origin.x;
    const int64_t ly = int64_t{m.position.y} - origin.y;
    const bool inside = lx >= 0 && lx < kChunkSize && ly >= 0 && ly < kChunkSize;
    auto it = inside ? level.monster_map.find(LevelPosition{m.position - origin}) : level.monster_map.end();
    if (it == level.monster_map.end() || it->second != i) {
      return fmt::format("the living monster at {:?} is missing from the map of the chunk at {:?}", m.position,
                         origin);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> find_load_fault(const State& s) {
  if (s.windows.stack.empty()) return std::string("the window stack is empty");
  if (s.chunk_size != kChunkSize || s.world.chunk_size != kChunkSize) {
    return fmt::format("chunk size {} (world {}) instead of {}", s.chunk_size, s.world.chunk_size, kChunkSize);
  }
  if (s.world_size != Point{kWorldSide, kWorldSide} || s.world.half_dimension != kWorldSide / 2) {
    return fmt::format("world size {:?} (half {}) instead of {}", s.world_size, s.world.half_dimension, kWorldSide);
  }
  // The view, the simulation area around the player and the screen all follow these.
  if (s.map_size != Point{kMapSize, kMapSize} || s.panel_width != kPanelWidth ||
      s.display_size != Point{kMapSize + kPanelWidth, kMapSize}) {
    return fmt::format("display {:?} is not the map {:?} and the panel {}", s.display_size, s.map_size,
                       s.panel_width);
  }
  const int64_t half = s.world.half_dimension;
  if (auto fault = player_fault(s.player, s.world)) return fault;
  if (auto fault = camera_fault(s)) return fault;
  if (!count_ok(s.turn)) return fmt::format("turn {} cannot be counted on", s.turn);
  for (const auto& [key, chunk] : s.world.chunks) {
    if (auto fault = chunk_fault(key, chunk, half)) return fault;
  }
  if (s.victory_npc) {
    const auto it = s.world.chunks.find(s.victory_npc->chunk_position);
    if (it == s.world.chunks.end() || s.victory_npc->monster_index >= it->second.monsters.size()) {
      return fmt::format("the Victory NPC {:?} names no monster", *s.victory_npc);
    }
  }
  return std::nullopt;
}

}  // namespace tarnwick::savegame
