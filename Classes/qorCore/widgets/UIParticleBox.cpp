/*
 * Builds one particle effect from a control record and guards the later uses of it. The
 * constructor runs initWith, which sets up the element, then looks the name up as a particle group
 * and, failing that, as a file. Either effect becomes a child whose raw pointer is paired with a
 * weak life token. The two getters test that token, and setVisible, reset and the delayed start
 * reach the effect through them.
 */
#include "qorCore/widgets/UIParticleBox.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleGroup.h"

namespace kx {

namespace {
enum Slot : size_t { kSlotEnter = 0, kSlotOut, kSlotDelay, kSlotName, kSlotAutoRemove, kSlotPositionType };

// Value 0 and any value other than 1 and 2 give FREE.
engine::ParticleSystem::PositionType positionType(int32_t value) {
    switch (value) {
        case 1:
            return engine::ParticleSystem::PositionType::RELATIVE;
        case 2:
            return engine::ParticleSystem::PositionType::GROUPED;
        default:
            return engine::ParticleSystem::PositionType::FREE;
    }
}
}  // namespace

UIParticleBox::UIParticleBox(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    initWith(formName, elementName, record, false);
}

UIParticleBox::~UIParticleBox() = default;

void UIParticleBox::initWith(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record, bool) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    setAnchorType(kAnchorCenter);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    const float delay = readFloatSlot(record, kSlotDelay);
    const std::string& name = readStringSlot(record, kSlotName);

    ExtendParticleDataManager* particles = SingletonT<ExtendParticleDataManager>::getInstance();
    // Group data wins over a file of the same name. When the data exists but no group comes back,
    // the file branch is not tried and the box stays empty.
    if (!name.empty() && particles->getParticleGroupEditorData(name)) {
        _group = particles->createParticleGroupByName(name);
        if (_group) {
            _groupAlive = _group->lifeToken();
            _group->setPosition(engine::Vec2());
            addChild(_group);
            if (delay > 0) {
                // A delayed group is hidden at once; the callback shows it and restarts it, so
                // whatever it played while hidden does not count.
                _group->setVisible(false);
                runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                   engine::CallFunc::create([this] {
                                                       // The effect may have gone during the delay, so the
                                                       // callback asks the getter instead of using the raw
                                                       // pointer.
                                                       if (ParticleGroup* group = getParticleGroup()) {
                                                           group->setVisible(true);
                                                           group->reset();
                                                       }
                                                   })));
            }
        }
    } else if (!name.empty() && engine::FileUtils::getInstance()->isFileExist(name)) {
        _system = engine::ParticleSystem::create(name);
        if (_system) {
            _systemAlive = _system->lifeToken();
            _system->setPositionType(positionType(readIntSlot(record, kSlotPositionType)));
            _system->setPosition(engine::Vec2());
            addChild(_system);
            if (delay > 0) {
                _system->pauseEmissions();
                runAction(engine::Sequence::create(
                    engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                        if (engine::ParticleSystem* system = getParticleSystem()) {
                            system->resumeEmissions();
                            system->resetSystem();
                        }
                    })));
            }
            // Read in this branch alone, so isAutoRemove stays false for a group, whatever slot 4
            // holds.
            _autoRemove = readIntSlot(record, kSlotAutoRemove) != 0;
            _system->setAutoRemoveOnFinish(_autoRemove);
        }
    }
    initHiddenFromBlock();
}

// A token that was never assigned counts as expired too, so the same test answers for a box that
// made no group.
ParticleGroup* UIParticleBox::getParticleGroup() const { return _groupAlive.expired() ? nullptr : _group; }

engine::ParticleSystem* UIParticleBox::getParticleSystem() const {
    return _systemAlive.expired() ? nullptr : _system;
}

void UIParticleBox::setVisible(bool visible) {
    UIBase::setVisible(visible);
    if (!visible) return;
    if (ParticleGroup* group = getParticleGroup()) group->reset();
}

void UIParticleBox::reset() {
    engine::ParticleSystem* system = getParticleSystem();
    if (system && !_autoRemove) system->resetSystem();
}

}  // namespace kx
