#pragma once
// A target whose inputs may save or load a game works in a folder of its own,
// removed when the fuzzer exits.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tarnwick::savegame::fuzzing {

inline void work_in_own_folder() {
  static char dir[] = "/tmp/tarnwick-fuzz-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  });
}

}  // namespace tarnwick::savegame::fuzzing
