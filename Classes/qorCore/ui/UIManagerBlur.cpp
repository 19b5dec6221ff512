// The blurred background behind the pop-up forms.
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/object/GameObjectManager.h"
#include "qorCore/data/Tools.h"
#include "qorCore/ui/SpriteBlur.h"
#include "qorCore/ui/UIManager.h"

namespace kx {

namespace {

constexpr const char* kTag = "UIManager";
constexpr float kBlurRadius = 16.0f;  // texels
constexpr float kBlurSampleNum = 4.0f;
constexpr float kFadeInSeconds = 0.3f;
constexpr float kFadeOutSeconds = 0.2f;

// Puts a sprite over a texture of the window's pixels so that every texel
// lands on the pixel it was captured from. Render textures map design points
// to pixels as the screen does, so the texture spans the window in design
// points: at the centre of its own content size when the design area fills
// the window. The sprite is flipped: the texture holds its picture bottom
// row first.
void coverWindow(engine::Sprite* sprite) {
    sprite->setFlippedY(true);
    engine::Texture2D* texture = sprite->getTexture();
    const engine::Size content = sprite->getContentSize();
    if (!texture || content.width <= 0 || content.height <= 0) return;
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    float perPixelX = 1, perPixelY = 1;  // design points per window pixel
    engine::Vec2 origin;                 // the design area's bottom left in window pixels
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getWinSize();
    if (engine::GLView* view = director->getOpenGLView()) {
        const engine::Rect& viewport = view->getViewPortRect();
        if (viewport.size.width > 0 && viewport.size.height > 0 && design.width > 0 && design.height > 0) {
            perPixelX = design.width / viewport.size.width;
            perPixelY = design.height / viewport.size.height;
            origin = viewport.origin;
        }
    }
    sprite->setScaleX(w * perPixelX / content.width);
    sprite->setScaleY(h * perPixelY / content.height);
    sprite->setPosition((w / 2 - origin.x) * perPixelX, (h / 2 - origin.y) * perPixelY);
}

engine::Sequence* fadeOutAndHide() {
    return engine::Sequence::create(engine::FadeOut::create(kFadeOutSeconds), engine::Hide::create());
}

}  // namespace

bool UIManager::drawBlurredCapture() {
    if (_screenCapture && _blurredCapture) {
        Tools::screenShot(_screenCapture.get(), false, nullptr);
    } else {
        engine::RenderTexture* capture = Tools::screenShot(false, nullptr);
        engine::RenderTexture* blurred =
            capture ? engine::RenderTexture::create(capture->getPixelsWide(), capture->getPixelsHigh())
                    : nullptr;
        if (!blurred) {
            ENGINE_LOGE(kTag, "no blurred background: no render texture of the window's size");
            return false;
        }
        _screenCapture = capture;
        _blurredCapture = blurred;
    }
    // The blur samples the capture, so it is drawn into the second texture:
    // drawing it back into the capture would read and write one texture in
    // one pass.
    engine::Sprite* pass = SpriteBlur::create(_screenCapture->getSprite(), kBlurRadius, kBlurSampleNum);
    if (!pass) {
        ENGINE_LOGE(kTag, "no blur sprite: the background shows the capture unblurred");
        pass = engine::Sprite::createWithTexture(_screenCapture->getRenderTarget()->getTexture());
        if (!pass) return false;
    }
    coverWindow(pass);
    _blurredCapture->beginWithClear(0, 0, 0, 0);
    _blurredCapture->visitNode(pass);
    _blurredCapture->end();
    return true;
}

void UIManager::showBlurEffect(bool show) {
    // The game-object layer is read even when the rest does nothing: the
    // manager is created here if nothing did so before.
    engine::Node* objects = SingletonT<GameObjectManager>::getInstance()->getObjectLayer();
    if (!show) {
        engine::Node* container = _blurContainer.get();
        if (container && container->isVisible()) {
            container->stopAllActions();
            container->runAction(fadeOutAndHide());
        }
        if (objects && !objects->isVisible()) {
            objects->stopAllActions();
            objects->runAction(
                engine::Sequence::create(engine::Show::create(), engine::FadeIn::create(kFadeInSeconds)));
        }
        return;
    }

    engine::Node* layer = _popUpLayer.get();
    if (!layer) {
        ENGINE_LOGW(kTag, "no blurred background without a pop-up layer (initUISystem first)");
        return;
    }
    if (!drawBlurredCapture()) return;
    engine::Node* container = _blurContainer.get();
    if (!container) {
        engine::Sprite* picture =
            engine::Sprite::createWithTexture(_blurredCapture->getRenderTarget()->getTexture());
        coverWindow(picture);
        container = engine::Node::create();
        container->setCascadeOpacityEnabled(true);
        container->addChild(picture);
        layer->addChild(container, -1);
        _blurContainer = HeldNode(container);
    }
    // A reopening within the last close's fade-out: that fade must not hide
    // the new background when it ends.
    container->stopAllActions();
    container->setVisible(true);
    container->setOpacity(0);
    container->runAction(engine::FadeIn::create(kFadeInSeconds));
    if (objects) {
        objects->stopAllActions();
        objects->runAction(fadeOutAndHide());
    }
}

}  // namespace kx
