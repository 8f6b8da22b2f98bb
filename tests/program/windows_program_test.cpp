// What the Windows program and its console companion carry besides their code: the game
// is a GUI program (Explorer opens no console window beside it), the companion a console
// one; the resources of both hold the game's version and its icon in the sizes Windows
// shows, and a manifest.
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

struct Program {
  const char* name;  // as built, without ".exe"
  int subsystem;
  const wchar_t* description;
  const char* assembly;  // the manifest's name of it
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class WindowsProgramTest : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    if (!fs::exists(program_)) GTEST_SKIP() << "no " << GetParam().name << " in this build";
  }
  std::wstring string_value(const std::vector<unsigned char>& data, const wchar_t* name) {
    wchar_t* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), (std::wstring(L"\\StringFileInfo\\040904B0\\") + name).c_str(),
                        reinterpret_cast<void**>(&text), &length)) {
      return L"(none)";
    }
    return text;
  }
  fs::path program_ = test_support::built_program(GetParam().name);
};

TEST_P(WindowsProgramTest, IsOfItsSubsystem) {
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
  EXPECT_EQ(head[subsystem] | head[subsystem + 1] << 8, GetParam().subsystem);
}

TEST_P(WindowsProgramTest, ItsVersionIsTheGames) {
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

  for (const wchar_t* name : {L"ProductVersion", L"FileVersion"}) {
    EXPECT_EQ(fs::path(string_value(data, name)).string(), TARNWICK_VERSION) << fs::path(name).string();
  }
  EXPECT_EQ(string_value(data, L"ProductName"), L"Tarnwick");
  EXPECT_EQ(string_value(data, L"FileDescription"), GetParam().description);
  EXPECT_EQ(fs::path(string_value(data, L"InternalName")).string(), GetParam().name);
  EXPECT_EQ(fs::path(string_value(data, L"OriginalFilename")).string(), std::string(GetParam().name) + ".exe");
}

TEST_P(WindowsProgramTest, ItsIconComesInTheSizesWindowsShows) {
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
TEST_P(WindowsProgramTest, EveryWindowAndExplorerFindTheOneIcon) {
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

// The manifest that Windows reads as it starts the program: the one the build wrote
// from the template, byte for byte, and in it what the program asks of Windows.
TEST_P(WindowsProgramTest, CarriesItsManifest) {
  HMODULE module = LoadLibraryExW(program_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(found, nullptr) << "no manifest";
  const std::string manifest(static_cast<const char*>(LockResource(LoadResource(module, found))),
                             SizeofResource(module, found));
  FreeLibrary(module);
  std::ifstream in(program_.parent_path() / "generated" / (std::string(GetParam().name) + ".manifest"),
                   std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(manifest, written);
  const std::string identity = std::string(R"(<assemblyIdentity type="win32" name=")") + GetParam().assembly +
                               R"(" version=")" TARNWICK_VERSION R"(.0"/>)";
  EXPECT_NE(manifest.find(identity), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"), std::string::npos)
      << manifest;
  // Windows 10 and 11.
  EXPECT_NE(manifest.find(R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)"), std::string::npos)
      << manifest;
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowsProgramTest,
                         ::testing::Values(Program{"tarnwick", IMAGE_SUBSYSTEM_WINDOWS_GUI, L"Tarnwick", "Tarnwick"},
                                           Program{"tarnwick-console", IMAGE_SUBSYSTEM_WINDOWS_CUI,
                                                   L"Tarnwick for consoles and scripts", "Tarnwick.Console"}),
                         [](const auto& program) {
                           std::string name = program.param.name;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace tarnwick
#endif
