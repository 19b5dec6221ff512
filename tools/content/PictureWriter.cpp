#include <algorithm>
#include <cmath>

#include "tools/content/ContentKinds.h"
#include "tools/content/PngEncoder.h"

namespace content {

namespace {

struct Rgba {
    unsigned char v[4] = {0, 0, 0, 0};
};

Rgba colorOf(const Json& value, const std::string& where) {
    const Json& c = arrayOf(value, where);
    if (c.Size() != 4) throw BuildError(where + ": a colour is [red, green, blue, alpha]");
    Rgba out;
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        const long long channel = integer(c[i], at(where, i));
        if (channel < 0 || channel > 255) throw BuildError(at(where, i) + ": a channel is 0 to 255");
        out.v[i] = static_cast<unsigned char>(channel);
    }
    return out;
}

double realOf(const Json& value, const std::string& where) {
    if (!value.IsNumber()) throw BuildError(where + ": a number expected");
    return value.GetDouble();
}

// Source-over: the colour at `coverage` (0 to 1) of its alpha over the pixel.
void blendOver(unsigned char* pixel, const Rgba& color, double coverage) {
    const double sa = color.v[3] / 255.0 * coverage, da = pixel[3] / 255.0;
    const double a = sa + da * (1 - sa);
    for (int c = 0; c < 3; ++c) {
        const double v = a > 0 ? (color.v[c] * sa + pixel[c] * da * (1 - sa)) / a : 0;
        pixel[c] = static_cast<unsigned char>(std::lround(std::min(255.0, v)));
    }
    pixel[3] = static_cast<unsigned char>(std::lround(std::min(255.0, a * 255)));
}

// A rounded rectangle blended over the pixels: full colour from `feather`
// pixels inside its edge, fading to nothing at the edge (a disc when the
// radius is half of a square's side).
void paintRound(std::vector<unsigned char>& rgba, long long width, long long height, const Json& round,
                const std::string& where) {
    const Json& r = arrayOf(member(round, "rect", where), at(where, "rect"));
    if (r.Size() != 4) throw BuildError(at(where, "rect") + ": [x, y, width, height]");
    const double x = static_cast<double>(integer(r[0], where)), y = static_cast<double>(integer(r[1], where));
    const double w = static_cast<double>(integer(r[2], where)), h = static_cast<double>(integer(r[3], where));
    const Rgba color = colorOf(member(round, "color", where), at(where, "color"));
    const Json* radiusValue = optionalMember(round, "radius", where);
    const Json* featherValue = optionalMember(round, "feather", where);
    const double radius = std::max(
        0.0, std::min(radiusValue ? realOf(*radiusValue, at(where, "radius")) : 0.0, std::min(w, h) / 2));
    const double feather = featherValue ? realOf(*featherValue, at(where, "feather")) : 0.0;
    if (feather < 0) throw BuildError(at(where, "feather") + ": a feather is 0 or more pixels");
    const double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    for (long long py = std::max(0LL, static_cast<long long>(y));
         py < std::min(height, static_cast<long long>(y + h)); ++py) {
        for (long long px = std::max(0LL, static_cast<long long>(x));
             px < std::min(width, static_cast<long long>(x + w)); ++px) {
            // Signed distance from the pixel's centre to the edge, negative inside.
            const double qx = std::fabs(px + 0.5 - cx) - hx, qy = std::fabs(py + 0.5 - cy) - hy;
            const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
            const double d = outside + std::min(std::max(qx, qy), 0.0) - radius;
            const double coverage =
                feather > 0 ? std::min(1.0, std::max(0.0, -d / feather)) : (d <= 0 ? 1 : 0);
            if (coverage > 0) blendOver(&rgba[static_cast<size_t>((py * width + px) * 4)], color, coverage);
        }
    }
}

// {"width": 16, "height": 16, "fill": [r, g, b, a],
//  "rects": [{"rect": [x, y, w, h], "color": [r, g, b, a]}],
//  "rounds": [{"rect": [x, y, w, h], "radius": 4, "feather": 2, "color": [r, g, b, a]}]}
// Pixels start as "fill" (transparent when absent); each rectangle is painted
// over them in order, clipped to the picture; then each rounded rectangle is
// blended over the result (see paintRound).
std::vector<unsigned char> encodePicture(const Json& source, const std::string& where) {
    const long long width = integer(member(source, "width", where), at(where, "width"));
    const long long height = integer(member(source, "height", where), at(where, "height"));
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        throw BuildError(where + ": a picture is 1 to 4096 pixels on each side");
    const Json* fill = optionalMember(source, "fill", where);
    const Rgba background = fill ? colorOf(*fill, at(where, "fill")) : Rgba();
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) std::copy(background.v, background.v + 4, rgba.begin() + i);

    if (const Json* rects = optionalMember(source, "rects", where)) {
        const std::string list = at(where, "rects");
        for (rapidjson::SizeType i = 0; i < arrayOf(*rects, list).Size(); ++i) {
            const std::string item = at(list, i);
            const Json& r = arrayOf(member((*rects)[i], "rect", item), at(item, "rect"));
            if (r.Size() != 4) throw BuildError(at(item, "rect") + ": [x, y, width, height]");
            const Rgba color = colorOf(member((*rects)[i], "color", item), at(item, "color"));
            const long long x0 = std::max(0LL, integer(r[0], item)), y0 = std::max(0LL, integer(r[1], item));
            const long long x1 = std::min(width, integer(r[0], item) + integer(r[2], item));
            const long long y1 = std::min(height, integer(r[1], item) + integer(r[3], item));
            for (long long y = y0; y < y1; ++y)
                for (long long x = x0; x < x1; ++x)
                    std::copy(color.v, color.v + 4, rgba.begin() + (y * width + x) * 4);
        }
    }
    if (const Json* rounds = optionalMember(source, "rounds", where)) {
        const std::string list = at(where, "rounds");
        for (rapidjson::SizeType i = 0; i < arrayOf(*rounds, list).Size(); ++i)
            paintRound(rgba, width, height, (*rounds)[i], at(list, i));
    }
    return encodePng(rgba, static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

void buildPicture(const Json& source, BinaryWriter& out) {
    const std::vector<unsigned char> png = encodePicture(objectOf(source, ""), "");
    out.raw(png.data(), png.size());
}

// {"kind": 0, "picture": {... as for "png" ...}}
// Kind 0 stores the PNG without its 8-byte signature and its 12-byte end
// chunk; kind 1 stores the whole file.
void buildPackedImage(const Json& source, BinaryWriter& out) {
    const long long kind = integerOr(source, "kind", 0, "");
    if (kind != 0 && kind != 1) throw BuildError("kind: 0 (PNG body) or 1 (whole picture file)");
    const std::vector<unsigned char> png =
        encodePicture(objectOf(member(source, "picture", ""), "picture"), "picture");
    const size_t begin = kind == 0 ? 8 : 0;
    const size_t end = kind == 0 ? png.size() - 12 : png.size();
    out.int32(static_cast<long long>(end - begin), "length");
    out.int32(kind, "kind");
    out.raw(png.data() + begin, end - begin);
}

}  // namespace content
