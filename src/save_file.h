#pragma once
// The save file on disk. A save never leaves a half-written file in the place of a
// good one, and a load reads the whole file before anything is decided.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarnwick {

inline constexpr const char* kSaveFileName = "SAVEDGAME.sav";

// Writes the bytes to a temporary file next to `path`, flushes and closes it, and
// only then renames it over `path`. On any failure the temporary file is removed,
// whatever stood at `path` stays, and the failure's text is returned.
std::optional<std::string> write_file_replacing(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Reads the whole file into `buffer` (emptied first; its room is kept). A read
// that the system interrupted is repeated. Returns the failure's text, if any.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::vector<uint8_t>& buffer);

}  // namespace tarnwick
