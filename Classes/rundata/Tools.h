#pragma once

#include <string>
#include <utility>
#include <vector>

// The game's list and text helpers. Static functions only.
//
// The list texts of the player data and of the run-data tables are pieces
// separated by commas; these parsers drop empty pieces, so "3,0,12," (the form
// `toString` writes, trailing comma included) reads back as 3, 0, 12, and a
// stray or doubled comma adds nothing. The parsers append and never clear.
class Tools {
public:
    Tools() = delete;

    // Every piece converted with kx::Tools::toInt.
    static void praseString(const std::string& text, std::vector<int>& out);
    // True for every piece whose number is not 0.
    static void praseString(const std::string& text, std::vector<bool>& out);
    // Pieces written a_b: the two halves as a pair. A piece that is not two
    // numbers joined by "_" is skipped.
    static void praseString(const std::string& text, std::vector<std::pair<int, int>>& out);
    // Every piece as it is.
    static void praseString(const std::string& text, std::vector<std::string>& out);

    // Each element as "%d," ("3,0,12,"); empty for an empty list.
    static std::string toString(const std::vector<int>& values);
    // The same with 1 and 0.
    static std::string toString(const std::vector<bool>& values);

    // Splits at every character of `separators`; empty pieces are dropped.
    // The text ends at its first zero byte.
    static std::vector<std::string> split(const std::string& text, const std::string& separators);

    // h:m:s of a number of seconds (negative counts as 0). With hours
    // "%02d:%02d:%02d"; without, "%02d:%02d" of minutes and seconds, or of
    // hours and minutes once there is an hour. `noColons` drops the colons;
    // `emptyWhenZero` gives "" for 0 seconds.
    static std::string formatTime(int seconds, bool withHours, bool emptyWhenZero, bool noColons);
};
