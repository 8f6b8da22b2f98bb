#include "engine/gl_context.h"

#include <cctype>

namespace tarnwick::engine {
namespace {

constexpr std::string_view kRemedy =
    "Tarnwick needs OpenGL 3.3, or 3.2 with --opengl, from a graphics driver: install or update the driver of "
    "the graphics card (in a virtual machine, turn on its 3D acceleration).";

// Driver texts are shown as they came, but only as printable ASCII and not at any length:
// a broken driver must not fill a message box.
std::string shown(std::string_view text) {
  constexpr size_t kLongest = 100;
  std::string out;
  for (const char c : text.substr(0, kLongest)) out += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > kLongest) out += "...";
  return out;
}

// A decimal number of at most four digits at the front of `text`, which moves past it.
std::optional<int> number(std::string_view& text, size_t* digits = nullptr) {
  size_t n = 0;
  int value = 0;
  while (n < text.size() && n < 4 && std::isdigit(static_cast<unsigned char>(text[n])) != 0) {
    value = value * 10 + (text[n] - '0');
    ++n;
  }
  if (n == 0) return std::nullopt;
  text.remove_prefix(n);
  if (digits != nullptr) *digits = n;
  return value;
}

// "major.minor" at the very start; what follows must not be another digit of a longer
// number, and may be anything else (".release", a blank and the vendor's words).
std::optional<GlVersion> leading_version(std::string_view text, bool glsl) {
  const auto major = number(text);
  if (!major || text.empty() || text.front() != '.') return std::nullopt;
  text.remove_prefix(1);
  size_t digits = 0;
  auto minor = number(text, &digits);
  if (!minor || (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) != 0)) return std::nullopt;
  // GLSL writes its minor in two digits; a driver that writes "1.5" means 1.50.
  if (glsl && digits == 1) *minor *= 10;
  return GlVersion{*major, *minor};
}

std::string found_text(const ContextStrings& found) {
  std::string text;
  if (found.version.empty()) {
    text = "The graphics driver reports no OpenGL version";
  } else {
    text = "The graphics driver offers ";
    if (!std::string_view(found.version).starts_with("OpenGL")) text += "OpenGL ";
    text += shown(found.version);
  }
  if (!found.shading_language.empty()) {
    text += found.shading_language.find("GLSL") == std::string::npos ? " with GLSL " : " with ";
    text += shown(found.shading_language);
  }
  if (!found.renderer.empty() || !found.vendor.empty()) {
    text += " (";
    if (!found.renderer.empty()) text += "renderer \"" + shown(found.renderer) + "\"";
    if (!found.renderer.empty() && !found.vendor.empty()) text += ", ";
    if (!found.vendor.empty()) text += "vendor \"" + shown(found.vendor) + "\"";
    text += ")";
  }
  return text + ".";
}

}  // namespace

std::optional<GlVersion> gl_version(std::string_view text) { return leading_version(text, false); }

std::optional<GlVersion> glsl_version(std::string_view text) { return leading_version(text, true); }

std::string context_shortfall(const ContextStrings& found, const ContextNeed& need) {
  const auto gl = gl_version(found.version);
  const auto glsl = glsl_version(found.shading_language);
  if (gl && *gl >= need.gl && glsl && *glsl >= need.glsl) return {};
  return found_text(found) + " " + std::string(kRemedy);
}

std::string context_refused(std::string_view toolkit_error, const ContextStrings& plain) {
  std::string text(toolkit_error);
  if (!text.empty()) text += text.back() == '.' ? " " : ". ";
  return text + found_text(plain) + " " + std::string(kRemedy);
}

std::string missing_function(const ContextStrings& found, std::string_view function) {
  return found_text(found) + " It has no " + shown(function) + ", which the game draws with. " +
         std::string(kRemedy);
}

std::string_view context_remedy() { return kRemedy; }

}  // namespace tarnwick::engine
