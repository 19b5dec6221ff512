#pragma once

#include <istream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// The runner's touch script (--touches FILE): one event a line,
//   F down|move|up|tap X Y
// with F the frame before which the event arrives (0 or more) and X, Y a
// point in design points; "tap" is a down and an up in the same gap between
// frames. A '#' starts a comment that runs to the end of the line; blank
// lines are skipped.
struct ScriptedTouch {
    enum class Kind { Down, Move, Up, Tap };
    long frame = 0;
    Kind kind = Kind::Tap;
    engine::Vec2 point;
    int line = 0;  // 1-based, in the script
};

// Reads the script from `in` into `touches` (file order). On the first bad
// line (unknown verb, a missing, extra or non-numeric field, a negative
// frame) stops with `error` set to "NAME:LINE: what is wrong" and returns
// false; `touches` then holds the lines before it.
bool parseTouchScript(std::istream& in, const std::string& name, std::vector<ScriptedTouch>& touches,
                      std::string& error);
// The same for the file at `path`; one that cannot be opened is an error too.
bool readTouchScript(const std::string& path, std::vector<ScriptedTouch>& touches, std::string& error);

// `text` whole as a decimal integer that fits a long (an optional sign, then
// digits; nothing else).
bool parseWholeNumber(const std::string& text, long& value);
