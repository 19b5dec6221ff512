/*
 * Turns script text into a list of events, stopping at the first malformed line with a message
 * that carries its number. A line is cut at '#', split on white space and, once it has four
 * fields, checked from left to right, so the message names the leftmost fault. Events are appended
 * to what the caller's list already holds, and frame numbers are not compared between lines.
 */
#include "TouchScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// `text` whole as a finite decimal number.
bool parseFinite(const std::string& text, float& value) {
    // Without this an empty text would pass as 0: strtof converts nothing and leaves `end` at the
    // start, which is then also the end.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    // The pointer test refuses trailing text such as "12px"; isfinite refuses "inf" and "nan",
    // which strtof accepts.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool parseKind(const std::string& verb, ScriptedTouch::Kind& kind) {
    if (verb == "down") {
        kind = ScriptedTouch::Kind::Down;
    } else if (verb == "move") {
        kind = ScriptedTouch::Kind::Move;
    } else if (verb == "up") {
        kind = ScriptedTouch::Kind::Up;
    } else if (verb == "tap") {
        kind = ScriptedTouch::Kind::Tap;
    } else {
        return false;
    }
    return true;
}

// What is wrong with one line holding at least one field, or "" when it is a
// touch (then in `touch`).
std::string parseLine(const std::vector<std::string>& fields, ScriptedTouch& touch) {
    static const char* const kNames[] = {"frame", "verb", "X", "Y"};
    // The count of fields present is the index of the first missing one: "5 tap 100" has three, so
    // kNames[3] reports Y. The caller skips empty lines.
    if (fields.size() < 4)
        return std::string("missing ") + kNames[fields.size()] + " (want F down|move|up|tap X Y)";
    if (fields.size() > 4) return "unexpected '" + fields[4] + "' after the point";
    if (!parseWholeNumber(fields[0], touch.frame)) return "frame '" + fields[0] + "' is not a whole number";
    if (touch.frame < 0) return "frame " + fields[0] + " is negative";
    if (!parseKind(fields[1], touch.kind))
        return "unknown verb '" + fields[1] + "' (want down, move, up or tap)";
    if (!parseFinite(fields[2], touch.point.x)) return "X '" + fields[2] + "' is not a number";
    if (!parseFinite(fields[3], touch.point.y)) return "Y '" + fields[3] + "' is not a number";
    return "";
}

}  // namespace

bool parseWholeNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    const size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // A sign alone has no digits: "-" gives digits 1 and size 1.
    if (digits == text.size()) return false;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // The loop above has ruled out blanks and stray characters, so only the range is left to
    // check; strtol reports that through errno, which it never resets itself.
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    value = v;
    return true;
}

bool parseTouchScript(std::istream& in, const std::string& name, std::vector<ScriptedTouch>& touches,
                      std::string& error) {
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        const size_t comment = text.find('#');
        if (comment != std::string::npos) text.erase(comment);
        std::istringstream words(text);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        // Blank and comment-only lines still advance `line`, so reported numbers match the file.
        if (fields.empty()) continue;
        ScriptedTouch touch;
        touch.line = line;
        const std::string what = parseLine(fields, touch);
        if (!what.empty()) {
            error = name + ":" + std::to_string(line) + ": " + what;
            return false;
        }
        touches.push_back(touch);
    }
    // getline ends the loop on a read error as it does at the end of the input; bad() tells the
    // two apart.
    if (in.bad()) {
        error = name + ": read failed";
        return false;
    }
    return true;
}

bool readTouchScript(const std::string& path, std::vector<ScriptedTouch>& touches, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    return parseTouchScript(in, path, touches, error);
}
