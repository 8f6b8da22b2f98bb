// Writes the seed inputs of the save-file fuzz target. Not part of the normal run:
//   build/release/tarnwick_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzCorpus*'
// The files are committed; write them again only when the format changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "savegame/games.h"
#include "savegame/savegame.h"

namespace tarnwick::savegame {
namespace {

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

TEST(SavegameCorpus, DISABLED_WriteFuzzCorpus) {
  const auto dir = std::filesystem::path(TARNWICK_SOURCE_DIR) / "fuzz/corpus/savegame_fuzz";
  std::filesystem::create_directories(dir);
  // A real save of a game just begun.
  write_file(dir / "new_game.sav", serialize_state(testing::fresh_game()));
  // Every optional present and every queue filled, in a world of one chunk.
  write_file(dir / "busy_one_chunk.sav", serialize_state(testing::small_busy_game()));
  // No chunks at all: the smallest game that decodes.
  State bare = testing::fresh_game();
  bare.world.chunks.clear();
  write_file(dir / "no_chunks.sav", serialize_state(bare));
}

}  // namespace
}  // namespace tarnwick::savegame
