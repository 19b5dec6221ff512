/*
 * Draws the running scene again into an off-screen texture and has that texture written to a file.
 * The order matters: the capture and the save are set up first, renderer.render() then carries
 * them out, and only after that can the file be looked for on disk. A step that cannot go on
 * returns false through one helper that also records the reason.
 */
#include "engine/testing/Screenshot.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

bool saveScreenshot(const std::string& path, Renderer& renderer, std::string* why) {
    // `why` may be null; the caller then gets just the false.
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    RenderBackend* backend = RenderBackend::get();
    if (backend->kind() != RenderBackend::Kind::GL)
        return fail(std::string("the ") + backend->name() + " render backend draws no pixels");
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    Scene* scene = director->getRunningScene();
    if (!view || !scene) return fail("nothing is on screen");
    const Size& size = view->getFrameSize();
    RenderTexture* capture = RenderTexture::create(
        static_cast<int>(size.width), static_cast<int>(size.height), PixelFormat::RGBA8888, true);
    if (!capture) return fail("no render texture of the window size");
    const Color4F& clear = renderer.getClearColor();
    capture->beginWithClear(clear.r, clear.g, clear.b, clear.a, 1, 0);
    capture->visitNode(scene);
    capture->end();
    if (!capture->saveToFile(path, true)) return fail("the file name is refused");
    renderer.render();
    FileUtils* files = FileUtils::getInstance();
    // Resolves a relative path by the rule saveToFile follows, so the check looks where the file
    // was put.
    std::string full = FileUtils::isAbsolutePath(path) ? path : files->getWritablePath() + path;
    if (!files->isFileExist(full)) return fail("the file could not be written");
    return true;
}

}  // namespace engine::testing
