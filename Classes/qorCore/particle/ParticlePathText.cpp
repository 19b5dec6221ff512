/*
 * Turns the editor's text form of a motion path into its list of segments. The text is cut into
 * segments and each segment into fields, which a small cursor then hands out one by one, so the
 * order of the read calls is the format itself. The field count is checked before the cursor is
 * made, and the cursor relies on that check.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "qorCore/particle/ParticleResourceData.h"

namespace kx {

namespace {
// Keeps empty parts so that later fields hold their places: "a##b" cut at '#' gives "a", "" and
// "b". Even an empty text gives one part, an empty one.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t cut = text.find(separator, start);
        parts.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) return parts;
        start = cut + 1;
    }
}

// Reads the fields in order; a field that is not a number reads as 0.
class Fields {
public:
    // Holds only a reference, so the vector must outlive the cursor.
    explicit Fields(const std::vector<std::string>& fields) : _fields(fields) {}
    float number() { return static_cast<float>(std::strtod(next().c_str(), nullptr)); }
    int32_t whole() { return static_cast<int32_t>(std::strtol(next().c_str(), nullptr, 10)); }
    bool flag() { return whole() == 1; }
    engine::Vec3 triple() {
        const float x = number(), y = number();
        return engine::Vec3(x, y, number());
    }
    void transform(PathPointData::Transform3& t) {
        t.isRelative = flag();
        t.isEnabled = flag();
        t.easeType = whole();
        t.value = triple();
        t.spread = triple();
    }
    // Advances without a bounds check: the caller must make no more reads than there are fields.
    const std::string& next() { return _fields[_at++]; }

private:
    const std::vector<std::string>& _fields;
    size_t _at = 0;
};
}  // namespace

void PathData::parseStringToPathPointData(const std::string& text) {
    points.clear();
    if (text.empty()) return;
    for (const std::string& segment : split(text, '|')) {
        const std::vector<std::string> fields = split(segment, '&');
        // The reads below add up to this: 4 for the move, 18 for its three points and their
        // spreads, 9 each for rotation and scale, 7 for skew, 1 for the events.
        if (fields.size() != 48) continue;
        Fields f(fields);
        PathPointData p;
        p.kind = f.whole();
        p.duration = f.number();
        p.durationSpread = f.number();
        p.moveEaseType = f.whole();
        p.endPoint = f.triple();
        p.endSpread = f.triple();
        p.control1 = f.triple();
        p.control1Spread = f.triple();
        p.control2 = f.triple();
        p.control2Spread = f.triple();
        f.transform(p.rotation);
        f.transform(p.scale);
        p.skew.isRelative = f.flag();
        p.skew.isEnabled = f.flag();
        p.skew.easeType = f.whole();
        // Declarators are evaluated from left to right, which keeps the reads in field order; the
        // same calls as constructor arguments would not.
        const float vx = f.number(), vy = f.number(), sx = f.number(), sy = f.number();
        p.skew.value = engine::Vec2(vx, vy);
        p.skew.spread = engine::Vec2(sx, sy);
        const std::string& events = f.next();
        const std::vector<std::string> items =
            events.empty() ? std::vector<std::string>() : split(events, '#');
        // Ten items make two events; seven make none, yet the segment itself is kept.
        if (items.size() % 5 == 0) {
            for (size_t i = 0; i < items.size(); i += 5) {
                EventData e;
                e.type = static_cast<float>(std::strtol(items[i].c_str(), nullptr, 10));
                e.groupName = items[i + 1];
                e.intValue = static_cast<int>(std::strtol(items[i + 2].c_str(), nullptr, 10));
                e.floatValue = static_cast<float>(std::strtod(items[i + 3].c_str(), nullptr));
                e.soundName = items[i + 4];
                p.events.push_back(e);
            }
        }
        points.push_back(std::move(p));
    }
}

}  // namespace kx
