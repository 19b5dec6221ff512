#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/LoadingBar.h"

namespace kx {

// The engine's loading bar growing in one of four directions. The bar shows
// the first share of its picture along its length (the width for
// directions 0 and 1, the height for 2 and 3): without nine-slicing by
// cutting the picture's texture rectangle, with nine-slicing by the
// nine-slice's length. Directions that grow from the right or the bottom
// flip the plain picture, so the revealed part is always the one that
// would show at 100 percent.
//
// | direction | grows         | anchor, start point | flip (plain) |
// | 0         | left to right | (0, 0.5) at (0, h/2) | none         |
// | 1         | right to left | (1, 0.5) at (L, h/2) | horizontal   |
// | 2         | top to bottom | (0.5, 1) at (w/2, L) | none         |
// | 3         | bottom to top | (0.5, 0) at (w/2, 0) | vertical     |
//
// Opacity is the picture's own (255 without a picture); the node's colour
// cascades to the picture.
class LoadingBarExtend : public engine::ui::LoadingBar {
public:
    enum Direction : int32_t { kLeftToRight = 0, kRightToLeft = 1, kTopToBottom = 2, kBottomToTop = 3 };

    static LoadingBarExtend* create();
    static LoadingBarExtend* create(const std::string& textureName, float percentage = 0);
    static LoadingBarExtend* create(const std::string& textureName, engine::ui::TextureResType texType,
                                    float percentage = 0);
    ~LoadingBarExtend() override;
    bool init() override;

    using engine::ui::LoadingBar::loadTexture;

    // A direction outside 0-3 is taken as 0 (logged).
    void setDirection(int32_t direction);
    int32_t getDirection() const { return _direction; }

    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const;

    // Flips the plain picture for the direction (none with nine-slicing).
    void handleSpriteFlip();

protected:
    LoadingBarExtend() = default;

    void setupTexture() override;
    void barRendererScaleChangedWithSize() override;
    void updateProgressBar() override;
    void setScale9Scale() override;
    void layoutForDirection() override;
    engine::ui::Widget* createCloneInstance() override;
    void copySpecialProperties(engine::ui::Widget* model) override;

private:
    bool vertical() const { return _direction == kTopToBottom || _direction == kBottomToTop; }

    int32_t _direction = kLeftToRight;
};

}  // namespace kx
