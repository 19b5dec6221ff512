/*
 * Turns comma lists into vectors and back, and seconds into clock text. `split` does the cutting
 * for each parser, so its dropping of empty pieces is what lets the trailing comma written by
 * `toString` read back without an extra element.
 */
#include "rundata/Tools.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qorCore/data/Tools.h"

namespace {

// atoi without its undefined overflow: leading number or 0, clamped to int.
int parseInt(const std::string& text) {
    // Where long is wider than int, a plain cast could wrap, hence the two clamps below.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::vector<std::string> Tools::split(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    const size_t end = std::strlen(text.c_str());
    size_t begin = 0;
    // Runs one step past the last character so that the final piece is flushed too. For "a,,b" it
    // pushes "a" at 1, nothing at 2 because the piece is empty, and "b" at 4.
    for (size_t i = 0; i <= end; ++i) {
        if (i < end && separators.find(text[i]) == std::string::npos) continue;
        if (i > begin) out.push_back(text.substr(begin, i - begin));
        begin = i + 1;
    }
    return out;
}

void Tools::praseString(const std::string& text, std::vector<int>& out) {
    for (const std::string& piece : split(text, ",")) out.push_back(kx::Tools::toInt(piece));
}

void Tools::praseString(const std::string& text, std::vector<bool>& out) {
    for (const std::string& piece : split(text, ",")) out.push_back(kx::Tools::toInt(piece) != 0);
}

void Tools::praseString(const std::string& text, std::vector<std::pair<int, int>>& out) {
    for (const std::string& piece : split(text, ",")) {
        std::vector<std::string> halves = split(piece, "_");
        // "3" and "3_4_5" are skipped; "3_4" gives (3, 4).
        if (halves.size() != 2) continue;
        out.emplace_back(parseInt(halves[0]), parseInt(halves[1]));
    }
}

void Tools::praseString(const std::string& text, std::vector<std::string>& out) {
    for (std::string& piece : split(text, ",")) out.push_back(std::move(piece));
}

std::string Tools::toString(const std::vector<int>& values) {
    std::string out;
    // The longest element, "-2147483648,", takes 12 characters and the terminator.
    char buffer[16];
    for (int v : values) {
        std::snprintf(buffer, sizeof(buffer), "%d,", v);
        out += buffer;
    }
    return out;
}

std::string Tools::toString(const std::vector<bool>& values) {
    std::string out;
    for (bool v : values) out += v ? "1," : "0,";
    return out;
}

std::string Tools::formatTime(int seconds, bool withHours, bool emptyWhenZero, bool noColons) {
    if (seconds < 0) seconds = 0;
    const int h = seconds / 3600;
    // For 3725 seconds: h = 1, m = 62 - 60 = 2, s = 5. That prints "01:02:05" with hours and
    // "01:02" without, the same text as 62 seconds.
    const int m = seconds / 60 - h * 60;
    const int s = seconds % 60;
    if (h == 0 && m == 0 && s == 0 && emptyWhenZero) return std::string();
    char buffer[48];
    if (withHours)
        std::snprintf(buffer, sizeof(buffer), noColons ? "%02d%02d%02d" : "%02d:%02d:%02d", h, m, s);
    else if (h == 0)
        std::snprintf(buffer, sizeof(buffer), noColons ? "%02d%02d" : "%02d:%02d", m, s);
    else
        std::snprintf(buffer, sizeof(buffer), noColons ? "%02d%02d" : "%02d:%02d", h, m);
    return buffer;
}
