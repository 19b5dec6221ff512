#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"
#include "qorCore/animation/AnimationID.h"
#include "qorCore/animation/BaseAniPlayer.h"
#include "qorCore/base/CreateT.h"

namespace kx {

// The node widgets and forms show an editor animation with. Its one child is
// the player the animation's files call for (BaseAniPlayer's factory): a clip
// player when "ANIMATION/<stem>.actor" exists, else a skeletal player when
// "ANIMATION/<stem>.sp" does. It keeps its node while the animation changes.
//
// Without a player (neither file, or a reset to such an id) every forwarding
// call does nothing, and getters answer 0, white or null.
class AniPlayer : public CreateSimpleT<AniPlayer, engine::Node> {
public:
    AniPlayer() = default;
    ~AniPlayer() override;

    // Null for a null player; else a node keeping the player as its child,
    // cascading colour and opacity to it.
    static AniPlayer* create(BaseAniPlayer* player);
    static AniPlayer* create(const AnimationID& id);
    static AniPlayer* create(int classId, int action, int sequence, bool selfUpdate, AniPlayState state,
                             AniPlayType type);
    static AniPlayer* create(std::string stem, int action, int sequence, bool selfUpdate, AniPlayState state,
                             AniPlayType type);

    // A facade on a clone of the player, with this node's scale and rotation;
    // null without a player.
    AniPlayer* clone(bool withState) const;

    // Same kind of player: the player switches itself. Other kind: the old
    // player is hidden at once and leaves at the start of the next frame
    // (the queued removal keeps it alive until then), and a new one is made;
    // no player yet: one is made. An id with no files leaves no player.
    void resetAnimation(const AnimationID& id);
    // Clip player: its image-name hook. Skeletal player: the skin `name`
    // (nothing for an empty name).
    void setCheckI18nFunc(I18nImageFunc func, const std::string& name);

    BaseAniPlayer* getPlayer() const { return _player; }

    virtual int getPlayerType() const;
    virtual void setPlayOverFunction(AniPlayOverFunc func);
    virtual void setEventNameListener(AniEventNameFunc listener);
    virtual void setCustomBlendFunc(const engine::BlendFunc& blend);
    void update(float dt) override;
    // The player's colour; white without one.
    engine::Color3B getColor() const;
    void setColor(const engine::Color3B& color) override;

private:
    void adopt(BaseAniPlayer* player);

    BaseAniPlayer* _player = nullptr;  // the child; null when there is none
};

}  // namespace kx
