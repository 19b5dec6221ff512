#include <algorithm>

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

// {"width": 16, "height": 16, "fill": [r, g, b, a],
//  "rects": [{"rect": [x, y, w, h], "color": [r, g, b, a]}]}
// Pixels start as "fill" (transparent when absent); each rectangle is painted
// over them in order, clipped to the picture.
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
