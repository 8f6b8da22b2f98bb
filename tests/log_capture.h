#pragma once
// Collects the log records of a test: "level target: message" per record.
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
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

 private:
  struct Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> records;

    void sink_it_(const spdlog::details::log_msg& msg) override {
      records.push_back(fmt::format("{} {}: {}", spdlog::level::to_string_view(msg.level),
                                    fmt::string_view(msg.logger_name.data(), msg.logger_name.size()),
                                    fmt::string_view(msg.payload.data(), msg.payload.size())));
    }
    void flush_() override {}
    friend class LogCapture;
  };

  std::shared_ptr<Sink> sink_;
};

}  // namespace tarnwick::test_support
