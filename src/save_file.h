#pragma once
// The save file on disk. A save never leaves a half-written file in the place of a
// good one, and a load reads the whole file before anything is decided.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform.h"

namespace tarnwick {

inline constexpr const char* kSaveFileName = "SAVEDGAME.sav";

// The calls that put a save onto the disk itself. Tests put failing ones in, since
// a disk that refuses them cannot be had on demand.
struct DiskFlush {
  std::error_code (*file)(std::FILE*) = platform::flush_file_to_disk;
  std::error_code (*folder)(const std::filesystem::path&) = platform::flush_folder;
};

// Writes the bytes to a temporary file next to `path`, flushes it to the disk and
// closes it, and only then renames it over `path` and flushes the folder. Until the
// rename, any failure removes the temporary file and whatever stood at `path` stays.
// The failure's text is returned.
std::optional<std::string> write_file_replacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                                const DiskFlush& flush = {});

// Reads the whole file into `buffer` (emptied first; its room is kept). A read
// that the system interrupted is repeated. Returns the failure's text, if any.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::vector<uint8_t>& buffer);

}  // namespace tarnwick
