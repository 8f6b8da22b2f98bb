#pragma once
// A fresh folder for each test, removed afterwards, and whole-file reads in binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "support/platform_support.h"

namespace tarnwick::test_support {

// A new empty folder under the system's temporary one, named after `prefix`.
inline std::filesystem::path fresh_temp_folder(std::string_view prefix) {
  static int serial = 0;
  for (;;) {
    auto dir = std::filesystem::temp_directory_path() / fmt::format("{}-{}-{}", prefix, process_id(), ++serial);
    if (std::filesystem::create_directory(dir)) return dir;
  }
}

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           fmt::format("tarnwick-{}-{}-{}", info->test_suite_name(), info->name(), process_id());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path path(std::string_view name) const { return dir_ / name; }

  static std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

}  // namespace tarnwick::test_support
