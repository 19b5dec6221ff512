/*
 * Draws nodes into an offscreen target by queueing commands on the director's renderer. The begin
 * variants fill in a RenderTargetClear and go through beginWith(), which opens the pass, pushes a
 * projection and remembers the renderer for visitNode() and end(). The _drawing flag guards the
 * order: a second begin, or a visit or end without one, is logged and ignored. Pixels exist only
 * once the renderer has run the commands, so saveToFile() queues its reading behind them, while
 * newImage() reads at once.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

const char* const kTag = "render-texture";

bool endsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // The cast keeps std::tolower defined for bytes above 127. Lower-casing lets "SHOT.PNG" pass
    // as well.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, bool depthStencil) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height, format, depthStencil)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat format, bool depthStencil) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        ENGINE_LOGE(kTag, "no render texture of %dx%d", width, height);
        return false;
    }
    if (format != PixelFormat::RGBA8888 && format != PixelFormat::RGBA4444 && format != PixelFormat::RGB888 &&
        format != PixelFormat::RGB565) {
        ENGINE_LOGE(kTag,
                    "no render texture in %s: only RGBA8888, RGBA4444, RGB888 and RGB565 can be drawn into",
                    pixelFormatName(format));
        return false;
    }
    RenderTarget* target = RenderTarget::create(width, height, format, depthStencil);
    if (!target) {
        ENGINE_LOGE(kTag, "no render texture of %dx%d %s", width, height, pixelFormatName(format));
        return false;
    }
    target->retain();
    if (_target) _target->release();
    _target = target;
    _width = width;
    _height = height;
    _format = format;
    _depthStencil = depthStencil;
    Sprite* sprite = Sprite::createWithTexture(target->getTexture());
    // The new target is already stored here; after a failure the destructor releases it when
    // create() deletes the object.
    if (!sprite) return false;
    sprite->setFlippedY(true);
    setSprite(sprite);
    return true;
}

RenderTexture::~RenderTexture() {
    if (_drawing) ENGINE_LOGW(kTag, "a render texture went away between begin and end");
    if (_sprite) _sprite->release();
    if (_target) _target->release();
}

void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
}

Renderer* RenderTexture::renderer() {
    Renderer* r = Director::getInstance()->getRenderer();
    if (!r) {
        // One flag serves all render textures, so the warning appears once per run, not once per
        // object.
        static bool warned = false;
        if (!warned) ENGINE_LOGW(kTag, "no renderer on the director: render textures draw nothing");
        warned = true;
    }
    return r;
}

// Design points to the texture's pixels at the screen's scale: the same
// mapping the window's viewport gives them.
Mat4 RenderTexture::captureProjection() const {
    float w = static_cast<float>(_width), h = static_cast<float>(_height);
    Size design = Director::getInstance()->getWinSize();
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || design.width <= 0 || design.height <= 0 || view->getViewPortRect().size.width <= 0 ||
        view->getViewPortRect().size.height <= 0)
        return Mat4::orthographic(0, w, 0, h, -1024, 1024);
    const Rect& vp = view->getViewPortRect();
    // Design points per viewport pixel; the bounds below are the texture's edges in design points.
    // With a design 480 wide, a viewport 960 wide at x 100 and a texture 1160 wide, sx is 0.5 and
    // the range is -50 to 530, so design x 0 lands on pixel 100 and 480 on pixel 1060, as in the
    // window.
    float sx = design.width / vp.size.width, sy = design.height / vp.size.height;
    return Mat4::orthographic(-vp.origin.x * sx, (w - vp.origin.x) * sx, -vp.origin.y * sy,
                              (h - vp.origin.y) * sy, -1024, 1024);
}

void RenderTexture::beginWith(const RenderTargetClear& clear) {
    if (_drawing) {
        ENGINE_LOGE(kTag, "begin while already drawing into this render texture; ignored");
        return;
    }
    Renderer* r = renderer();
    if (!r || !_target) return;
    _drawing = true;
    // Remembered so that end() closes the pass on the renderer it was opened on, even if the
    // director has got another one since. The target goes first and the projection second; end()
    // undoes them in reverse.
    _drawingOn = r;
    r->addRenderTargetBegin(_globalZOrder, _target, clear);
    r->pushViewProjection(captureProjection());
}

void RenderTexture::begin() {
    RenderTargetClear c;
    c.color = false;
    beginWith(c);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    RenderTargetClear c;
    c.color = true;
    c.colorValue = Color4F(r, g, b, a);
    beginWith(c);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    RenderTargetClear c;
    c.colorValue = Color4F(r, g, b, a);
    // Without a depth-stencil buffer the depth request is dropped silently and the rest of the
    // clear goes on.
    c.depth = _depthStencil;
    c.depthValue = depthValue;
    beginWith(c);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    RenderTargetClear c;
    c.colorValue = Color4F(r, g, b, a);
    c.depth = _depthStencil;
    c.depthValue = depthValue;
    c.stencil = _depthStencil;
    c.stencilValue = stencilValue;
    beginWith(c);
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!_drawing) {
        ENGINE_LOGE(kTag, "visitNode outside begin/end; the node is not drawn into the texture");
        return;
    }
    // The identity matrix takes the place of a parent's transform, so offsets from the node's real
    // parents do not apply.
    node->visit(_drawingOn, Mat4(), kVisitTransformDirty);
}

void RenderTexture::end() {
    if (!_drawing) {
        ENGINE_LOGE(kTag, "end without begin; ignored");
        return;
    }
    _drawingOn->popViewProjection();
    _drawingOn->addRenderTargetEnd();
    _drawing = false;
    _drawingOn = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    if (_drawing) end();
}

void RenderTexture::clearDepth(float depthValue) {
    RenderTargetClear c;
    // The picture is kept. On a texture without a depth-stencil buffer this opens and closes a
    // pass that clears nothing.
    c.color = false;
    c.depth = _depthStencil;
    c.depthValue = depthValue;
    beginWith(c);
    if (_drawing) end();
}

void RenderTexture::clearStencil(int stencilValue) {
    RenderTargetClear c;
    c.color = false;
    c.stencil = _depthStencil;
    c.stencilValue = stencilValue;
    beginWith(c);
    if (_drawing) end();
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    if (!endsWithPng(fileName)) {
        ENGINE_LOGE(kTag, "cannot save \"%s\": only PNG files are written", fileName.c_str());
        return false;
    }
    Renderer* r = renderer();
    if (!r || !_target) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string path =
        FileUtils::isAbsolutePath(fileName) ? fileName : files->getWritablePath() + fileName;
    // The command holds a copy of this reference, and so does the function that runs the callback,
    // so the texture stays alive until both are done, even if its owner lets go right after the
    // call.
    RefPtr<RenderTexture> self(this);
    // Runs where the commands before it have drawn; a custom command that
    // does not need GL, so that the null backend can say what it skipped.
    r->addCustomCommand(
        _globalZOrder,
        [self, path, isRGBA, callback](const CustomDrawContext& ctx) {
            if (RenderBackend::get()->kind() != RenderBackend::Kind::GL) {
                ENGINE_LOGW(kTag, "the %s backend draws no pixels: \"%s\" not written",
                            RenderBackend::get()->name(), path.c_str());
                return;
            }
            Image* image = ctx.renderer->newImage(self->_target);
            // The flag is inverted because Image::saveToFile() is told whether to drop alpha, not
            // whether to keep it.
            if (!image || !image->saveToFile(path, !isRGBA)) {
                ENGINE_LOGE(kTag, "\"%s\" could not be written", path.c_str());
                return;
            }
            if (!callback) return;
            // Handed to the scheduler so that the callback does not run in the middle of the
            // renderer's command list.
            Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [self, path, callback]() { callback(self.get(), path); });
        },
        Mat4(), false);
    // True means only that the request is queued; a later failure shows up in the log and as a
    // callback that does not come.
    return true;
}

Image* RenderTexture::newImage(bool flipImage) {
    Renderer* r = renderer();
    if (!r || !_target) return nullptr;
    // Nothing is queued here, so a begin/end pair that has not been rendered yet is missing from
    // the image.
    Image* image = r->newImage(_target);
    // The renderer's image has its top row first, so false is the case that needs a flip; it gives
    // the bottom row first, the order of the texture itself.
    if (image && !flipImage) image->flipVertically();
    return image;
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // The sprite is held by pointer and not added as a child, so it appears only through this
    // visit. After setSprite(nullptr) nothing is shown, but drawing into the texture still works.
    if (_sprite) _sprite->visit(renderer, transform, flags);
}

}  // namespace engine
