/*
 * Converts text to numbers, splits strings and captures a node or the running scene into a render
 * texture. The number functions share one stream-based reader, the split forms end in one loop,
 * and the first capture form only makes the texture before passing it to the second. The one state
 * kept between calls is the counter that numbers saved captures.
 */
#include "qorCore/data/Tools.h"

#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace kx {

namespace {
template <typename T>
T readNumber(const std::string& text) {
    std::istringstream in(text);
    T value{};
    // On overflow the stream fails but stores the type's limit, so the result is reset here: toInt
    // of "99999999999" gives 0, not 2147483647.
    if (!(in >> value)) return T{};
    return value;
}
}  // namespace

int Tools::toInt(const std::string& text) { return readNumber<int>(text); }
unsigned int Tools::toUInt(const std::string& text) { return readNumber<unsigned int>(text); }
unsigned long long Tools::toUInt64(const std::string& text) { return readNumber<unsigned long long>(text); }
float Tools::toFloat(const std::string& text) { return readNumber<float>(text); }

std::vector<std::string> Tools::split(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    split(text, separators, out);
    return out;
}

void Tools::split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (separators.find(text[i]) == std::string::npos) continue;
        out.push_back(text.substr(begin, i - begin));
        begin = i + 1;
    }
    // When the text ends in a separator, begin equals the size, where substr gives an empty piece
    // instead of throwing.
    out.push_back(text.substr(begin));
}

void Tools::split(std::string& text, const std::string& separators, std::vector<std::string>& out) {
    // The cast selects the const overload; without it this function would call itself endlessly.
    split(static_cast<const std::string&>(text), separators, out);
}

engine::RenderTexture* Tools::screenShot(bool save, const ScreenShotCallback& callback, engine::Node* node,
                                         engine::PixelFormat format) {
    engine::Director* director = engine::Director::getInstance();
    engine::Size size = director->getWinSizeInPixels();
    // The pixel size of the window stands in when there is no view.
    if (engine::GLView* view = director->getOpenGLView()) size = view->getFrameSize();
    engine::RenderTexture* texture = engine::RenderTexture::create(
        static_cast<int>(size.width), static_cast<int>(size.height), format, true);
    if (!texture) return nullptr;
    return screenShot(texture, save, callback, node);
}

engine::RenderTexture* Tools::screenShot(engine::RenderTexture* texture, bool save,
                                         const ScreenShotCallback& callback, engine::Node* node) {
    if (!texture) return nullptr;
    texture->beginWithClear(0, 0, 0, 0);
    engine::Node* drawn = node ? node : engine::Director::getInstance()->getRunningScene();
    texture->visitNode(drawn);
    texture->end();
    if (save) {
        static int32_t counter = 0;
        char name[32];
        // The number is used up even if saving fails. Four digits are a minimum, so 10000 gives
        // "ScreenShot_10000.png", and the longest int32 still fits the buffer.
        std::snprintf(name, sizeof(name), "ScreenShot_%04d.png", static_cast<int>(++counter));
        if (!texture->saveToFile(name, true, callback))
            ENGINE_LOGE("tools", "screen shot %s not saved", name);
    } else if (callback) {
        callback(texture, "");
    }
    return texture;
}

}  // namespace kx
