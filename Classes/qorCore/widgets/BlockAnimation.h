#pragma once

#include <string>

namespace kx {

class AniPlayer;
class UIBase;

// The player of one of an element's block animations, read from three
// consecutive block values starting at `idType` (UI animation id, action id,
// sequence; 2, 19 or 22). Sequence -1 plays sequence 0 looped; any other
// sequence is shown frozen. Null when the UI animation id or the action id is
// negative, or when the animation has no files.
//
// With `followLanguage` the player's pictures (or skin) follow the current
// language, as the shell's own players do. `actionOffset` is added to the
// block's action id (the four-pad stick's pads share one block animation).
AniPlayer* createBlockAniPlayer(const UIBase* widget, int idType, bool followLanguage, int actionOffset = 0);

}  // namespace kx
