// The save file on disk: a write replaces the old file only when it succeeded
// whole, and a read takes the whole file.
#include "save_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <fmt/format.h>

#include "support/file_size_limit.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::fresh_temp_folder("tarnwick-save");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(SaveFileTest, WriteReplacesTheOldFileAndLeavesNoTemporary) {
  const fs::path path = dir_ / "SAVEDGAME.sav";
  const std::vector<uint8_t> older = {9, 9, 9, 9, 9};
  ASSERT_EQ(write_file_replacing(path, older), std::nullopt);
  const std::vector<uint8_t> newer = {1, 2, 3};
  ASSERT_EQ(write_file_replacing(path, newer), std::nullopt);
  EXPECT_EQ(file_bytes(path), newer);
  EXPECT_FALSE(fs::exists(dir_ / "SAVEDGAME.sav.tmp"));
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOlderFile) {
  const fs::path path = dir_ / "SAVEDGAME.sav";
  const std::vector<uint8_t> older = {1, 2, 3};
  ASSERT_EQ(write_file_replacing(path, older), std::nullopt);
  // Something that is not a file stands where the new save is written first.
  fs::create_directory(dir_ / "SAVEDGAME.sav.tmp");
  const std::vector<uint8_t> newer = {4, 5, 6, 7};
  EXPECT_NE(write_file_replacing(path, newer), std::nullopt);
  EXPECT_EQ(file_bytes(path), older);
}

TEST_F(SaveFileTest, AFolderThatCannotBeWritten) {
  // Nobody, not even the superuser, creates files here.
  const std::vector<uint8_t> bytes = {1};
  const auto error = write_file_replacing("/proc/SAVEDGAME.sav", bytes);
  ASSERT_NE(error, std::nullopt);
  EXPECT_NE(error->find("SAVEDGAME.sav.tmp"), std::string::npos) << *error;
  EXPECT_FALSE(fs::exists("/proc/SAVEDGAME.sav"));
}

TEST_F(SaveFileTest, AFailedRenameRemovesTheTemporary) {
  // A folder where the save goes: the rename over it fails after the write.
  const fs::path path = dir_ / "SAVEDGAME.sav";
  fs::create_directory(path);
  fs::create_directory(path / "inside");
  const std::vector<uint8_t> bytes = {1, 2};
  EXPECT_NE(write_file_replacing(path, bytes), std::nullopt);
  EXPECT_FALSE(fs::exists(dir_ / "SAVEDGAME.sav.tmp"));
  EXPECT_TRUE(fs::is_directory(path / "inside"));
}

// What the disk flushes saw when the save called them, and what they answer.
struct FlushProbe {
  static inline std::error_code file_answer, folder_answer;
  static inline std::vector<std::string> calls;
  static inline fs::path temp, save;

  static void reset(const fs::path& save_path) {
    file_answer = folder_answer = {};
    calls.clear();
    save = save_path;
    temp = save_path;
    temp += ".tmp";
  }
  // The whole save must be in the temporary file, out of the stdio buffer, when it
  // goes to the disk; and the rename must be done when the folder goes.
  static std::error_code file(std::FILE*) {
    calls.push_back(fmt::format("file: {} bytes in the temporary", fs::file_size(temp)));
    return file_answer;
  }
  static std::error_code folder(const fs::path& where) {
    calls.push_back(fmt::format("folder {}: temporary {}, save of {} bytes", where == save.parent_path(),
                                fs::exists(temp), fs::file_size(save)));
    return folder_answer;
  }
};

TEST_F(SaveFileTest, TheFileGoesToTheDiskBeforeTheRenameAndTheFolderAfterIt) {
  const fs::path path = dir_ / "SAVEDGAME.sav";
  FlushProbe::reset(path);
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7};
  ASSERT_EQ(write_file_replacing(path, bytes, {FlushProbe::file, FlushProbe::folder}), std::nullopt);
  EXPECT_EQ(FlushProbe::calls,
            (std::vector<std::string>{"file: 7 bytes in the temporary", "folder true: temporary false, save of 7 bytes"}));
  EXPECT_EQ(file_bytes(path), bytes);
}

TEST_F(SaveFileTest, AFileThatDoesNotReachTheDiskIsAFailedSaveThatKeepsTheOlderFile) {
  const fs::path path = dir_ / "SAVEDGAME.sav";
  const std::vector<uint8_t> older = {1, 2, 3};
  ASSERT_EQ(write_file_replacing(path, older), std::nullopt);
  FlushProbe::reset(path);
  FlushProbe::file_answer = std::make_error_code(std::errc::io_error);
  const std::vector<uint8_t> newer = {4, 5, 6, 7};
  const auto error = write_file_replacing(path, newer, {FlushProbe::file, FlushProbe::folder});
  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(*error, fmt::format("Os {{ code: {}, message: \"{}\" }} while syncing {}", EIO,
                                std::generic_category().message(EIO), (dir_ / "SAVEDGAME.sav.tmp").string()));
  EXPECT_EQ(FlushProbe::calls.size(), 1u) << "no rename, no folder flush";
  EXPECT_EQ(file_bytes(path), older);
  EXPECT_FALSE(fs::exists(dir_ / "SAVEDGAME.sav.tmp"));
}

TEST_F(SaveFileTest, AFolderThatDoesNotReachTheDiskIsAFailedSave) {
  const fs::path path = dir_ / "SAVEDGAME.sav";
  FlushProbe::reset(path);
  FlushProbe::folder_answer = std::make_error_code(std::errc::io_error);
  const std::vector<uint8_t> bytes = {4, 5};
  const auto error = write_file_replacing(path, bytes, {FlushProbe::file, FlushProbe::folder});
  ASSERT_NE(error, std::nullopt);
  EXPECT_NE(error->find("while syncing the folder of " + path.string()), std::string::npos) << *error;
  EXPECT_FALSE(fs::exists(dir_ / "SAVEDGAME.sav.tmp"));
}

TEST_F(SaveFileTest, TheRealFlushesSucceedInAPlainFolderAndTheWorkingOne) {
  // A bare name lies in the working folder: its folder flush must find that folder.
  EXPECT_EQ(platform::flush_folder(dir_), std::error_code());
  EXPECT_EQ(platform::flush_folder(""), std::error_code());
#ifndef _WIN32
  // Windows writes its renames through and has no folder to flush.
  EXPECT_NE(platform::flush_folder(dir_ / "missing"), std::error_code());
#endif
}

// The real calls failing, as a disk, a pipe or a file system meets them.

TEST_F(SaveFileTest, AStreamThatCannotSyncFailsItsFlushToTheDisk) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  // A plain file goes to the disk.
  File file(platform::open_file(dir_ / "plain", "wb"));
  ASSERT_TRUE(file);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
  ASSERT_EQ(std::fflush(file.get()), 0);
  EXPECT_EQ(platform::flush_file_to_disk(file.get()), std::error_code());
#ifdef _WIN32
  // Windows flushes only what it may write: a stream opened for reading is refused.
  File reading(platform::open_file(dir_ / "plain", "rb"));
  ASSERT_TRUE(reading);
  EXPECT_NE(platform::flush_file_to_disk(reading.get()), std::error_code());
#else
  // A pipe has no disk under it.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  File pipe(::fdopen(ends[1], "wb"));
  ASSERT_TRUE(pipe);
  EXPECT_EQ(platform::flush_file_to_disk(pipe.get()), std::errc::invalid_argument);
#endif
}

TEST_F(SaveFileTest, ASaveWhoseTemporaryCannotSyncKeepsTheOlderFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no pipe that a file name opens";
#else
  const fs::path path = dir_ / "SAVEDGAME.sav";
  const std::vector<uint8_t> older = {1, 2, 3};
  ASSERT_EQ(write_file_replacing(path, older), std::nullopt);
  // A named pipe where the temporary file goes, with a reader so that it opens:
  // the save's bytes go into the pipe, which cannot sync them.
  const fs::path temp = dir_ / "SAVEDGAME.sav.tmp";
  ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
  const int reader = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::vector<uint8_t> newer = {4, 5, 6, 7};
  const auto error = write_file_replacing(path, newer);
  ::close(reader);
  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(*error, fmt::format("Os {{ code: {}, message: \"{}\" }} while syncing {}", EINVAL,
                                std::generic_category().message(EINVAL), temp.string()));
  EXPECT_EQ(file_bytes(path), older);
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
#endif
}

TEST_F(SaveFileTest, AFolderOfAFileSystemWithoutFolderSyncFlushesAndARealErrorFails) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows writes its renames through and has no folder to flush";
#else
  // /proc syncs no folder and says so with EINVAL: saving there would be possible.
  EXPECT_EQ(platform::flush_folder("/proc"), std::error_code());
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(proc, 0);
  EXPECT_EQ(platform::flush_open_folder(proc), std::error_code());
  ::close(proc);
  // A folder that is closed by the time it is flushed cannot be flushed.
  const int closed = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(closed, 0);
  ASSERT_EQ(::close(closed), 0);
  EXPECT_EQ(platform::flush_open_folder(closed), std::errc::bad_file_descriptor);
#endif
}

TEST_F(SaveFileTest, AWriteThatTheFileSizeLimitCutsShortKeepsTheOlderFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no limit on the size of the files a process writes";
#else
  const fs::path path = dir_ / "SAVEDGAME.sav";
  const std::vector<uint8_t> older = {1, 2, 3};
  ASSERT_EQ(write_file_replacing(path, older), std::nullopt);
  // Not a whole number of stdio buffers: the last part is written by the stdio flush,
  // which is the write that the limit refuses.
  const std::vector<uint8_t> newer(10'000, 7);
  std::optional<std::string> error;
  {
    test_support::FileSizeLimit limit(newer.size() - 1);
    ASSERT_TRUE(limit.set());
    error = write_file_replacing(path, newer);
  }
  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(*error, fmt::format("Os {{ code: {}, message: \"{}\" }} while flushing {}", EFBIG,
                                std::generic_category().message(EFBIG), (dir_ / "SAVEDGAME.sav.tmp").string()));
  EXPECT_EQ(file_bytes(path), older);
  EXPECT_FALSE(fs::exists(dir_ / "SAVEDGAME.sav.tmp"));
#endif
}

TEST_F(SaveFileTest, ReadTakesTheWholeFile) {
  // Larger than one read, and not a multiple of it.
  std::vector<uint8_t> bytes(200'001);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const fs::path path = dir_ / "big.sav";
  ASSERT_EQ(write_file_replacing(path, bytes), std::nullopt);
  std::vector<uint8_t> buffer = {42};
  ASSERT_EQ(read_whole_file(path, buffer), std::nullopt);
  EXPECT_EQ(buffer, bytes);

  const std::vector<uint8_t> none;
  ASSERT_EQ(write_file_replacing(path, none), std::nullopt);
  ASSERT_EQ(read_whole_file(path, buffer), std::nullopt);
  EXPECT_TRUE(buffer.empty());
}

TEST_F(SaveFileTest, ReadingAMissingFileFails) {
  std::vector<uint8_t> buffer;
  const auto error = read_whole_file(dir_ / "SAVEDGAME.sav", buffer);
  ASSERT_NE(error, std::nullopt);
  EXPECT_NE(error->find("code: 2"), std::string::npos) << *error;
}

}  // namespace
}  // namespace tarnwick
