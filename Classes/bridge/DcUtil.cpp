/*
 * Builds the comma-separated values of analytics events and sends them through
 * CorvanSDK::trackEvent, with scores grouped into buckets first.
 */
#include "bridge/DcUtil.h"

#include <algorithm>

#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"

namespace {
const int kLowestScore = 500;
const int kHighestScore = 100000;
}  // namespace

void DcUtil::trackEvent(const std::string& category, const std::string& action, const std::string& label) {
    const std::string value = action + "," + label;
    CorvanSDK::trackEvent(category.c_str(), value.c_str());
}

void DcUtil::trackEvent(const std::string& event) { CorvanSDK::trackEvent(event.c_str()); }

void DcUtil::trackScore(int score, int step) {
    if (score < kLowestScore || score > kHighestScore) return;
    if (step <= 0) {
        ENGINE_LOGW("DcUtil", "score bucket step %d is not positive; score %d not sent", step, score);
        return;
    }
    // Integer division drops the remainder: score 1234 with step 500 gives 2 * 500 = 1000, sent as
    // "text,score1000". A step above the score gives bucket 0.
    const int bucket = std::min(score / step * step, kHighestScore);
    const std::string value = "text,score" + std::to_string(bucket);
    CorvanSDK::trackEvent("score", value.c_str());
}
