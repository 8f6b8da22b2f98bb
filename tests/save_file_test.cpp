// The save file on disk: a write replaces the old file only when it succeeded
// whole, and a read takes the whole file.
#include "save_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = (fs::temp_directory_path() / "tarnwick-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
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
