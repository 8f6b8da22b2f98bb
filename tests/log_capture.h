/*
 * Installs a spdlog sink for as long as a capture object lives and keeps what passes through it in
 * memory. Writers and readers share the sink's one mutex, and the readers hand out copies, so a
 * test can look at the records while other threads still log.
 */
#pragma once
// Collects the log records of a test: "level target: message" per record, and the
// messages alone.
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "log.h"

namespace tarnwick::test_support {

class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<Sink>()) { log::install_sinks({sink_}, spdlog::level::trace); }
  ~LogCapture() { log::remove_sinks(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> records() const {
    std::lock_guard lock(sink_->mutex_);
    return sink_->records;
  }

  // The messages that start with prefix, in order.
  std::vector<std::string> messages_starting_with(std::string_view prefix) const {
    std::lock_guard lock(sink_->mutex_);
    std::vector<std::string> out;
    for (const std::string& m : sink_->messages) {
      if (m.starts_with(prefix)) out.push_back(m);
    }
    return out;
  }

 private:
  struct Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> records;
    std::vector<std::string> messages;

    // base_sink locks mutex_ before it calls this, so taking the lock here again would deadlock.
    void sink_it_(const spdlog::details::log_msg& msg) override {
      messages.emplace_back(msg.payload.data(), msg.payload.size());
      records.push_back(fmt::format("{} {}: {}", spdlog::level::to_string_view(msg.level),
                                    fmt::string_view(msg.logger_name.data(), msg.logger_name.size()),
                                    messages.back()));
    }
    void flush_() override {}
    // mutex_ is a protected member of base_sink, and the readers above need it.
    friend class LogCapture;
  };

  std::shared_ptr<Sink> sink_;
};

}  // namespace tarnwick::test_support
