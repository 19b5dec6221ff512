#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class LayerColor;
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace engine

namespace kx {

class AniPlayer;
class UITeachLayerBase;

// The pieces every teach type builds a step from, on the overlay: the dark
// mask, highlight shapes in the clipping stencil, a tip, an animated finger;
// and their removal when the step is done. A picture or animation that does
// not load leaves its decoration out, with one log line.

// Rects and points of the tutorial data are in view space (origin top left,
// y down); nodes and touches are tested in scene space, measured with the
// design height the forms are laid out against, so that a hole, its finger
// and its hit test lie where the data's control is drawn whatever the
// screen's shape.
engine::Rect teachViewRectToScene(const engine::Rect& viewRect);
engine::Vec2 teachViewPointToScene(const engine::Vec2& viewPoint);

// A holder node whose colour and opacity cascade to its children, so one
// entrance or exit fades a whole decoration.
engine::Node* createTeachHolder();
// A sprite of `picture` (a file, or a sprite frame "#name"); null, with one
// log line naming `what`, when the picture does not load.
engine::Sprite* createTeachPicture(const std::string& picture, const char* what);

// The mask (tag 10 in the clipping node), null when none was made yet.
engine::LayerColor* getTeachMask(UITeachLayerBase* layer);
// The mask with that opacity (0 to 255), made black when missing.
engine::LayerColor* setTeachMask(UITeachLayerBase* layer, int opacity);

// A sprite of `picture` scaled to the rect's size, in a holder at the rect's
// centre (scene space), tagged and added to the stencil; the entrance action
// runs on the holder when its id is 0 or more. Null when the picture does
// not load.
engine::Node* addTeachHighlightShape(UITeachLayerBase* layer, const std::string& picture,
                                     const engine::Rect& sceneRect, int tag, int entranceAction);

// A tip: the markup text `text` (a text key) laid out in a box of
// `textBox`'s size, and behind it, when `framePicture` is given, a
// nine-slice frame the text's real size plus `margin` on each side (cap
// insets from origin and size only when both origin coordinates are not 0).
struct TeachTipData {
    std::string text;
    engine::Rect textBox;  // view space; only its size counts here
    std::string framePicture;
    engine::Vec2 capOrigin, capSize, margin;
    float lineSpacing = 0;
};
// A holder (cascading colour and opacity) with the text at (0, 0) and the
// frame behind it; null for an empty text.
engine::Node* createTeachTip(const TeachTipData& tip);
// The nine-slice frame of a tip around a text of `textSize`; null when the
// picture is empty or does not load.
engine::Scale9Sprite* createTeachTipFrame(const TeachTipData& tip, const engine::Size& textSize);
// The tip holder tagged 14 at `scenePosition` on the overlay, its entrance
// action run; null for an empty text.
engine::Node* addTeachTip(UITeachLayerBase* layer, const TeachTipData& tip, const engine::Vec2& scenePosition,
                          int entranceAction);

// The player of a teach animation value {UI animation id, action id};
// null when either is negative or the animation has no files.
AniPlayer* createTeachAniPlayer(const std::vector<int>& animation);
// The player in a holder tagged 13 at `scenePoint` on the overlay, its
// entrance action run; null without a player.
engine::Node* addTeachFinger(UITeachLayerBase* layer, const std::vector<int>& animation,
                             const engine::Vec2& scenePoint, int entranceAction);

// Runs a game action on the node when its id is 0 or more; false when
// nothing runs (a negative id, or one the action data does not hold).
bool runTeachAction(engine::Node* node, int action);
// The same, with `then` called when the action ends; false (and `then` not
// called) when nothing runs.
bool runTeachActionThen(engine::Node* node, int action, std::function<void()> then);

// Takes the decoration of that tag off (a shape from the stencil, a finger
// or tip from the overlay): it gets tag -1 at once, plays its exit action
// and removes itself when it ends; without an exit action that runs, it
// leaves its parent in the next frame. Nothing when there is none.
void removeTeachDecoration(UITeachLayerBase* layer, int tag, int exitAction);
// Removes the step's decorations, given as (tag, exit action), then queues
// the advance from (teach, step) to the next frame.
void finishTeachStep(UITeachLayerBase* layer, int teach, int step,
                     std::initializer_list<std::pair<int, int>> decorations);

}  // namespace kx
