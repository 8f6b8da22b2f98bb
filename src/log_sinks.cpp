#include "log_sinks.h"

#include <ctime>
#include <filesystem>
#include <string_view>

#include <spdlog/sinks/basic_file_sink.h>

#include "log.h"
#include "platform.h"

namespace tarnwick::log {
namespace {

// Critical records fall to the default branch and so read ERROR as well.
std::string_view level_name(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace: return "TRACE";
    case spdlog::level::debug: return "DEBUG";
    case spdlog::level::info: return "INFO";
    case spdlog::level::warn: return "WARN";
    default: return "ERROR";
  }
}

// __FILE__ is the absolute path the build used; the record keeps the part from the
// tree's src/ (or tests/, bench/) on, which reads the same on every machine.
std::string_view short_file(std::string_view file) {
  // rfind takes the last match, so "/home/src/tree/src/game.cpp" becomes "src/game.cpp"; the + 1
  // drops the leading slash. The roots are tried in list order, and the first that occurs wins.
  for (std::string_view root : {"/src/", "/tests/", "/bench/", "/fuzz/"}) {
    size_t at = file.rfind(root);
    if (at != std::string_view::npos) return file.substr(at + 1);
  }
  return file;
}

void append(spdlog::memory_buf_t& dest, std::string_view text) { dest.append(text.data(), text.data() + text.size()); }

}  // namespace

void RecordFormatter::format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(msg.time);
  const std::tm utc = platform::utc_time(secs);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d ", utc.tm_hour, utc.tm_min, utc.tm_sec);
  append(dest, clock);
  append(dest, "[");
  append(dest, level_name(msg.level));
  append(dest, "] ");
  if (msg.level <= spdlog::level::debug) {
    append(dest, std::string_view(msg.logger_name.data(), msg.logger_name.size()));
    append(dest, ": ");
  }
  if (msg.level == spdlog::level::trace) {
    append(dest, "[");
    append(dest, msg.source.filename != nullptr ? short_file(msg.source.filename) : "<unknown>");
    append(dest, ":");
    if (msg.source.line > 0) {
      fmt::format_to(std::back_inserter(dest), "{}", msg.source.line);
    } else {
      append(dest, "<unknown>");
    }
    append(dest, "] ");
  }
  append(dest, std::string_view(msg.payload.data(), msg.payload.size()));
  append(dest, "\n");
}

std::unique_ptr<spdlog::formatter> RecordFormatter::clone() const { return std::make_unique<RecordFormatter>(); }

ConsoleSink::ConsoleSink(std::FILE* out, std::FILE* err) : out_(out), err_(err) {
  set_formatter_(std::make_unique<RecordFormatter>());
}

// base_sink calls this with its mutex held, so formatter_ serves one thread at a time.
void ConsoleSink::sink_it_(const spdlog::details::log_msg& msg) {
  spdlog::memory_buf_t text;
  formatter_->format(msg, text);
  // Warnings stay on out_; err and critical go to err_.
  std::FILE* stream = msg.level >= spdlog::level::err ? err_ : out_;
  platform::StreamLock lock(stream);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void ConsoleSink::flush_() {
  std::fflush(out_);
  std::fflush(err_);
}

bool install_loggers(const std::string& log_path) {
  std::vector<spdlog::sink_ptr> sinks;
  auto console = std::make_shared<ConsoleSink>(platform::standard_output(), platform::standard_error());
  console->set_level(spdlog::level::info);
  sinks.push_back(console);

  spdlog::sink_ptr file;
  try {
    file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(log_path, /*truncate=*/true);
    file->set_formatter(std::make_unique<RecordFormatter>());
    file->set_level(spdlog::level::trace);
    sinks.push_back(file);
  } catch (const spdlog::spdlog_ex&) {
    // No log file is no reason not to play.
  }
  install_sinks(sinks, file ? spdlog::level::trace : spdlog::level::info);
  std::string place;
  if (file) {
    std::error_code ignored;
    place = platform::utf8_of(std::filesystem::absolute(platform::path_from_utf8(log_path), ignored));
  }
  set_file(std::move(place), file);
  return file != nullptr;
}

}  // namespace tarnwick::log
