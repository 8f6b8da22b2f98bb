#pragma once
// The replay log: the seed of a game and then every command that the player step
// took, one line each, so that the game can be played again from it.
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "command.h"

namespace tarnwick {

// Where bytes go: a file or nowhere.
class ByteSink {
 public:
  struct WriteResult {
    size_t written = 0;
    std::error_code error;
  };

  virtual ~ByteSink() = default;

  // Writes some leading part of `bytes`, at least one byte unless there is an error.
  virtual WriteResult write(std::string_view bytes) = 0;
  virtual std::error_code flush() = 0;

  // Every byte, or the error that stopped it.
  std::error_code write_all(std::string_view bytes);

  template <typename... Args>
  std::error_code write_fmt(fmt::format_string<Args...> format, Args&&... args) {
    return write_all(fmt::format(format, std::forward<Args>(args)...));
  }
};

// Accepts everything and keeps nothing; it never fails.
class DiscardSink final : public ByteSink {
 public:
  WriteResult write(std::string_view bytes) override { return {bytes.size(), {}}; }
  std::error_code flush() override { return {}; }
};

// A file written without a buffer of its own, so every line is in the file as soon
// as it is written. Opened in binary mode: lines end in "\n" on every platform.
class FileSink final : public ByteSink {
 public:
  // Creates the file or empties it.
  static std::variant<std::unique_ptr<FileSink>, std::error_code> create(const std::filesystem::path& path);

  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  WriteResult write(std::string_view bytes) override;
  std::error_code flush() override;

 private:
  explicit FileSink(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

// The replay file could not be created; the game must not start.
struct ReplayLogError {
  std::filesystem::path path;
  std::error_code error;

  // "Failed to create the replay file at '{}'.\nReason: '{}'."
  std::string message() const;
};

// The replay log of one game. A write that fails is logged once; from then on the
// log discards what follows, since a log with a gap would replay a different game.
class ReplayLog {
 public:
  // Nothing is recorded: games from the menu, loaded games, no replay file.
  ReplayLog();
  explicit ReplayLog(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

  // The file at `path`, or the discarding sink without a path.
  static std::variant<ReplayLog, ReplayLogError> open(const std::optional<std::filesystem::path>& path);

  // The seed in decimal on a line of its own.
  void write_seed(uint32_t seed);
  // The command's name as a JSON string on a line of its own.
  void write_command(Command command);

  // Everything written from now on goes nowhere.
  bool discards() const;

 private:
  void write_line(std::string line);

  std::unique_ptr<ByteSink> sink_;
};

}  // namespace tarnwick
