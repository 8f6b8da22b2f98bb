#pragma once
// The two sinks behind every logger and the one record format they share:
//   14:03:07 [INFO] Using the sdl backend
//   14:03:07 [DEBUG] tarnwick::engine::sdl: Drawcall count: 2995. Capacity: 8000.
//   14:03:07 [TRACE] tarnwick::game: [src/game.cpp:120] Player step
// The time is UTC; the target shows on Debug and Trace records, file and line on Trace.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "log.h"  // first: it sets the compile-time level before spdlog does
#include <spdlog/formatter.h>
#include <spdlog/sinks/base_sink.h>

namespace tarnwick::log {

class RecordFormatter final : public spdlog::formatter {
 public:
  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override;
  std::unique_ptr<spdlog::formatter> clone() const override;
};

// Error records to one stream, all others to the other; each record is written
// whole under the stream's own lock and flushed at once.
class ConsoleSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  ConsoleSink(std::FILE* out, std::FILE* err);

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override;

 private:
  std::FILE* out_;
  std::FILE* err_;
};

// Installs the console logger (Info and above, to standard output and error) and, when the
// file can be created, the file logger (everything, truncated each run, written
// through on every record). A file that cannot be created is silently left out;
// then nothing below Info is even formatted. Returns whether the file logger runs.
bool install_loggers(const std::string& log_path);

}  // namespace tarnwick::log
