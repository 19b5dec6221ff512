#include <algorithm>
#include <cmath>

#include "tools/content/ContentKinds.h"
#include "tools/content/PngEncoder.h"

namespace content {

// A particle sprite: {"size": 32, "color": [r, g, b], "shape": "dot" | "ring"
// | "sheet"}. A dot fades from full alpha at the centre to nothing at the
// edge; a ring is brightest at 70 % of the radius. A sheet ("columns",
// "rows") is a grid of cells of `size` pixels, frames numbered row by row
// from the top left, frame k a dot of (k + 1) / count of the cell's radius,
// so each frame tells itself apart. Colours are straight (not premultiplied).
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
    if (shape != "dot" && shape != "ring" && shape != "sheet")
        throw BuildError("shape: \"dot\", \"ring\" or \"sheet\"");
    const bool sheet = shape == "sheet";
    const long long columns = sheet ? integerOr(source, "columns", 1, "") : 1;
    const long long rows = sheet ? integerOr(source, "rows", 1, "") : 1;
    if (columns < 1 || columns > 16 || rows < 1 || rows > 16) throw BuildError("columns and rows: 1 to 16");

    const int n = static_cast<int>(size);
    const int w = n * static_cast<int>(columns), h = n * static_cast<int>(rows);
    const float half = n * 0.5f;
    const int frames = static_cast<int>(columns * rows);
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int frame = (y / n) * static_cast<int>(columns) + x / n;
            const float dx = (x % n + 0.5f - half) / half, dy = (y % n + 0.5f - half) / half;
            float r = std::sqrt(dx * dx + dy * dy);
            if (sheet) r = r * frames / (frame + 1);
            float alpha = shape == "ring" ? 1.0f - std::fabs(r - 0.7f) / 0.3f : 1.0f - r;
            alpha = std::clamp(alpha, 0.0f, 1.0f);
            alpha *= alpha;  // a softer edge
            unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
            p[3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
        }
    }
    const std::vector<unsigned char> png = encodePng(rgba, w, h);
    out.raw(png.data(), png.size());
}

}  // namespace content
