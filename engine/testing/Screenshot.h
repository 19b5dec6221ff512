#pragma once

#include <string>

namespace engine {
class Renderer;
}

namespace engine::testing {

// Saves what the screen shows as a PNG at `path` (a relative path lands in
// the writable directory, as RenderTexture::saveToFile has it): the running
// scene drawn with the renderer's clear colour into a render texture of the
// window's pixel size. The texture has a depth-stencil buffer, as the window
// has, so clipping nodes clip in the picture as they do on screen. The
// capture is drawn and written right here, between frames, by one render()
// of `renderer` (the one the director draws with). False with the reason in
// `why` when nothing was written: no GL backend, no view or running scene,
// no render texture of that size, or the file could not be written.
bool saveScreenshot(const std::string& path, Renderer& renderer, std::string* why);

}  // namespace engine::testing
