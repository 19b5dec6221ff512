#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/widgets/LoadingBarExtend.h"

namespace engine {
class ProgressTimer;
}

namespace kx {

class AniPlayer;

// Control type 4: a value from 0 to 100 shown as a bar growing in one of
// four directions (LoadingBarExtend) or as a radial sweep (the engine's
// progress timer), with an optional track behind it that follows the value
// a fixed number of frames late, and an optional editor animation.
//
// The percent is stored as given (getPercent reads it back); the bars show
// it clamped to 0..100. The track reaches a new value after exactly its
// track frames count of frames, whatever the frame time; with 0 or fewer
// track frames, and whenever the track is told to jump, it shows the value
// at once.
//
// Slots: 0 anchor type, 1 enter action, 2 out action, 3 bar picture,
// 4 initial percent, 5 bar colour 0xAARRGGBB (alpha: opacity), 6 direction,
// 7 and 8 bar position, 9 track shown when 1, 10 track picture, 11 track
// colour, 12 track frames, 13 decoration behind the bar when 1, 14 radial
// when not 0 (and the bar picture is named), 15 and 16 unused, 17 picture
// source (0 a file, any other value a sprite-frame name).
class UIProgressBar : public CreateT<UIProgressBar, UIBase> {
public:
    UIProgressBar(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    // A linear bar and a linear track of one picture.
    UIProgressBar(const std::string& picture, int32_t trackFrames, float percent,
                  const engine::Color3B& baseColor, const engine::Color3B& trackColor, int32_t direction);
    ~UIProgressBar() override;

    // Makes the linear base bar when there is none, then direction and
    // percent (the track jumping).
    void initWith(const std::string& picture, float percent, const engine::Color3B& color, int32_t direction);
    // The same, placed from the block of those UI data indexes.
    void initWith(int32_t formIndex, int32_t controlIndex, const std::string& picture, float percent,
                  const engine::Color3B& color, int32_t direction);

    // A percent equal to the stored one changes nothing.
    void setPercent(float percent, bool jumpTrack);
    // value x 100 / max; a max of 0 or a result that is not a number keeps
    // the percent (logged).
    void setPercent(float value, float max, bool jumpTrack);
    float getPercent() const { return _percent; }

    // Every bar present takes it (radial: reversed when not 0).
    void setDirection(int32_t direction);
    int32_t getDirection() const { return _direction; }
    // Both linear bars.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const engine::Rect& insets);
    // Linear bars turn nine-slice and take the size; radial ones are scaled
    // so that their picture's size matches it.
    void resetBarSize(const engine::Size& size);
    void setBaseLoadingBarTexture(const std::string& file);
    void setTrackLoadingBarTexture(const std::string& file);

    // The linear or the radial bar, by the widget's kind; null when absent.
    engine::Node* getBaseBar() const;
    engine::Node* getTrackBar() const;
    LoadingBarExtend* getBaseLoadingBar() const { return _baseBar; }
    LoadingBarExtend* getTrackLoadingBar() const { return _trackBar; }
    engine::ProgressTimer* getRadialBase() const { return _radialBase; }
    engine::ProgressTimer* getRadialTrack() const { return _radialTrack; }
    AniPlayer* getDecoration() const { return _decoration; }
    bool isRadial() const { return _radial; }
    int32_t getTrackFrames() const { return _trackFrames; }
    int32_t getFramesLeft() const { return _framesLeft; }

    void update(float dt) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void initDecoration();
    void showTrack(float percent);
    float trackPercent() const;
    bool hasTrack() const { return _trackBar || _radialTrack; }

    bool _scale9 = false;
    LoadingBarExtend* _baseBar = nullptr;           // a child; null for a radial bar
    LoadingBarExtend* _trackBar = nullptr;          // a child behind the bar; null without track
    engine::ProgressTimer* _radialBase = nullptr;   // a child; null unless radial with a picture
    engine::ProgressTimer* _radialTrack = nullptr;  // a child behind; null without radial track
    float _percent = 0;                             // as set, unclamped
    float _trackFrom = 0;                           // where the running catch-up started
    int32_t _direction = 0;
    int32_t _trackFrames = 0;
    int32_t _framesLeft = 0;  // frames of the catch-up still to go
    engine::Color3B _baseColor, _trackColor;
    bool _radial = false;
    AniPlayer* _decoration = nullptr;  // a child; null without animation
};

}  // namespace kx
