// What the Windows program carries besides its code: it is a GUI program (Explorer opens
// no console window beside it), and its resources hold the game's version and its icon in
// the sizes Windows shows.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

class WindowsProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(program_)) GTEST_SKIP() << "no program in this build";
  }
  fs::path program_ = test_support::built_program("tarnwick");
};

TEST_F(WindowsProgramTest, IsAGuiProgram) {
  std::ifstream in(program_, std::ios::binary);
  std::vector<unsigned char> head(4096);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  ASSERT_EQ(head[0], 'M');
  ASSERT_EQ(head[1], 'Z');
  const std::uint32_t pe = head[0x3C] | head[0x3D] << 8 | head[0x3E] << 16 | head[0x3F] << 24;
  ASSERT_LT(pe + 24 + 70, head.size());
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(&head[pe]), 4), std::string("PE\0\0", 4));
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const std::size_t subsystem = pe + 24 + 68;
  EXPECT_EQ(head[subsystem] | head[subsystem + 1] << 8, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST_F(WindowsProgramTest, ItsVersionIsTheGames) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program_.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version information";
  std::vector<unsigned char> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(program_.c_str(), 0, size, data.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, TARNWICK_VERSION);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  for (const wchar_t* name : {L"\\StringFileInfo\\040904B0\\ProductVersion", L"\\StringFileInfo\\040904B0\\FileVersion"}) {
    wchar_t* text = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), name, reinterpret_cast<void**>(&text), &length)) << name;
    EXPECT_EQ(fs::path(text).string(), TARNWICK_VERSION);
  }
  wchar_t* product = nullptr;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\ProductName",
                             reinterpret_cast<void**>(&product), &length));
  EXPECT_EQ(std::wstring(product), L"Tarnwick");
}

TEST_F(WindowsProgramTest, ItsIconComesInTheSizesWindowsShows) {
  HMODULE module = LoadLibraryExW(program_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC group = FindResourceW(module, L"GLFW_ICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr) << "no icon";
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  // Windows picks the image for each size it draws; each must be there as itself.
  for (int side : {16, 32, 48, 256}) {
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, side, side, LR_DEFAULTCOLOR);
    ASSERT_NE(id, 0) << side;
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
    ASSERT_NE(image, nullptr) << side;
    HICON icon = CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(module, image))),
                                          SizeofResource(module, image), TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr) << side;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info)) << side;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, side);
    EXPECT_EQ(bitmap.bmHeight, side);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  FreeLibrary(module);
}

BOOL CALLBACK note_icon_group(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  auto* found = reinterpret_cast<std::vector<std::wstring>*>(names);
  found->push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(name)) : name);
  return TRUE;
}

// Both back ends' windows and Explorer show the one icon: GLFW loads it by the name
// GLFW_ICON, SDL and Explorer take the first icon of the program.
TEST_F(WindowsProgramTest, EveryWindowAndExplorerFindTheOneIcon) {
  HMODULE module = LoadLibraryExW(program_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  std::vector<std::wstring> groups;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14), note_icon_group, reinterpret_cast<LONG_PTR>(&groups));  // RT_GROUP_ICON
  EXPECT_EQ(groups, std::vector<std::wstring>{L"GLFW_ICON"});
  // The call GLFW makes for its window class.
  HANDLE icon = LoadImageW(module, L"GLFW_ICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXICON));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(static_cast<HICON>(icon));
  FreeLibrary(module);
}

}  // namespace
}  // namespace tarnwick
#endif
