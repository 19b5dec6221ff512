#include "qorCore/particle/ExtendParticleData.h"

#include <algorithm>
#include <cmath>

namespace kx {

float ExtendParticleData::TimeLineChecker::getTimeLineValue(float elapsed, float length) {
    if (!_timeLine) return 0;
    const std::vector<std::pair<float, float>>& points = _timeLine->points;
    const int n = static_cast<int>(points.size());
    if (n == 0) return 0;
    if (n == 1) return points[0].second;
    if (n == 2 && points[0].second == points[1].second) return points[0].second;

    float percent = length > 0 ? elapsed * 100.0f / length : 0.0f;
    if (!std::isfinite(percent)) percent = 0;
    // Before the first point there is no segment to read; its value holds.
    if (percent <= points[0].first) return points[0].second;

    // The cached segment (index-1, index) still holds the percent, or the
    // percent lies beyond the last point and the last segment extends.
    const bool cached = _index >= 1 && _index < n && elapsed != 0 && points[_index - 1].first <= percent &&
                        (percent < points[_index].first || _index == n - 1);
    if (!cached) {
        auto above =
            std::upper_bound(points.begin(), points.end(), percent,
                             [](float p, const std::pair<float, float>& point) { return p < point.first; });
        _index = above == points.end() ? n - 1 : static_cast<int>(above - points.begin());
        if (_index < 1) _index = 1;
    }
    const std::pair<float, float>& a = points[static_cast<size_t>(_index - 1)];
    const std::pair<float, float>& b = points[static_cast<size_t>(_index)];
    // Two points at one percent are a step: the later value takes over.
    if (!(b.first > a.first)) return b.second;
    return a.second + (b.second - a.second) * (percent - a.first) / (b.first - a.first);
}

const ExtendParticleData::TimeLine* ExtendParticleData::getTimeLine(int type) const {
    auto found = timeLines.find(static_cast<TimeLineType>(type));
    return found == timeLines.end() ? nullptr : &found->second;
}

void ExtendParticleData::bindTimeLineCheckers(TimeLineCheckers& checkers) const {
    for (int t = 0; t < kTimeLineTypeCount; ++t) checkers[static_cast<size_t>(t)].bind(getTimeLine(t));
}

void ExtendParticleData::sortByPercent() {
    for (auto& entry : timeLines)
        std::stable_sort(entry.second.points.begin(), entry.second.points.end(),
                         [](const std::pair<float, float>& a, const std::pair<float, float>& b) {
                             return a.first < b.first;
                         });
    auto byPercent = [](const EventData& a, const EventData& b) { return a.percent < b.percent; };
    std::stable_sort(emitterEvents.begin(), emitterEvents.end(), byPercent);
    std::stable_sort(particleEvents.begin(), particleEvents.end(), byPercent);
}

}  // namespace kx
