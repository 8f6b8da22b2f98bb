#pragma once
// Whether the OpenGL context a window back end was handed can draw the game, read from
// the strings the driver reports, and what a player is told when it cannot.
//
// A machine without a graphics driver (Windows' own OpenGL 1.1, a virtual machine
// without 3D, many Remote Desktop sessions) still hands out a context; it must stop
// the game with a reason the player can act on, not later inside the function loader
// or the shader compiler. No GL in here: the back ends read the strings, this decides.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::engine {

struct GlVersion {
  int major = 0;
  int minor = 0;  // GLSL's minor in hundredths, as drivers write it: 1.50 is {1, 50}
  auto operator<=>(const GlVersion&) const = default;
};

// The "major.minor" that opens a desktop GL_VERSION text ("3.3 (Core Profile) Mesa
// 22.3", "4.6.0 NVIDIA 535"); none for OpenGL ES ("OpenGL ES 3.2 ...") or anything else.
std::optional<GlVersion> gl_version(std::string_view text);

// The same for GL_SHADING_LANGUAGE_VERSION ("1.50 NVIDIA via Cg compiler", "3.30");
// none for GLSL ES or anything else.
std::optional<GlVersion> glsl_version(std::string_view text);

// What glGetString gave for the context; empty where it gave nothing.
struct ContextStrings {
  std::string version, shading_language, renderer, vendor;
};

struct ContextNeed {
  GlVersion gl;
  GlVersion glsl;
};

// The SDL2 back end asks for a 3.3 core context; the native one takes the toolkit's
// default context and needs 3.2 for the shaders' GLSL 1.50.
inline constexpr ContextNeed kSdlContextNeed{{3, 3}, {1, 50}};
inline constexpr ContextNeed kNativeContextNeed{{3, 2}, {1, 50}};

// Empty when the context offers what `need` asks for; otherwise why not, as the player
// reads it after the back end's own set-up failure text and ": ":
//   The graphics driver offers OpenGL 1.1.0 (renderer "GDI Generic", vendor
//   "Microsoft Corporation"). Tarnwick needs OpenGL 3.3, or 3.2 with --opengl, ...
std::string context_shortfall(const ContextStrings& found, const ContextNeed& need);

// The stop when the driver could not even make the context the back end asked for:
// the toolkit's own error, then what a plain context of the same driver offers.
std::string context_refused(std::string_view toolkit_error, const ContextStrings& plain);

// The stop when a function the game draws with is missing from a context that
// claimed a version which has it.
std::string missing_function(const ContextStrings& found, std::string_view function);

// What the game needs and what a player can do about it: the last sentence of
// every stop above, and of a toolkit that found no OpenGL to make a context from.
std::string_view context_remedy();

}  // namespace tarnwick::engine
