// The platform calls: command-line text from UTF-16, paths as UTF-8, errno read as
// errno, and the files the game writes in a folder named with non-ASCII letters.
#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <variant>

#include "command_line.h"
#include "replay_log.h"
#include "save_file.h"
#include "temp_folder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// The cases sit on the edges where UTF-8 changes length: U+07FF is the last character of two
// bytes, U+0800 the first of three, U+FFFF the last of three, and U+10FFFF the highest there is,
// in four.
TEST(PlatformTest, Utf16BecomesUtf8AndLoneSurrogatesStayInvalid) {
  struct Case {
    std::u16string_view wide;
    std::string_view bytes;
    // What is_valid_utf8 must say of the converted bytes: a lone surrogate is kept as three bytes
    // but does not count as text.
    bool valid;
  };
  // One literal is split before its b because b is a hex digit and would be read as part of the
  // escape. In the last case the first D83D is followed by another high half, so it stands alone
  // as ED A0 BD; the second pairs with DE00 and gives four bytes.
  const Case cases[] = {
      {u"", "", true},
      {u"r.log", "r.log", true},
      {u"caf\u00e9", "caf\xC3\xA9", true},
      {u"\u07ff\u0800", "\xDF\xBF\xE0\xA0\x80", true},
      {u"\u65e5\u672c", "\xE6\x97\xA5\xE6\x9C\xAC", true},
      {u"\uffff", "\xEF\xBF\xBF", true},
      {u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b", true},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF", true},
      // Windows allows halves of a pair on their own; they must not pass as text.
      {std::u16string_view(u"x\xD800", 2), "x\xED\xA0\x80", false},
      {std::u16string_view(u"\xDC00y", 2), "\xED\xB0\x80y", false},
      {std::u16string_view(u"\xD83D\xD83D\xDE00", 3), "\xED\xA0\xBD\xF0\x9F\x98\x80", false},
  };
  for (const Case& c : cases) {
    const std::string out = platform::utf8_from_utf16(c.wide);
    EXPECT_EQ(out, c.bytes) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(is_valid_utf8(out), c.valid) << ::testing::PrintToString(c.bytes);
  }
}

TEST(PlatformTest, TheErrnoReasonReadsAsErrno) {
  for (const int code : {ENOENT, EACCES, EISDIR, ENOSPC, EIO}) {
    const std::error_code error = platform::errno_error(code);
    // errno values belong to the generic category. The system category would read the same numbers
    // as Windows error codes on that platform.
    EXPECT_EQ(error.category(), std::generic_category());
    EXPECT_EQ(error.message(), std::strerror(code));
  }
  EXPECT_EQ(platform::errno_error(ENOENT), std::errc::no_such_file_or_directory);
}

TEST(PlatformTest, UtcTimeIsTheSameInEveryTimeZone) {
  // 2023-11-14 22:13:20 UTC.
  const std::tm utc = platform::utc_time(1'700'000'000);
  // tm_year counts from 1900 and tm_mon from 0, so 123 is 2023 and 10 is November.
  EXPECT_EQ(utc.tm_year, 123);
  EXPECT_EQ(utc.tm_mon, 10);
  EXPECT_EQ(utc.tm_mday, 14);
  EXPECT_EQ(utc.tm_hour, 22);
  EXPECT_EQ(utc.tm_min, 13);
  EXPECT_EQ(utc.tm_sec, 20);
}

// A folder whose name needs more than ASCII, and a fresh working copy of it.
class NonAsciiFolder : public test_support::TempFolderTest {
 protected:
  static constexpr std::string_view kName = "Spielst\xC3\xA4nde \xE6\x97\xA5\xE6\x9C\xAC";

  void SetUp() override {
    // The base class goes first, since the new folder is made inside its dir_.
    TempFolderTest::SetUp();
    folder_ = dir_ / platform::path_from_utf8(kName);
    fs::create_directory(folder_);
  }

  fs::path folder_;
};

TEST_F(NonAsciiFolder, ItsNameGoesToAndFromUtf8Unchanged) {
  EXPECT_EQ(platform::utf8_of(platform::path_from_utf8(kName)), kName);
  EXPECT_TRUE(platform::utf8_of(folder_).ends_with(kName));
  // The folder on disk carries the name itself, not some code page's version of it.
  size_t seen = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(platform::utf8_of(entry.path().filename()), kName);
    ++seen;
  }
  // Without the count, an empty folder would pass, as the loop would check nothing.
  EXPECT_EQ(seen, 1u);
}

TEST_F(NonAsciiFolder, ASaveThereWritesAndReadsBack) {
  const fs::path save = folder_ / kSaveFileName;
  const std::vector<uint8_t> bytes = {3, 1, 4, 1, 5};
  ASSERT_EQ(write_file_replacing(save, bytes), std::nullopt);
  std::vector<uint8_t> read;
  ASSERT_EQ(read_whole_file(save, read), std::nullopt);
  EXPECT_EQ(read, bytes);
  // The temporary file must not stay beside the save once the write has succeeded.
  EXPECT_FALSE(fs::exists(folder_ / (std::string(kSaveFileName) + ".tmp")));
}

TEST_F(NonAsciiFolder, TheReplayLogIsWrittenThereAndItsErrorsNameItInUtf8) {
  const std::string file = platform::utf8_of(folder_) + "/r\xC3\xA9play.log";
  {
    // opened lives in this inner block, so the log is destroyed before the file is read back.
    auto opened = ReplayLog::open(platform::path_from_utf8(file));
    ASSERT_TRUE(std::holds_alternative<ReplayLog>(opened)) << std::get<ReplayLogError>(opened).message();
    std::get<ReplayLog>(opened).write_seed(77);
  }
  EXPECT_EQ(contents(platform::path_from_utf8(file)), "77\n");

  // This inner folder is not created, so opening a file in it fails and the message must repeat
  // the path byte for byte.
  const std::string missing = platform::utf8_of(folder_ / platform::path_from_utf8("f\xC3\xBCr")) + "/r.log";
  auto opened = ReplayLog::open(platform::path_from_utf8(missing));
  ASSERT_TRUE(std::holds_alternative<ReplayLogError>(opened));
  EXPECT_EQ(std::get<ReplayLogError>(opened).message(),
            "Failed to create the replay file at '" + missing + "'.\nReason: 'No such file or directory'.");
}

}  // namespace
}  // namespace tarnwick
