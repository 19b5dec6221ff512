#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// OpenGL ES 2 on EGL with Mesa's surfaceless platform: a context without any
// surface, and an offscreen framebuffer of the window's size standing in for
// the window. Null (with the reason in `why`) when no EGL display or context
// can be had.
std::unique_ptr<RenderBackend> createGLBackend(std::string* why);

}  // namespace engine
