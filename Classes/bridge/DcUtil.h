#pragma once

#include <string>

// The game's analytics entry: one SDK event per call.
class DcUtil {
public:
    // The event `category` with the value "action,label".
    static void trackEvent(const std::string& category, const std::string& action, const std::string& label);
    // The event without a value (the SDK sends its default value).
    static void trackEvent(const std::string& event);
    // For 500 <= score <= 100000: the event "score" with the value "text,score"
    // and the score rounded down to a multiple of step. Nothing for other
    // scores, nor for a step of 0 or less.
    static void trackScore(int score, int step);
};
