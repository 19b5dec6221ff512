// Motion paths: the actions that move particle nodes (or any node) along the
// editor's paths, with rotation, scale, skew and events beside each segment.

#include "qorCore/particle/ParticlePathAction.h"

#include <string>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleNode.h"

namespace kx {

namespace {
// value ± spread, uniform, one fresh draw of the engine's random engine.
float spread(float value, float width) { return value + width * (2 * engine::random01() - 1); }
// Drawn in separate statements because C++ leaves the order of function arguments open; this way
// the draws always come as x, y, z. An axis of width 0 keeps its value but still uses up a draw.
engine::Vec3 spread(const engine::Vec3& value, const engine::Vec3& width) {
    const float x = spread(value.x, width.x);
    const float y = spread(value.y, width.y);
    return engine::Vec3(x, y, spread(value.z, width.z));
}
}  // namespace

engine::ActionInterval* createEaseAction(int32_t easeType, engine::ActionInterval* action) {
    // Passing null through lets callers wrap an action without testing it first; they check the
    // result once, and a bad ease type drops the action in the same way.
    if (!action || easeType < 0 || easeType > 30) return nullptr;
    if (easeType == 0) return action;
    // The editor lists each family as in, in-out, out; the engine as in, out, in-out.
    static const int kWithinFamily[3] = {0, 2, 1};
    // The types 1-30 become a family of three and a place in it. Type 5 gives family 1, place 1
    // (in-out), which maps to 2, so curve 3 + 2 = 5; type 6 gives place 2 (out), which maps to 1,
    // so curve 4. Results run from 0 to 29.
    const int family = (easeType - 1) / 3;
    const int curve = family * 3 + kWithinFamily[(easeType - 1) % 3];
    return engine::ActionEase::create(static_cast<engine::EaseType>(curve), action, 0.3f);
}

// Builds one pass along the path as a single action. All random values are drawn now, not while it
// plays, so replaying the result repeats the same motion and a varied one needs another call.
// Returns null when no segment yields a move.
engine::ActionInterval* ExtendParticleDataManager::getPathAction(const std::string& pathName,
                                                                 engine::Node* node) const {
    const PathData& path = getPathData(pathName);
    std::vector<engine::FiniteTimeAction*> segments;
    for (const PathPointData& point : path.points) {
        // A spread wider than the duration gives no time, not a negative one.
        float duration = spread(point.duration, point.durationSpread);
        // Written as a negated test so that NaN also becomes 0.
        if (!(duration > 0)) duration = 0;
        // Stays null for a kind other than 0 or 1. The ease call passes the null on and the whole
        // segment is skipped, its rotation, scale, skew and events included.
        engine::ActionInterval* move = nullptr;
        if (point.kind == 1) {
            const engine::Vec3 end = spread(point.endPoint, point.endSpread);
            const engine::Vec3 c1 = spread(point.control1, point.control1Spread);
            const engine::Vec3 c2 = spread(point.control2, point.control2Spread);
            // The curve is flat: z is drawn for all three points but not used, whereas the
            // straight move below takes z as well.
            move = engine::BezierBy::create(duration, engine::Vec2(c1.x, c1.y), engine::Vec2(c2.x, c2.y),
                                            engine::Vec2(end.x, end.y));
        } else if (point.kind == 0) {
            move = engine::MoveBy::create(duration, spread(point.endPoint, point.endSpread));
        }
        move = createEaseAction(point.moveEaseType, move);
        // A segment without a move adds nothing.
        if (!move) continue;

        const bool beside = !point.events.empty() || point.rotation.isEnabled || point.scale.isEnabled ||
                            point.skew.isEnabled;
        if (!beside) {
            segments.push_back(move);
            continue;
        }
        // Everything beside the move is given the same duration or takes no time, so the spawned
        // group lasts exactly as long as the move and the next segment starts on time.
        std::vector<engine::FiniteTimeAction*> parallel{move};
        if (point.rotation.isEnabled) {
            const engine::Vec3 degrees = spread(point.rotation.value, point.rotation.spread);
            engine::ActionInterval* rotate =
                point.rotation.isRelative
                    ? static_cast<engine::ActionInterval*>(engine::RotateBy::create(duration, degrees))
                    : engine::RotateTo::create(duration, degrees);
            // An ease type out of range leaves out the rotation alone; the move and the other
            // parts still run. Scale and skew are handled alike.
            if (engine::ActionInterval* eased = createEaseAction(point.rotation.easeType, rotate))
                parallel.push_back(eased);
        }
        if (point.scale.isEnabled) {
            const engine::Vec3 factors = spread(point.scale.value, point.scale.spread);
            // A relative factor multiplies the scale the node has when the segment starts, an
            // absolute one is the scale it ends with: from 3, a factor of 2 leads to 6 or to 2.
            engine::ActionInterval* scale =
                point.scale.isRelative ? static_cast<engine::ActionInterval*>(engine::ScaleBy::create(
                                             duration, factors.x, factors.y, factors.z))
                                       : engine::ScaleTo::create(duration, factors.x, factors.y, factors.z);
            if (engine::ActionInterval* eased = createEaseAction(point.scale.easeType, scale))
                parallel.push_back(eased);
        }
        if (point.skew.isEnabled) {
            // Always relative, whatever the flag says: the editor plays it so.
            const float sx = spread(point.skew.value.x, point.skew.spread.x);
            const float sy = spread(point.skew.value.y, point.skew.spread.y);
            if (engine::ActionInterval* eased =
                    createEaseAction(point.skew.easeType, engine::SkewBy::create(duration, sx, sy)))
                parallel.push_back(eased);
        }
        for (const EventData& event : point.events) {
            // The event is captured by value, since the path's points may be parsed anew before
            // the action plays. `this` and `node` are plain pointers and must still be valid when
            // it fires.
            parallel.push_back(engine::CallFunc::create([this, event, node] {
                auto* particleNode = dynamic_cast<ParticleNode*>(node);
                engine::Node* target = particleNode ? particleNode->getEventTarget() : nullptr;
                engine::Vec2 position;
                // Converts the node's origin through world space into the space of the target's
                // parent, the one the target's own position is measured in. For type 0, or without
                // a target on a parent, the position keeps its default.
                if (event.type != 0 && target && target->getParent() && node)
                    position = target->getParent()->convertToNodeSpace(
                        node->convertToWorldSpace(engine::Vec2::ZERO));
                fireEvent(event, node, target, position);
            }));
        }
        segments.push_back(engine::Spawn::create(parallel));
    }
    if (segments.empty()) return nullptr;
    engine::ActionInterval* whole = segments.size() == 1
                                        ? static_cast<engine::ActionInterval*>(segments.front())
                                        : engine::Sequence::create(segments);
    // The path's ease bends time over the whole sequence, on top of the ease each segment has
    // already applied to itself.
    return createEaseAction(path.easeType, whole);
}

// Places the node at a random start, then runs the path on it under the path tag. A null node or
// unknown name changes nothing; a path that yields no action still moves the node to its start.
void ExtendParticleDataManager::runPathToNode(const std::string& pathName, engine::Node* node) const {
    if (!node) return;
    auto found = _pathDatas.find(pathName);
    if (found == _pathDatas.end()) return;
    const PathData& path = found->second;

    auto* particleNode = dynamic_cast<ParticleNode*>(node);
    // A particle node starts from its remembered origin, so repeated calls don't drift; any other
    // node starts from wherever it is now. With origin x 100, offset 20 and spread 5 the start
    // lies between 115 and 125.
    const engine::Vec3 origin = particleNode ? particleNode->getStartPosition() : node->getPosition3D();
    const float x = spread(origin.x + path.startOffset.x, path.startSpread.x);
    const float y = spread(origin.y + path.startOffset.y, path.startSpread.y);
    const float z = spread(origin.z + path.startOffset.z, path.startSpread.z);
    node->setPosition3D(engine::Vec3(x, y, z));

    engine::ActionInterval* action = nullptr;
    if (path.isLoop) {
        engine::ActionInterval* once = getPathAction(pathName, node);
        if (!once) return;
        if (!path.isRebuildEachCycle) {
            // Repeats one set of draws. The moves are relative, so each cycle goes on from where
            // the last one ended instead of returning to the start.
            action = engine::RepeatForever::create(once);
        } else {
            // Each cycle draws a new start and new segments. The next cycle is
            // a fresh action, which the action manager first steps in the next
            // frame, so even a path of no length runs once a frame.
            const std::string name = pathName;
            // The name is captured as a copy because `pathName` is only a reference, and the call
            // happens long after this method has returned.
            action = engine::Sequence::create(
                once, engine::CallFunc::create([this, name, node] { runPathToNode(name, node); }));
        }
    } else {
        // Fewer than one round moves nothing (the engine's repeat count is unsigned).
        if (path.repeatCount < 1) return;
        // Each round gets its own draws, all made here in advance; the start point is not drawn
        // again between rounds. Without the flag, a count of 3 plays the same drawn segments three
        // times.
        if (path.isRebuildEachCycle) {
            std::vector<engine::FiniteTimeAction*> rounds;
            for (int i = 0; i < path.repeatCount; ++i)
                if (engine::ActionInterval* round = getPathAction(pathName, node)) rounds.push_back(round);
            if (!rounds.empty()) action = createEaseAction(path.easeType, engine::Sequence::create(rounds));
        } else if (engine::ActionInterval* once = getPathAction(pathName, node)) {
            action = engine::Repeat::create(once, static_cast<unsigned int>(path.repeatCount));
        }
    }
    if (!action) return;
    // Set on the outermost action, so stopping by this tag ends the whole path with everything
    // nested in it.
    action->setTag(kPathActionTag);
    node->runAction(action);
}

}  // namespace kx
