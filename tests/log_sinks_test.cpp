#include "log_sinks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "log.h"
#include "platform.h"
#include "support/platform_support.h"
#include "temp_folder.h"

namespace tarnwick::log {
namespace {

// The division rounds down to a midnight, and 14 hours plus 187 seconds, which is 3 minutes 7,
// make 14:03:07. log_msg keeps views, so text and target must outlive the record.
spdlog::details::log_msg message(spdlog::level::level_enum level, spdlog::source_loc where, std::string_view text,
                                 std::string_view target = "tarnwick::engine::sdl") {
  spdlog::details::log_msg msg(where, spdlog::string_view_t(target.data(), target.size()), level,
                               spdlog::string_view_t(text.data(), text.size()));
  // 14:03:07 UTC on some day.
  msg.time = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000 / 86400 * 86400 + 14 * 3600 + 187));
  return msg;
}

std::string formatted(const spdlog::details::log_msg& msg) {
  RecordFormatter f;
  spdlog::memory_buf_t out;
  f.format(msg, out);
  return std::string(out.data(), out.size());
}

// Info and above show time and label alone, critical sharing the label of err; debug adds the
// target, and trace also the source place, with the path cut to begin at src/.
TEST(RecordFormatTest, EachLevelShowsItsParts) {
  const spdlog::source_loc here{"/home/dev/tarnwick/src/engine/sdl/backend.cpp", 42, "f"};
  struct Case {
    spdlog::level::level_enum level;
    std::string expected;
  };
  const Case cases[] = {
      {spdlog::level::err, "14:03:07 [ERROR] Drawcall count: 2995. Capacity: 8000.\n"},
      {spdlog::level::critical, "14:03:07 [ERROR] Drawcall count: 2995. Capacity: 8000.\n"},
      {spdlog::level::warn, "14:03:07 [WARN] Drawcall count: 2995. Capacity: 8000.\n"},
      {spdlog::level::info, "14:03:07 [INFO] Drawcall count: 2995. Capacity: 8000.\n"},
      {spdlog::level::debug, "14:03:07 [DEBUG] tarnwick::engine::sdl: Drawcall count: 2995. Capacity: 8000.\n"},
      {spdlog::level::trace,
       "14:03:07 [TRACE] tarnwick::engine::sdl: [src/engine/sdl/backend.cpp:42] Drawcall count: 2995. Capacity: "
       "8000.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatted(message(c.level, here, "Drawcall count: 2995. Capacity: 8000.")), c.expected);
  }
}

TEST(RecordFormatTest, TraceWithoutFileOrLineSaysUnknown) {
  EXPECT_EQ(formatted(message(spdlog::level::trace, {"src/game.cpp", 0, "f"}, "x", "tarnwick::game")),
            "14:03:07 [TRACE] tarnwick::game: [src/game.cpp:<unknown>] x\n");
  EXPECT_EQ(formatted(message(spdlog::level::trace, {}, "x", "tarnwick::game")),
            "14:03:07 [TRACE] tarnwick::game: [<unknown>:<unknown>] x\n");
}

TEST(RecordFormatTest, TimeIsUtcWithTwoDigitFields) {
  auto msg = message(spdlog::level::info, {}, "x");
  // Three days and five seconds after the epoch is 00:00:05 in UTC; Kathmandu is more than five
  // hours ahead, so local time would show another hour.
  msg.time = std::chrono::system_clock::time_point(std::chrono::seconds(86400 * 3 + 5));
  test_support::set_environment("TZ", "Asia/Kathmandu");
  test_support::reread_time_zone();
  // A mismatch here does not end the test, so the time zone is still reset below.
  EXPECT_EQ(formatted(msg), "00:00:05 [INFO] x\n");
  test_support::unset_environment("TZ");
  test_support::reread_time_zone();
}

// The streams are files in a folder of the test's own: Windows' tmpfile() writes to
// the root of the drive, which a user may not.
class ConsoleSinkTest : public test_support::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    out_ = platform::open_file(path("out"), "w+b");
    err_ = platform::open_file(path("err"), "w+b");
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(err_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, so either stream may be null. Both are closed first
    // because Windows does not delete open files.
    if (out_ != nullptr) std::fclose(out_);
    if (err_ != nullptr) std::fclose(err_);
    TempFolderTest::TearDown();
  }
  static std::string read(std::FILE* f) {
    // C requires a reposition between writing to and reading from an update stream; rewinding also
    // brings the written bytes out of the buffer.
    std::rewind(f);
    std::string s;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
  }
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST_F(ConsoleSinkTest, ErrorsGoToStandardErrorAndTheRestToStandardOutput) {
  ConsoleSink sink(out_, err_);
  sink.set_level(spdlog::level::info);
  for (auto level : {spdlog::level::trace, spdlog::level::debug, spdlog::level::info, spdlog::level::warn,
                     spdlog::level::err}) {
    const auto name = spdlog::level::to_string_view(level);
    auto msg = message(level, {}, std::string_view(name.data(), name.size()));
    // A sink's log() does not look at its level; that check is normally the logger's, so the test
    // makes it itself.
    if (sink.should_log(level)) sink.log(msg);
  }
  EXPECT_EQ(read(out_), "14:03:07 [INFO] info\n14:03:07 [WARN] warning\n");
  EXPECT_EQ(read(err_), "14:03:07 [ERROR] error\n");
}

class InstallLoggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tarnwick-log-" + std::to_string(test_support::process_id()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The log file has to be let go of before it is deleted, and the folder needs its write
    // permission back, since one test takes it away.
    remove_sinks();
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  static std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

TEST_F(InstallLoggersTest, FileTakesEveryLevelAtOnceAndStartsEmptyEachRun) {
  const auto path = dir_ / "tarnwick.log";
  {
    std::ofstream old(path);
    old << "last run's records\n";
  }
  ASSERT_TRUE(install_loggers(path.string()));
  EXPECT_EQ(slurp(path), "");
  TW_TRACE(game, "step {}", 3);
  TW_DEBUG(state, "seed {}", 7);
  TW_WARN(engine_sdl, "careful");
  // Read before anything closes or flushes the sink: each record is already there.
  const std::string text = slurp(path);
  EXPECT_NE(text.find("[TRACE] tarnwick::game: [tests/log_sinks_test.cpp:"), std::string::npos) << text;
  EXPECT_NE(text.find("] step 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[DEBUG] tarnwick::state: seed 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[WARN] careful\n"), std::string::npos) << text;
  EXPECT_EQ(log::game()->level(), spdlog::level::trace);
  // A stop's reason is there too before the program ends, as an error record.
  record_stop("no display");
  const std::string stopped = slurp(path);
  ASSERT_TRUE(stopped.starts_with(text)) << stopped;
  EXPECT_EQ(stopped.substr(text.size() + std::string_view("14:03:07 ").size()), "[ERROR] no display\n");
}

TEST_F(InstallLoggersTest, WithoutTheFileOnlyInfoAndAboveAreBuilt) {
  if (!test_support::folders_refuse_writes_without_permission()) {
    // root writes into read-only folders, and so does Windows; a path through a plain file fails for everyone.
    std::ofstream(dir_ / "plain") << "x";
    EXPECT_FALSE(install_loggers((dir_ / "plain" / "tarnwick.log").string()));
  } else {
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(install_loggers((dir_ / "tarnwick.log").string()));
  }
  EXPECT_EQ(log::game()->level(), spdlog::level::info);
  EXPECT_FALSE(log::game()->should_log(spdlog::level::debug));
  EXPECT_TRUE(log::game()->should_log(spdlog::level::info));
  // A stop then has no file to record its reason in, and says it on the console alone.
  record_stop("no display");
  EXPECT_EQ(file_place(), "");
}

}  // namespace
}  // namespace tarnwick::log
