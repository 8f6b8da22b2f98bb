/*
 * Checks how ReplayLog opens its target, writes the seed line and gives up once a write fails.
 * Tests on real paths go through ReplayLog::open, which yields either a log or a ReplayLogError;
 * others hand the constructor a FlakySink, so that short and failed writes happen at a chosen
 * byte. Where messages matter, a LogCapture is set up before the log is opened or written to,
 * since both steps can log. After a failed write discards() is true and later seeds go nowhere.
 */
#include "replay_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "log_capture.h"
#include "support/platform_support.h"
#include "temp_folder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class ReplayLogFiles : public test_support::TempFolderTest {
 protected:
  // If opening failed, the expectation reports the error's message, and std::get then throws, so a
  // test never goes on without a log.
  static ReplayLog open(const fs::path& file) {
    auto opened = ReplayLog::open(file);
    EXPECT_TRUE(std::holds_alternative<ReplayLog>(opened)) << std::get<ReplayLogError>(opened).message();
    return std::get<ReplayLog>(std::move(opened));
  }

};

TEST_F(ReplayLogFiles, SeedLineIsPlainDecimalWithALineFeed) {
  struct Case {
    uint32_t seed;
    std::string_view bytes;
  };
  // 1000 would show a digit separator, and 4294967295 a signed conversion, which would print -1.
  for (const Case& c : {Case{0, "0\n"}, Case{7, "7\n"}, Case{1000, "1000\n"}, Case{4294967295u, "4294967295\n"}}) {
    fs::path file = path(fmt::format("seed-{}.log", c.seed));
    {
      ReplayLog log = open(file);
      log.write_seed(c.seed);
      // Unbuffered: the line is in the file before the log is closed.
      EXPECT_EQ(contents(file), c.bytes);
    }
    // Closing the log must add nothing to the line already there.
    EXPECT_EQ(contents(file), c.bytes);
  }
}

TEST_F(ReplayLogFiles, OpeningEmptiesAnOlderFileAndLogsThePath) {
  fs::path file = path("old.log");
  // The unnamed stream closes at the end of this statement, so the old bytes are on file before
  // the log opens it.
  std::ofstream(file, std::ios::binary) << "123\n\"N\"\n\"UseFood\"\n";
  test_support::LogCapture logs;
  ReplayLog log = open(file);
  EXPECT_FALSE(log.discards());
  EXPECT_EQ(contents(file), "");
  log.write_seed(42);
  EXPECT_EQ(contents(file), "42\n");
  EXPECT_THAT(logs.records(),
              ElementsAre(fmt::format("info tarnwick::state: Recording the gameplay to '{}'", file.string())));
}

TEST_F(ReplayLogFiles, WithoutAPathNothingIsWritten) {
  test_support::LogCapture logs;
  auto opened = ReplayLog::open(std::nullopt);
  ASSERT_TRUE(std::holds_alternative<ReplayLog>(opened));
  ReplayLog& log = std::get<ReplayLog>(opened);
  EXPECT_TRUE(log.discards());
  log.write_seed(5);
  // Not even an empty file may appear in the test's folder.
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_TRUE(logs.records().empty());
}

TEST_F(ReplayLogFiles, AFileThatCannotBeCreatedIsAnErrorWithTheSystemsReason) {
  struct Case {
    fs::path file;
    std::string_view reason;
  };
  // The first case shows that open does not create missing parent folders; the second names a
  // folder, for which the reason differs by platform.
  const Case cases[] = {
      {path("missing") / "replay.log", "No such file or directory"},
      {dir_, test_support::kFolderOpenedAsFileReason},
  };
  for (const Case& c : cases) {
    auto opened = ReplayLog::open(c.file);
    ASSERT_TRUE(std::holds_alternative<ReplayLogError>(opened)) << c.file;
    // errno's number, not one of Windows' own codes that happens to share it.
    EXPECT_EQ(std::get<ReplayLogError>(opened).error.category(), std::generic_category());
    EXPECT_EQ(std::get<ReplayLogError>(opened).message(),
              fmt::format("Failed to create the replay file at '{}'.\nReason: '{}'.", c.file.string(), c.reason));
  }
}

// A sink that takes a few bytes per call, then fails; it records every call.
class FlakySink final : public ByteSink {
 public:
  // The log owns the sink, so what it took and how often it was called live in the test, which
  // must keep both alive longer than the log.
  FlakySink(std::string& taken, int& calls, size_t capacity) : taken_(taken), calls_(calls), capacity_(capacity) {}

  WriteResult write(std::string_view bytes) override {
    ++calls_;
    if (taken_.size() >= capacity_) return {0, std::make_error_code(std::errc::no_space_on_device)};
    // Capacity 4 and "123456\n" give 3 bytes, then 1, then the error above. That check also keeps
    // the subtraction from going below zero.
    size_t n = std::min({bytes.size(), size_t{3}, capacity_ - taken_.size()});
    taken_.append(bytes.substr(0, n));
    return {n, {}};
  }
  std::error_code flush() override { return {}; }

 private:
  std::string& taken_;
  int& calls_;
  size_t capacity_;
};

TEST(ReplayLogSinks, ShortWritesAreContinuedUntilTheLineIsComplete) {
  std::string taken;
  int calls = 0;
  ReplayLog log(std::make_unique<FlakySink>(taken, calls, 1000));
  log.write_seed(1234567890);
  EXPECT_EQ(taken, "1234567890\n");
  // Eleven bytes at three per call: 3 + 3 + 3 + 2.
  EXPECT_EQ(calls, 4);
}

TEST(ReplayLogSinks, AFailedWriteIsLoggedOnceAndTheRestIsDiscarded) {
  std::string taken;
  int calls = 0;
  test_support::LogCapture logs;
  ReplayLog log(std::make_unique<FlakySink>(taken, calls, 4));
  log.write_seed(123456);
  EXPECT_TRUE(log.discards());
  int calls_at_failure = calls;
  log.write_seed(1);
  log.write_seed(2);
  // An unchanged count shows that later seeds no longer reach the sink at all.
  EXPECT_EQ(calls, calls_at_failure);
  EXPECT_EQ(taken, "1234");
  EXPECT_THAT(logs.records(), ElementsAre("error tarnwick::state: Could not write to the replay log, it stops "
                                          "recording here: No space left on device"));
}

TEST(ReplayLogSinks, AFullDiskStopsTheRecordingWithoutAStop) {
  // This Linux device opens normally but fails each write for lack of space, so the error shows up
  // in write_seed and not in open.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  test_support::LogCapture logs;
  auto opened = ReplayLog::open("/dev/full");
  ASSERT_TRUE(std::holds_alternative<ReplayLog>(opened));
  ReplayLog& log = std::get<ReplayLog>(opened);
  log.write_seed(99);
  log.write_seed(100);
  EXPECT_TRUE(log.discards());
  EXPECT_THAT(logs.records(), ElementsAre("info tarnwick::state: Recording the gameplay to '/dev/full'",
                                          "error tarnwick::state: Could not write to the replay log, it stops "
                                          "recording here: No space left on device"));
}

}  // namespace
}  // namespace tarnwick
