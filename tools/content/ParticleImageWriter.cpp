#include <algorithm>
#include <cmath>

#include "tools/content/ContentKinds.h"
#include "tools/content/PngEncoder.h"

namespace content {

// A particle sprite: {"size": 32, "color": [r, g, b], "shape": "dot" | "ring"}.
// A dot fades from full alpha at the centre to nothing at the edge; a ring is
// brightest at 70 % of the radius. Colours are straight (not premultiplied).
void buildParticleImage(const Json& source, BinaryWriter& out) {
    const long long size = integerOr(source, "size", 32, "");
    if (size < 2 || size > 512) throw BuildError("size: 2 to 512 pixels");
    unsigned char rgb[3] = {255, 255, 255};
    if (const Json* c = optionalMember(source, "color", "")) {
        if (!c->IsArray() || c->Size() != 3) throw BuildError("color: [red, green, blue]");
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            const long long v = integer((*c)[i], at("color", i));
            if (v < 0 || v > 255) throw BuildError(at("color", i) + ": 0 to 255");
            rgb[i] = static_cast<unsigned char>(v);
        }
    }
    const std::string shape = textOr(source, "shape", "dot", "");
    if (shape != "dot" && shape != "ring") throw BuildError("shape: \"dot\" or \"ring\"");

    const int n = static_cast<int>(size);
    const float half = n * 0.5f;
    std::vector<unsigned char> rgba(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            float alpha = shape == "dot" ? 1.0f - r : 1.0f - std::fabs(r - 0.7f) / 0.3f;
            alpha = std::clamp(alpha, 0.0f, 1.0f);
            alpha *= alpha;  // a softer edge
            unsigned char* p = &rgba[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
            p[3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
        }
    }
    const std::vector<unsigned char> png = encodePng(rgba, n, n);
    out.raw(png.data(), png.size());
}

}  // namespace content
