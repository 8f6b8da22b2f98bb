/*
 * Records a game as text, with the seed and the commands on a line each. ReplayLog builds a line
 * and hands it to a ByteSink, either a file or one that discards. A failure to open the file is
 * returned to the caller, while a later write failure is logged and ends the recording without
 * stopping the game.
 */
#include "replay_log.h"

#include <cerrno>

#include <nlohmann/json.hpp>

#include "log.h"
#include "platform.h"

namespace tarnwick {
namespace {

// The error that the last failed call of the C library left behind.
std::error_code last_error() {
  int code = errno;
  if (code == 0) return std::make_error_code(std::io_errc::stream);
  return platform::errno_error(code);
}

}  // namespace

std::error_code ByteSink::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    WriteResult result = write(bytes);
    if (result.error) return result.error;
    // A sink that takes nothing and reports no error would otherwise keep this loop running
    // forever.
    if (result.written == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(result.written);
  }
  return {};
}

std::variant<std::unique_ptr<FileSink>, std::error_code> FileSink::create(const std::filesystem::path& path) {
  errno = 0;
  std::FILE* file = platform::open_file(path, "wb");
  if (file == nullptr) return last_error();
  // Without a buffer, a failed write shows up in write() itself and not at a later flush.
  std::setvbuf(file, nullptr, _IONBF, 0);
  return std::unique_ptr<FileSink>(new FileSink(file));
}

FileSink::~FileSink() { std::fclose(file_); }

ByteSink::WriteResult FileSink::write(std::string_view bytes) {
  errno = 0;
  size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
  if (written < bytes.size()) {
    std::error_code error = last_error();
    std::clearerr(file_);
    // A partial write counts as success, so write_all moves past those bytes and tries the rest; a
    // lasting error then comes back with 0 written.
    if (written == 0) return {0, error};
  }
  return {written, {}};
}

std::error_code FileSink::flush() {
  errno = 0;
  if (std::fflush(file_) != 0) return last_error();
  return {};
}

std::string ReplayLogError::message() const {
  return fmt::format("Failed to create the replay file at '{}'.\nReason: '{}'.", platform::utf8_of(path), error.message());
}

ReplayLog::ReplayLog() : sink_(std::make_unique<DiscardSink>()) {}

std::variant<ReplayLog, ReplayLogError> ReplayLog::open(const std::optional<std::filesystem::path>& path) {
  if (!path) return ReplayLog();
  auto created = FileSink::create(*path);
  if (auto* error = std::get_if<std::error_code>(&created)) return ReplayLogError{*path, *error};
  TW_INFO(state, "Recording the gameplay to '{}'", platform::utf8_of(*path));
  return ReplayLog(std::get<std::unique_ptr<FileSink>>(std::move(created)));
}

void ReplayLog::write_seed(uint32_t seed) { write_line(fmt::to_string(seed)); }

// The JSON dump escapes line breaks inside the text, so a command stays on one line.
void ReplayLog::write_command(Command command) { write_line(nlohmann::json(debug_text(command)).dump()); }

bool ReplayLog::discards() const { return dynamic_cast<const DiscardSink*>(sink_.get()) != nullptr; }

void ReplayLog::write_line(std::string line) {
  line += '\n';
  std::error_code error = sink_->write_all(line);
  if (!error) return;
  TW_ERROR(state, "Could not write to the replay log, it stops recording here: {}", error.message());
  // Later lines go to the discarding sink, so the error is logged once and discards() turns true.
  sink_ = std::make_unique<DiscardSink>();
}

}  // namespace tarnwick
