#include "engine/gl_context.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::engine {
namespace {

struct DriverCase {
  const char* version;
  const char* glsl;
  bool sdl;     // OpenGL 3.3 with GLSL 1.50
  bool native;  // OpenGL 3.2 with GLSL 1.50
};

// What drivers report, from Windows without a driver up to a current one.
constexpr DriverCase kDrivers[] = {
    {"1.1.0", "", false, false},  // Windows' own, without a graphics driver
    {"2.1 Mesa 22.3.6", "1.20", false, false},
    {"2.1.2 NVIDIA 340.108", "1.20 NVIDIA via Cg compiler", false, false},
    {"3.0 Mesa 22.3.6", "1.30", false, false},
    {"3.1 Mesa 22.3.6", "1.40", false, false},
    {"3.2.0 NVIDIA 535.54.03", "1.50 NVIDIA via Cg compiler", false, true},
    {"3.2.0 - Build 8.15.10.2559", "1.50 - Build 8.15.10.2559", false, true},
    {"3.3 (Core Profile) Mesa 22.3.6", "3.30", true, true},
    {"3.3.0 NVIDIA 535.54.03", "3.30 NVIDIA via Cg compiler", true, true},
    {"4.5 (Compatibility Profile) Mesa 22.3.6", "4.50", true, true},
    {"4.6.0 Compatibility Profile Context 23.10.1.231008", "4.60", true, true},
    {"10.0", "10.00", true, true},
    {"3.3", "1.5", true, true},  // a one-digit GLSL minor means tenths
    // OpenGL ES is not the desktop OpenGL the shaders are written for.
    {"OpenGL ES 3.2 Mesa 22.3.6", "OpenGL ES GLSL ES 3.20", false, false},
    {"OpenGL ES-CM 1.1", "", false, false},
    // A version the context claims but a shading language it lacks or gets wrong.
    {"3.3.0", "", false, false},
    {"3.3.0", "1.40", false, false},
    // Nothing, or nothing that reads as a version.
    {"", "", false, false},
    {"garbage", "junk", false, false},
    {"3", "1", false, false},
    {"3.", "1.", false, false},
    {".3", ".50", false, false},
    {" 3.3", " 3.30", false, false},
    {"33333.3", "3.30", false, false},
};

TEST(ContextCheck, TakesOnlyTheContextEachBackEndNeeds) {
  for (const DriverCase& d : kDrivers) {
    const ContextStrings found{d.version, d.glsl, "some renderer", "some vendor"};
    const std::string sdl = context_shortfall(found, kSdlContextNeed);
    const std::string native = context_shortfall(found, kNativeContextNeed);
    EXPECT_EQ(sdl.empty(), d.sdl) << '"' << d.version << "\" \"" << d.glsl << "\": " << sdl;
    EXPECT_EQ(native.empty(), d.native) << '"' << d.version << "\" \"" << d.glsl << "\": " << native;
    // Every refusal says what the driver offers and what the game needs.
    for (const std::string& reason : {sdl, native}) {
      if (reason.empty()) continue;
      EXPECT_NE(reason.find(d.version), std::string::npos) << reason;
      EXPECT_NE(reason.find("renderer \"some renderer\""), std::string::npos) << reason;
      EXPECT_TRUE(reason.ends_with(context_remedy())) << reason;
    }
  }
}

TEST(ContextCheck, ReadsTheVersionsAsDriversWriteThem) {
  EXPECT_EQ(gl_version("4.6.0 Compatibility Profile Context"), (GlVersion{4, 6}));
  EXPECT_EQ(gl_version("3.3 (Core Profile) Mesa 22.3"), (GlVersion{3, 3}));
  EXPECT_EQ(gl_version("1.1.0"), (GlVersion{1, 1}));
  EXPECT_EQ(gl_version("OpenGL ES 3.2"), std::nullopt);
  EXPECT_EQ(glsl_version("1.50 NVIDIA via Cg compiler"), (GlVersion{1, 50}));
  EXPECT_EQ(glsl_version("4.60"), (GlVersion{4, 60}));
  EXPECT_EQ(glsl_version("OpenGL ES GLSL ES 3.20"), std::nullopt);
  // 1.50 is above 1.40 and below 3.30, as the shading languages go.
  EXPECT_LT(*glsl_version("1.40"), *glsl_version("1.50"));
  EXPECT_LT(*glsl_version("1.50"), *glsl_version("3.30"));
}

TEST(ContextCheck, TellsThePlayerWhatTheDriverOffersAndWhatToDo) {
  EXPECT_EQ(context_shortfall({"1.1.0", "", "GDI Generic", "Microsoft Corporation"}, kSdlContextNeed),
            "The graphics driver offers OpenGL 1.1.0 (renderer \"GDI Generic\", vendor \"Microsoft Corporation\"). "
            "Tarnwick needs OpenGL 3.3, or 3.2 with --opengl, from a graphics driver: install or update the driver "
            "of the graphics card (in a virtual machine, turn on its 3D acceleration).");
  EXPECT_EQ(context_shortfall({"2.1 Mesa 22.3.6", "1.20", "llvmpipe (LLVM 15.0.6, 256 bits)", ""},
                              kNativeContextNeed),
            "The graphics driver offers OpenGL 2.1 Mesa 22.3.6 with GLSL 1.20 (renderer \"llvmpipe (LLVM 15.0.6, "
            "256 bits)\"). " + std::string(context_remedy()));
  EXPECT_EQ(context_shortfall({"OpenGL ES 3.2 Mesa", "OpenGL ES GLSL ES 3.20", "", ""}, kNativeContextNeed),
            "The graphics driver offers OpenGL ES 3.2 Mesa with OpenGL ES GLSL ES 3.20. " +
                std::string(context_remedy()));
  EXPECT_EQ(context_shortfall({}, kSdlContextNeed),
            "The graphics driver reports no OpenGL version. " + std::string(context_remedy()));
}

TEST(ContextCheck, ShowsOnlyPrintableDriverTextOfAReadableLength) {
  const std::string reason = context_shortfall({"1.1\x01\xff", "", std::string(300, 'r'), "v\n"}, kSdlContextNeed);
  EXPECT_NE(reason.find("OpenGL 1.1?? (renderer \"" + std::string(100, 'r') + "...\", vendor \"v?\")"),
            std::string::npos)
      << reason;
}

TEST(ContextCheck, KeepsDriverTextUpToItsEdges) {
  struct Edge {
    std::string driver;
    std::string shown;
  };
  const Edge edges[] = {
      {" ", " "},        // 0x20, the first printable character
      {"~", "~"},        // 0x7e, the last
      {"\x1f", "?"},     // just below
      {"\x7f", "?"},     // just above
      {std::string(99, 'r'), std::string(99, 'r')},
      {std::string(100, 'r'), std::string(100, 'r')},
      {std::string(101, 'r'), std::string(100, 'r') + "..."},
      // The cut counts what the driver wrote, not what is shown of it.
      {std::string(99, 'r') + "\x01", std::string(99, 'r') + "?"},
      {std::string(100, 'r') + "\x01", std::string(100, 'r') + "..."},
  };
  for (const Edge& e : edges) {
    const std::string reason = context_shortfall({"1.1.0", "", e.driver, ""}, kSdlContextNeed);
    EXPECT_NE(reason.find("(renderer \"" + e.shown + "\")."), std::string::npos)
        << e.driver.size() << " characters: " << reason;
  }
}

TEST(ContextCheck, ARefusedContextKeepsTheToolkitsWordsAndSaysWhatAPlainOneOffers) {
  EXPECT_EQ(context_refused("Could not create GL context: Success.", {"2.1 Mesa 22.3.6", "1.20", "llvmpipe", ""}),
            "Could not create GL context: Success. The graphics driver offers OpenGL 2.1 Mesa 22.3.6 with GLSL "
            "1.20 (renderer \"llvmpipe\"). " + std::string(context_remedy()));
  EXPECT_EQ(context_refused("GLXBadFBConfig", {}),
            "GLXBadFBConfig. The graphics driver reports no OpenGL version. " + std::string(context_remedy()));
}

TEST(ContextCheck, AMissingFunctionIsNamed) {
  EXPECT_EQ(missing_function({"3.3.0", "3.30", "Stand-in", ""}, "glCreateShader"),
            "The graphics driver offers OpenGL 3.3.0 with GLSL 3.30 (renderer \"Stand-in\"). It has no "
            "glCreateShader, which the game draws with. " + std::string(context_remedy()));
}

}  // namespace
}  // namespace tarnwick::engine
