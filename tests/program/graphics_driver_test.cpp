// The Windows program on machines whose OpenGL cannot draw the game: Windows' own
// OpenGL 1.1 without a graphics driver (a virtual machine without 3D, a Remote Desktop
// session, the Basic Display Adapter) and drivers too old or broken. A stand-in
// opengl32.dll beside a copy of the program plays the driver. Both back ends must stop
// at once with status 1 and say what the driver offers and what the game needs, on
// standard error, or in a message box when nobody reads standard error.
//
// They need a desktop to make windows on: under wine that is an X display, which the
// real-window tests give them (tests/e2e/graphics_driver.sh); without one they skip.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gl_context.h"
#include "support/platform_support.h"
#include "support/run_program.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

struct Backend {
  const char* name;
  const char* option;
  const char* failure;  // the back end's own words for a context it could not make
};

void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

constexpr Backend kSdl{"sdl", "--sdl", "SDL GL context creation failed.: "};
constexpr Backend kNative{"opengl", "--opengl", "tarnwick ERROR: Could not create the display.: "};

const std::string kRemedy(engine::context_remedy());
const std::string kWindowsOwn =
    "The graphics driver offers OpenGL 1.1.0 (renderer \"GDI Generic\", vendor \"Microsoft Corporation\"). ";

class WithoutAGraphicsDriver : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    const fs::path program = test_support::built_program("tarnwick");
    const fs::path driver = program.parent_path() / "standin-driver" / "opengl32.dll";
    if (!fs::exists(program) || !fs::exists(driver)) GTEST_SKIP() << "no program or stand-in driver in this build";
    if (!test_support::desktop_available()) GTEST_SKIP() << "no desktop to make windows on";
    const std::string id = std::to_string(test_support::process_id());
    dir_ = fs::temp_directory_path() / ("tarnwick-driver-" + id);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    copy_ = dir_ / ("tarnwick-" + id + ".exe");
    fs::copy_file(program, copy_);
    fs::copy_file(driver, dir_ / "opengl32.dll");
    // Windows takes a DLL from the program's folder first; wine takes its own opengl32
    // first unless told otherwise for the program, which it reads from the registry
    // (its WINEDLLOVERRIDES variable counts only where wine itself was started).
    overrides_ = L"Software\\Wine\\AppDefaults\\" + copy_.filename().wstring() + L"\\DllOverrides";
    const std::wstring order = L"native,builtin";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, overrides_.c_str(), L"opengl32", REG_SZ, order.c_str(),
                              static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    if (!overrides_.empty()) RegDeleteTreeW(HKEY_CURRENT_USER, overrides_.substr(0, overrides_.rfind(L'\\')).c_str());
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The copy of the program, with the stand-in beside it.
  test_support::ProgramRun run(const std::vector<std::string>& driver, bool no_standard_streams = false) {
    test_support::ProgramStart start{{GetParam().option}, dir_, {}, driver};
    start.no_standard_streams = no_standard_streams;
    return test_support::run_program(copy_, start);
  }

  fs::path dir_, copy_;
  std::wstring overrides_;
};

TEST_P(WithoutAGraphicsDriver, StopsAndSaysWhatTheDriverOffersAndWhatTheGameNeeds) {
  const Backend& backend = GetParam();
  const bool sdl = std::string(backend.name) == "sdl";
  struct Case {
    const char* driver;
    std::vector<std::string> environment;
    std::string message;
  };
  const std::vector<Case> cases = {
      // SDL takes Windows' generic pixel format and is handed a 1.1 context instead of
      // the 3.3 one it asked for; GLFW finds no pixel format it would take.
      {"Windows' own",
       {},
       sdl ? kWindowsOwn + kRemedy
           : "ToolkitError { code: 65542, description: \"WGL: The driver does not appear to support OpenGL\" }. " +
                 kRemedy},
      {"an OpenGL 1.1 driver", {"STANDIN_PIXEL_FORMAT=accelerated"}, kWindowsOwn + kRemedy},
      // Without the check the native back end went on to the shader compiler's log.
      {"an OpenGL 2.1 driver",
       {"STANDIN_PIXEL_FORMAT=accelerated", "STANDIN_GL_VERSION=2.1.2", "STANDIN_GLSL_VERSION=1.20"},
       "The graphics driver offers OpenGL 2.1.2 with GLSL 1.20 (renderer \"GDI Generic\", vendor \"Microsoft "
       "Corporation\"). " + kRemedy},
      {"a driver that claims OpenGL 3.3 without its functions",
       {"STANDIN_PIXEL_FORMAT=accelerated", "STANDIN_GL_VERSION=3.3.0", "STANDIN_GLSL_VERSION=3.30"},
       "The graphics driver offers OpenGL 3.3.0 with GLSL 3.30 (renderer \"GDI Generic\", vendor \"Microsoft "
       "Corporation\"). It has no glCreateShader, which the game draws with. " + kRemedy},
  };
  for (const Case& c : cases) {
    const test_support::ProgramRun r = run(c.environment);
    // 1, not the 3 of an abort nor the 137 of a run the helper had to end.
    EXPECT_EQ(r.status, 1) << c.driver << ": " << r.err;
    // The console's records come first; the stop's message is the last line.
    const std::string expected = backend.failure + c.message + "\n";
    EXPECT_TRUE(r.err.ends_with(expected)) << c.driver << ":\n" << r.err << "\nnot ending in\n" << expected;
    // And the log's last record: a player asked for the log has the reason to send.
    EXPECT_EQ(test_support::last_record(dir_ / "tarnwick.log"), "[ERROR] " + expected.substr(0, expected.size() - 1))
        << c.driver;
    EXPECT_TRUE(r.boxes.empty()) << c.driver << ": a message box beside a standard error that is read";
  }
}

TEST_P(WithoutAGraphicsDriver, StartedAsFromExplorerSaysItInAMessageBox) {
  const test_support::ProgramRun r = run({}, /*no_standard_streams=*/true);
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_TRUE(r.boxes[0].starts_with(GetParam().failure)) << r.boxes[0];
  EXPECT_TRUE(r.boxes[0].ends_with(kRemedy)) << r.boxes[0];
}

INSTANTIATE_TEST_SUITE_P(Backends, WithoutAGraphicsDriver, ::testing::Values(kSdl, kNative),
                         [](const ::testing::TestParamInfo<Backend>& backend) { return std::string(backend.param.name); });

}  // namespace
}  // namespace tarnwick
#endif
