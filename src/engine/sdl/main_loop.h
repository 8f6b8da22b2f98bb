#pragma once
// The default back end: an SDL2 window with an OpenGL 3.3 core context.
#include <memory>

#include <glad/gl.h>

#include "state.h"

namespace tarnwick::engine::sdl {

// Runs the game in a window until it stops or the window is closed, then releases
// everything it made, the game included. Failures while setting up stop the program
// with a message on standard error.
void main_loop(std::unique_ptr<State> state);

// The address of a GL function by name, as glad's loader asks for it.
GLADapiproc gl_function_loader(const char* name);

}  // namespace tarnwick::engine::sdl
