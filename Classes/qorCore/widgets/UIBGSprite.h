#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class Sprite;
}

namespace kx {

// Control type 22: fills its block with a picture whose texture repeats,
// mirrors or clamps beyond its own size, so that a small pattern covers a
// large background; the block-sized window is centred on the picture.
//
// The wrap modes and the border colour are set on the picture's cached
// texture, so every other sprite of that file shares them (the patterns
// serve only here).
//
// Slots: 0 enter action, 1 out action, 2 picture file (blanks around it
// are dropped), 3 horizontal and 4 vertical wrap mode index (0 repeat,
// 1 mirrored repeat, 2 clamp to edge, 3 clamp to border; any other index
// repeats, with a log line), 5 border colour 0xAARRGGBB.
class UIBGSprite : public CreateSimpleT<UIBGSprite, UIBase> {
public:
    static const uint32_t kWrapModes[4];

    UIBGSprite(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);
    ~UIBGSprite() override;

    // Null when the picture does not load.
    engine::Sprite* getSprite() const { return _sprite; }
    const std::string& getPictureFile() const { return _pictureFile; }
    uint32_t getWrapS() const { return _wrapS; }
    uint32_t getWrapT() const { return _wrapT; }
    const engine::Color4B& getBorderColor() const { return _borderColor; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    uint32_t wrapMode(int32_t index) const;

    engine::Color4B _borderColor{0, 0, 0, 0};
    std::string _pictureFile;
    uint32_t _wrapT = kWrapModes[0];
    uint32_t _wrapS = kWrapModes[0];
    engine::Sprite* _sprite = nullptr;  // a child; null when the picture does not load
};

}  // namespace kx
