#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class LoadingBar;

// A bar with a ball the player drags along it; the part of the bar left of
// the ball shows the progress picture.
//
// Value: a whole percent from 0 to the maximum percent (100 by default).
// setPercent clamps into that range and reports nothing; only the player's
// touches report PERCENT_CHANGED.
//
// Size: the widget takes the bar picture's size; with nine-slicing on it
// keeps the size it is given and both bars are drawn as nine-slices of that
// size (the progress one as wide as its share).
//
// Touch: a finger that comes down on the bar or on the ball takes the ball:
// SLIDE_BEGAN, then the ball jumps under the finger (PERCENT_CHANGED when
// that changes the percent). While the finger moves the ball follows its x,
// clamped to the bar, whether or not the finger stays on the bar
// (PERCENT_CHANGED on every change). Lifting the finger reports SLIDE_ENDED;
// a cancelled touch SLIDE_CANCELLED, leaving the ball where it was dragged.
// The percent under the finger is the nearest whole percent.
//
// Ball pictures: normal, pressed (while a finger holds the ball) and
// disabled; a missing pressed or disabled picture shows the normal one.
class Slider : public Widget {
public:
    enum class EventType { PERCENT_CHANGED, SLIDE_BEGAN, SLIDE_ENDED, SLIDE_CANCELLED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();
    static Slider* create(const std::string& barTexture, const std::string& normalBallTexture,
                          TextureResType texType = TextureResType::LOCAL);
    bool init() override;
    ~Slider() override;

    // Pictures that do not load are logged; the slider keeps what it had.
    void loadBarTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    // Empty names load nothing.
    void loadBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType texType = TextureResType::LOCAL);
    void loadBallTextureNormal(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void loadBallTexturePressed(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void loadBallTextureDisabled(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);

    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // At least 1 (smaller values are logged and give 1); the percent is
    // clamped again.
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsBarRenderer(const Rect& capInsets);
    void setCapInsetProgressBarRenderer(const Rect& capInsets);

    // Replaces the callback; an empty one stops reporting.
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // --- parts, for tests and owners --------------------------------------
    LoadingBar* getBarRenderer() const { return _barRenderer; }
    LoadingBar* getProgressBarRenderer() const { return _progressBarRenderer; }
    // Holds the three ball pictures; sits on the bar at the percent.
    Node* getSlidBallRenderer() const { return _ballRenderer; }
    Sprite* getBallNormalRenderer() const { return _ballNormal; }
    Sprite* getBallPressedRenderer() const { return _ballPressed; }
    Sprite* getBallDisabledRenderer() const { return _ballDisabled; }

    // The bar's rectangle and the ball's.
    bool hitTest(const Vec2& worldPoint) const override;
    // The percent a design point's x stands for.
    int percentAtPoint(const Vec2& worldPoint) const;

protected:
    Slider();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void loadBall(Sprite* sprite, const std::string& fileName, TextureResType texType, std::string* stored,
                  bool* loaded);
    void showBall();
    void layout();
    void slideTo(const Vec2& worldPoint);
    void fire(EventType type);

    int _percent = 0;  // 0.._maxPercent
    int _maxPercent = 100;
    bool _scale9Enabled = false;
    std::string _barFile, _progressFile, _ballNormalFile, _ballPressedFile, _ballDisabledFile;
    TextureResType _barType = TextureResType::LOCAL, _progressType = TextureResType::LOCAL;
    TextureResType _ballType = TextureResType::LOCAL;
    bool _ballPressedLoaded = false, _ballDisabledLoaded = false, _ballNormalLoaded = false;

    LoadingBar* _barRenderer = nullptr;          // child, always at 100 percent
    LoadingBar* _progressBarRenderer = nullptr;  // child, at the slider's share
    Node* _ballRenderer = nullptr;               // child
    Sprite* _ballNormal = nullptr;               // child of _ballRenderer
    Sprite* _ballPressed = nullptr;              // child of _ballRenderer
    Sprite* _ballDisabled = nullptr;             // child of _ballRenderer
    EventCallback _eventCallback;
};

}  // namespace ui
}  // namespace engine
