#pragma once
// The native back end: a GLFW window with the toolkit's default OpenGL context and
// vertical sync. Its full screen follows the monitor the window is on.
#include <memory>

#include "state.h"

namespace tarnwick::engine::opengl {

// Runs the game in a window until it stops or the window is closed, then releases
// everything it made, the game included. Failures while setting up stop the program
// with a message on standard error.
void main_loop(std::unique_ptr<State> state);

}  // namespace tarnwick::engine::opengl
