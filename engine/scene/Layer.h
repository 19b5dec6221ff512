#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListener;
class Touch;

// A full-window node, anchor ignored for position (so it scales and turns
// about its centre while its origin sits on its position).
//
// Touches: a layer can take touches itself. setTouchEnabled(true) registers
// one listener on the layer (scene-graph priority, so the layer drawn on top
// goes first) that calls the virtual onTouch* handlers:
//   ONE_BY_ONE   one finger at a time: onTouchBegan claims the touch by
//                returning true (the default does), and only a claimed
//                touch reaches onTouchMoved / onTouchEnded / onTouchCancelled;
//                with setSwallowsTouches(true) (the default) a claimed touch
//                is kept from the listeners below.
//   ALL_AT_ONCE  (the default) every finger of a phase together through
//                onTouchesBegan / Moved / Ended / Cancelled.
// Changing the mode or the swallow flag while enabled re-registers the
// listener. A layer whose listeners were removed by a cleanup registers
// again when it enters the stage with touches still enabled.
class Layer : public Node {
public:
    enum class TouchMode { ALL_AT_ONCE, ONE_BY_ONE };

    static Layer* create();
    bool init() override;
    ~Layer() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return _touchMode; }
    virtual void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return _swallowsTouches; }
    // The registered listener, null while touches are off.
    EventListener* getTouchListener() const { return _touchListener.get(); }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);

    void onEnter() override;

protected:
    Layer();
    void registerTouchListener();
    void unregisterTouchListener();

    bool _touchEnabled = false;
    TouchMode _touchMode = TouchMode::ALL_AT_ONCE;
    bool _swallowsTouches = true;
    RefPtr<EventListener> _touchListener;  // registered on the director's dispatcher while enabled
};

// A layer filled with one colour: a quad of the content size in the
// displayed colour and opacity. Colour and opacity cascade from the parent
// like any node's. With a premultiplied blend (source factor ONE, the
// default) the vertex colour is premultiplied, otherwise straight.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor();

    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
