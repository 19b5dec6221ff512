#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class ParticleSystem;
}

namespace kx {

class ParticleGroup;

// Control type 17: one particle effect at the centre of its block. A name
// of a particle group of the editor data makes that group; otherwise the
// name is an engine particle file, played by the engine's particle system.
// The effect can be held back for a delay; a finished engine effect can
// remove itself.
//
// Both effects are children the box does not own: a group that ended
// removes itself, an engine system with auto remove does too. The box
// holds them weakly, so showing, resetting and the delayed start do
// nothing once the effect is gone, and the box is then empty.
//
// Slots: 0 enter action, 1 out action, 2 start delay in seconds (0 or less:
// at once), 3 group name or particle file, 4 auto remove when not 0 and
// 5 position type (0 free, 1 relative, 2 grouped) of an engine file.
class UIParticleBox : public CreateSimpleT<UIParticleBox, UIBase> {
public:
    UIParticleBox(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    ~UIParticleBox() override;

    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record, bool fullConstruction);

    // Shown: a particle group starts again from its beginning.
    void setVisible(bool visible) override;
    // Restarts an engine effect without auto remove; nothing otherwise.
    void reset();

    // Null when the box made none, or once it is gone.
    ParticleGroup* getParticleGroup() const;
    engine::ParticleSystem* getParticleSystem() const;
    bool isAutoRemove() const { return _autoRemove; }

private:
    engine::ParticleSystem* _system = nullptr;  // not owned; valid while _systemAlive holds
    std::weak_ptr<void> _systemAlive;
    ParticleGroup* _group = nullptr;  // not owned; valid while _groupAlive holds
    std::weak_ptr<void> _groupAlive;
    bool _autoRemove = false;
};

}  // namespace kx
