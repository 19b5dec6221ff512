#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

namespace kx {

// The framework's string and number helpers. Static functions only.
class Tools {
public:
    Tools() = delete;

    // One number of that type read from the front of the text with a string
    // stream ("12ab" gives 12); 0 when none can be read.
    static int toInt(const std::string& text);
    static unsigned int toUInt(const std::string& text);
    static unsigned long long toUInt64(const std::string& text);
    static float toFloat(const std::string& text);

    // The value written by a string stream in its default format.
    template <typename T>
    static std::string toString(T value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // Splits at every character of `separators`. Empty pieces are kept and the
    // rest after the last separator is always the last piece, so "" gives one
    // empty piece and "a,,b," gives "a", "", "b", "".
    static std::vector<std::string> split(const std::string& text, const std::string& separators);
    // The same, appending to `out`.
    static void split(const std::string& text, const std::string& separators, std::vector<std::string>& out);
    static void split(std::string& text, const std::string& separators, std::vector<std::string>& out);

    // Gets the capture and, when it was saved, the file's full path (empty
    // when not saved).
    using ScreenShotCallback = std::function<void(engine::RenderTexture*, const std::string&)>;
    // Captures into a new render texture of the window's size in pixels (the
    // view's frame, so design points land where they do on screen) in
    // `format`, with a depth-stencil buffer as the window has (without one a
    // clipping node would not clip in the picture); see the other form. Null when no render texture can be
    // made.
    static engine::RenderTexture* screenShot(bool save, const ScreenShotCallback& callback,
                                             engine::Node* node = nullptr,
                                             engine::PixelFormat format = engine::PixelFormat::RGBA8888);
    // Draws `node` (the running scene when null) into the render texture,
    // cleared to transparent black first, and returns it. The drawing happens
    // with the next frame's render, like every render-texture capture. With
    // `save` the capture is written as "ScreenShot_0001.png", 0002, ... (one
    // number per saving call in the process) into the writable path, and the
    // callback comes with the full path in the frame after the file was
    // written; without `save` the callback comes at once with an empty path.
    static engine::RenderTexture* screenShot(engine::RenderTexture* texture, bool save,
                                             const ScreenShotCallback& callback,
                                             engine::Node* node = nullptr);
};

}  // namespace kx
