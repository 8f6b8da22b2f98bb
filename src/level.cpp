#include "level.h"

#include <array>
#include <string_view>

#include "check.h"

namespace tarnwick {

void write_debug(std::string& out, Blocker blocker) {
  constexpr std::array<std::pair<Blocker, std::string_view>, 3> kFlags = {{
      {Blocker::WALL, "WALL"},
      {Blocker::MONSTER, "MONSTER"},
      {Blocker::PLAYER, "PLAYER"},
  }};
  bool any = false;
  for (const auto& [flag, name] : kFlags) {
    if (!blocker.contains(flag)) continue;
    if (any) out += " | ";
    out += name;
    any = true;
  }
  if (!any) out += "(empty)";
}

void write_debug(std::string& out, ChunkPosition p) { RecordText(out, "ChunkPosition").field("position", p.position).finish(); }

void write_debug(std::string& out, LevelPosition p) { RecordText(out, "LevelPosition").field("pos", p.pos).finish(); }

void write_debug(std::string& out, TileKind kind) { out += kind == TileKind::Empty ? "Empty" : "Tree"; }

void write_debug(std::string& out, Tile tile) {
  RecordText(out, "Tile").field("kind", tile.kind).field("color", tile.color).finish();
}

}  // namespace tarnwick
