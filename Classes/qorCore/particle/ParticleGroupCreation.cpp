// Building the node tree of a group record: group, layers, emitters, and the
// child systems each top-level emitter drives.

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleEditorData.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/particle/ParticleLayer.h"
#include "qorCore/particle/ParticleSystemQuadExtend.h"

namespace kx {

namespace {
// The one shared manager holds the motion paths by name, so group, layers and emitters all look
// theirs up in the same place.
ExtendParticleDataManager* manager() { return SingletonT<ExtendParticleDataManager>::getInstance(); }

// Depth-first walk below a record. With topLevel false, createParticleEmitter builds no node: it
// notes the child's path and calls back here for that child's own children, so the whole subtree
// ends up in one map.
void collect(const ParticleEmitterEditorData& record, std::map<std::string, int>& collected) {
    for (const auto& child : record.children) child.second.createParticleEmitter(collected, nullptr, false);
}

// Common to both createParticleGroup forms. Layers are built after the group exists because each
// layer and emitter takes the group as its event target.
ParticleGroup* buildGroup(const ParticleGroupEditorData& record, const engine::Vec2& position,
                          bool finishedOnly) {
    ParticleGroup* group = ParticleGroup::create(record.name);
    if (!group) return nullptr;
    group->setPosition(position);
    group->setLocalZOrder(record.zOrder);
    group->setEventTarget(group);
    // Has to be set before runPathToNode, which draws the path's random start around this point.
    // For a path name the manager doesn't know, that call returns at once and the group stays at
    // the given position.
    group->setStartPosition(engine::Vec3(position.x, position.y, 0));
    manager()->runPathToNode(record.pathName, group);
    for (const auto& entry : record.layers)
        group->addParticleLayer(entry.second.createParticleLayer(record.name, group), finishedOnly);
    return group;
}
}  // namespace

ParticleGroup* ParticleGroupEditorData::createParticleGroup() const {
    return buildGroup(*this, engine::Vec2(x, y), false);
}

// The caller's position replaces the record's x and y, and the layers are entered with
// finishedOnly set.
ParticleGroup* ParticleGroupEditorData::createParticleGroup(const engine::Vec2& position) const {
    return buildGroup(*this, position, true);
}

ParticleLayer* ParticleLayerEditorData::createParticleLayer(const std::string& groupName,
                                                            ParticleGroup* group) const {
    ParticleLayer* layer = ParticleLayer::create(name, groupName);
    if (!layer) return nullptr;
    layer->setPosition(engine::Vec2(x, y));
    layer->setLocalZOrder(zOrder);
    layer->setEventTarget(group);
    layer->setStartPosition(engine::Vec3(x, y, 0));
    manager()->runPathToNode(pathName, layer);
    for (const auto& entry : emitters) {
        const ParticleEmitterEditorData& record = entry.second;
        std::map<std::string, int> descendants;
        ParticleSystemQuadExtend* emitter = record.createParticleEmitter(descendants, group, true);
        if (!emitter) continue;
        // The map is sorted by path, and a path sorts before any longer path that begins with it,
        // so a parent system is added before its children. The cut also skips the separator: below
        // "g\l\e" (5 characters) the descendant "g\l\e\c" is cut at 6 and leaves "c".
        for (const auto& descendant : descendants) {
            // The parts below the emitter's own path.
            std::vector<std::string> parts =
                splitParticlePath(descendant.first.substr(record.path.size() + 1));
            emitter->addParticleSystem(parts, 0);
        }
        layer->addBuiltParticleSystem(emitter, record.zOrder);
    }
    return layer;
}

// Only a top-level emitter becomes a node here. A nested one always returns null, which is no
// failure: its result is the entry in `collected`, from which createParticleLayer later adds the
// child system.
ParticleSystemQuadExtend* ParticleEmitterEditorData::createParticleEmitter(
    std::map<std::string, int>& collected, ParticleGroup* group, bool topLevel) const {
    if (!topLevel) {
        // A path that is already in the map keeps its first entry.
        collected.emplace(path, zOrder);
        collect(*this, collected);
        return nullptr;
    }
    ParticleSystemQuadExtend* emitter = ParticleSystemQuadExtend::create();
    if (!emitter) return nullptr;
    emitter->setCascadeOpacityEnabled(true);
    emitter->setEventTarget(group);
    emitter->setPosition(engine::Vec2(x, y));
    emitter->setStartPosition(engine::Vec3(x, y, 0));
    // Only places the emitter at the path's random start: the base options
    // below stop it and start the parameter set's own path.
    manager()->runPathToNode(pathName, emitter);
    emitter->setName(name);
    emitter->setLocalZOrder(zOrder);
    // Without a parameter set the emitter stays empty: it never updates, so
    // its group never ends by itself.
    if (!emitter->initWithExtendParticalDataNamePath(path))
        ENGINE_LOGW("particle", "emitter \"%s\" has no parameter set", path.c_str());
    collect(*this, collected);
    return emitter;
}

}  // namespace kx
