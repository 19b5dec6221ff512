#include "tools/content/AtlasWriter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tools/content/PngEncoder.h"

namespace content {

namespace {

// Free pixels between neighbouring frames and between rows, so that linear
// filtering at a frame's edge never picks up its neighbour.
constexpr int kGap = 2;
constexpr int kMaxSide = 4096;
constexpr int kDefaultPageWidth = 256;

struct Rgba {
    unsigned char v[4] = {0, 0, 0, 0};
};

// [r, g, b] (opaque) or [r, g, b, a], each 0 to 255.
Rgba colorOf(const Json& value, const std::string& where) {
    const Json& c = arrayOf(value, where);
    if (c.Size() != 3 && c.Size() != 4) throw BuildError(where + ": a colour is [red, green, blue(, alpha)]");
    Rgba out;
    out.v[3] = 255;
    for (rapidjson::SizeType i = 0; i < c.Size(); ++i) {
        const long long channel = integer(c[i], at(where, i));
        if (channel < 0 || channel > 255) throw BuildError(at(where, i) + ": a channel is 0 to 255");
        out.v[i] = static_cast<unsigned char>(channel);
    }
    return out;
}

// `top` laid over `under` (straight alpha, "source over").
Rgba over(const Rgba& top, const Rgba& under) {
    const double ta = top.v[3] / 255.0, ua = under.v[3] / 255.0;
    const double alpha = ta + ua * (1 - ta);
    Rgba out;
    if (alpha <= 0) return out;
    for (int c = 0; c < 3; ++c)
        out.v[c] =
            static_cast<unsigned char>(std::lround((top.v[c] * ta + under.v[c] * ua * (1 - ta)) / alpha));
    out.v[3] = static_cast<unsigned char>(std::lround(alpha * 255));
    return out;
}

enum class Shape { Fill, Block, Circle, Stripes };

// One frame as the source describes it, and where the layout put it.
struct Frame {
    std::string name;
    int width = 0, height = 0;
    Shape shape = Shape::Fill;
    Rgba color;
    bool hasHighlight = false;
    Rgba highlight;
    Rgba background;    // circle: outside the disc (transparent unless given)
    double radius = 0;  // block: corner radius; circle: disc radius
    std::vector<Rgba> stripes;
    bool vertical = false;  // stripes side by side rather than stacked
    int x = 0, y = 0;       // top-left corner on the page
};

// A frame description:
//   {"name": "img/blue.png", "size": [w, h], "shape": "fill" | "block" | "circle" | "stripes", ...}
//   fill     "color": the whole frame one colour.
//   block    "color", optional "highlight" (a colour laid over a band across
//            the top quarter) and "radius" (corner radius, a sixth of the
//            shorter side when absent): a rounded square.
//   circle   "color", optional "highlight" (a small disc up and left of the
//            centre), "background" (outside the disc) and "radius" (half
//            the shorter side when absent).
//   stripes  "colors": two or three colours, "direction": "horizontal"
//            (stacked, first on top; the default) or "vertical" (first on
//            the left): a flag.
// "name" is required only inside an atlas.
Frame frameOf(const Json& source, const std::string& where, bool named) {
    objectOf(source, where);
    Frame f;
    if (named) {
        f.name = text(member(source, "name", where), at(where, "name"));
        if (f.name.empty()) throw BuildError(at(where, "name") + ": a frame needs a name");
    }
    const std::string sizeAt = at(where, "size");
    const Json& size = arrayOf(member(source, "size", where), sizeAt);
    if (size.Size() != 2) throw BuildError(sizeAt + ": [width, height]");
    const long long w = integer(size[0], at(sizeAt, size_t{0})), h = integer(size[1], at(sizeAt, size_t{1}));
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        throw BuildError(sizeAt + ": a frame is 1 to 4096 pixels on each side");
    f.width = static_cast<int>(w);
    f.height = static_cast<int>(h);
    const int shorter = std::min(f.width, f.height);

    const std::string shape = textOr(source, "shape", "fill", where);
    if (shape == "fill") {
        f.shape = Shape::Fill;
    } else if (shape == "block") {
        f.shape = Shape::Block;
    } else if (shape == "circle") {
        f.shape = Shape::Circle;
    } else if (shape == "stripes") {
        f.shape = Shape::Stripes;
    } else {
        throw BuildError(at(where, "shape") + ": \"fill\", \"block\", \"circle\" or \"stripes\", not \"" +
                         shape + "\"");
    }

    if (f.shape == Shape::Stripes) {
        const std::string list = at(where, "colors");
        const Json& colors = arrayOf(member(source, "colors", where), list);
        if (colors.Size() != 2 && colors.Size() != 3) throw BuildError(list + ": two or three colours");
        for (rapidjson::SizeType i = 0; i < colors.Size(); ++i)
            f.stripes.push_back(colorOf(colors[i], at(list, i)));
        const std::string direction = textOr(source, "direction", "horizontal", where);
        if (direction != "horizontal" && direction != "vertical")
            throw BuildError(at(where, "direction") + ": \"horizontal\" or \"vertical\"");
        f.vertical = direction == "vertical";
        return f;
    }

    f.color = colorOf(member(source, "color", where), at(where, "color"));
    if (f.shape == Shape::Fill) return f;
    if (const Json* highlight = optionalMember(source, "highlight", where)) {
        f.hasHighlight = true;
        f.highlight = colorOf(*highlight, at(where, "highlight"));
    }
    if (f.shape == Shape::Circle)
        if (const Json* background = optionalMember(source, "background", where))
            f.background = colorOf(*background, at(where, "background"));
    const long long fallback = f.shape == Shape::Block ? shorter / 6 : shorter / 2;
    const long long radius = integerOr(source, "radius", fallback, where);
    if (radius < 0 || radius * 2 > shorter)
        throw BuildError(at(where, "radius") + ": 0 to half the shorter side (" +
                         std::to_string(shorter / 2) + ")");
    f.radius = static_cast<double>(radius);
    return f;
}

// Paints the frame into RGBA rows `stride` pixels wide at its place.
void drawFrame(const Frame& f, std::vector<unsigned char>& rgba, int stride) {
    const double w = f.width, h = f.height;
    const double shorter = std::min(w, h);
    for (int row = 0; row < f.height; ++row) {
        for (int col = 0; col < f.width; ++col) {
            const double px = col + 0.5, py = row + 0.5;  // the pixel's centre
            Rgba c;
            switch (f.shape) {
                case Shape::Fill:
                    c = f.color;
                    break;
                case Shape::Block: {
                    // Inside when the centre is within the radius of the
                    // nearest point of the square shrunk by the radius.
                    const double r = f.radius;
                    const double nx = std::clamp(px, r, w - r), ny = std::clamp(py, r, h - r);
                    if ((px - nx) * (px - nx) + (py - ny) * (py - ny) > r * r) break;
                    c = f.color;
                    const int inset = std::max(1, static_cast<int>(shorter) / 8);
                    const int band = std::max(1, f.height / 4);
                    if (f.hasHighlight && col >= inset && col < f.width - inset && row >= inset &&
                        row < inset + band)
                        c = over(f.highlight, c);
                    break;
                }
                case Shape::Circle: {
                    const double dx = px - w / 2, dy = py - h / 2;
                    if (dx * dx + dy * dy > f.radius * f.radius) {
                        c = f.background;
                        break;
                    }
                    c = f.color;
                    const double hx = px - w / 2 + f.radius * 0.3, hy = py - h / 2 + f.radius * 0.35;
                    const double hr = f.radius * 0.3;
                    if (f.hasHighlight && hx * hx + hy * hy <= hr * hr) c = over(f.highlight, c);
                    break;
                }
                case Shape::Stripes: {
                    const size_t n = f.stripes.size();
                    const size_t i = f.vertical
                                         ? static_cast<size_t>(col) * n / static_cast<size_t>(f.width)
                                         : static_cast<size_t>(row) * n / static_cast<size_t>(f.height);
                    c = f.stripes[i];
                    break;
                }
            }
            unsigned char* p = &rgba[(static_cast<size_t>(f.y + row) * stride + f.x + col) * 4];
            std::copy(c.v, c.v + 4, p);
        }
    }
}

struct Atlas {
    std::string texture;
    int width = 0, height = 0;
    std::vector<Frame> frames;
};

// {"texture": "imgs.png", "width": 512, "frames": [{...}, ...]}
// "texture" is the page's file name as the atlas names it (looked up beside
// the atlas); "width" is the page's width (256 when absent). Frames go in
// source order, left to right in rows; a frame that does not fit the rest of
// a row starts the next one. The page is as tall as its rows.
Atlas atlasOf(const Json& source) {
    objectOf(source, "");
    Atlas atlas;
    atlas.texture = text(member(source, "texture", ""), "texture");
    if (atlas.texture.empty()) throw BuildError("texture: the page needs a file name");
    const long long width = integerOr(source, "width", kDefaultPageWidth, "");
    if (width < 1 || width > kMaxSide) throw BuildError("width: a page is 1 to 4096 pixels wide");
    atlas.width = static_cast<int>(width);

    const Json& frames = arrayOf(member(source, "frames", ""), "frames");
    if (frames.Empty()) throw BuildError("frames: an atlas holds at least one frame");
    std::set<std::string> names;
    int x = 0, y = 0, rowHeight = 0;
    for (rapidjson::SizeType i = 0; i < frames.Size(); ++i) {
        const std::string where = at("frames", i);
        Frame f = frameOf(frames[i], where, true);
        if (!names.insert(f.name).second)
            throw BuildError(where + ": a second frame named \"" + f.name + "\"");
        if (f.width > atlas.width)
            throw BuildError(where + ": " + std::to_string(f.width) + " pixels wide, the page only " +
                             std::to_string(atlas.width));
        if (x > 0 && x + f.width > atlas.width) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        f.x = x;
        f.y = y;
        x += f.width + kGap;
        rowHeight = std::max(rowHeight, f.height);
        if (y + rowHeight > kMaxSide) throw BuildError(where + ": the page grows beyond 4096 pixels");
        atlas.frames.push_back(std::move(f));
    }
    atlas.height = y + rowHeight;
    return atlas;
}

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The geometry strings of the property list: "{x,y}" and "{{x,y},{w,h}}".
std::string pairText(int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; }
std::string rectText(int x, int y, int w, int h) { return "{" + pairText(x, y) + "," + pairText(w, h) + "}"; }

void writeBytes(const std::vector<unsigned char>& bytes, BinaryWriter& out) {
    out.raw(bytes.data(), bytes.size());
}

}  // namespace

// The property list in the layout of format 2: per frame its rectangle on the
// page, no offset, not rotated, the untrimmed source rectangle and size; the
// metadata names the format, the page's file and its size. Frames are never
// trimmed or turned: the pictures are drawn to their exact size.
void buildAtlas(const Json& source, BinaryWriter& out) {
    const Atlas atlas = atlasOf(source);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "\t<key>frames</key>\n"
        "\t<dict>\n";
    for (const Frame& f : atlas.frames) {
        xml += "\t\t<key>" + escaped(f.name) + "</key>\n\t\t<dict>\n";
        xml +=
            "\t\t\t<key>frame</key>\n\t\t\t<string>" + rectText(f.x, f.y, f.width, f.height) + "</string>\n";
        xml += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n";
        xml += "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n";
        xml += "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>" + rectText(0, 0, f.width, f.height) +
               "</string>\n";
        xml += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>" + pairText(f.width, f.height) + "</string>\n";
        xml += "\t\t</dict>\n";
    }
    xml +=
        "\t</dict>\n"
        "\t<key>metadata</key>\n"
        "\t<dict>\n"
        "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
        "\t\t<key>size</key>\n\t\t<string>" +
        pairText(atlas.width, atlas.height) +
        "</string>\n"
        "\t\t<key>textureFileName</key>\n\t\t<string>" +
        escaped(atlas.texture) +
        "</string>\n"
        "\t</dict>\n"
        "</dict>\n"
        "</plist>\n";
    out.raw(xml.data(), xml.size());
}

// The page: every frame drawn at its place, the gaps and the rest transparent.
void buildAtlasPage(const Json& source, BinaryWriter& out) {
    const Atlas atlas = atlasOf(source);
    std::vector<unsigned char> rgba(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);
    for (const Frame& f : atlas.frames) drawFrame(f, rgba, atlas.width);
    writeBytes(encodePng(rgba, atlas.width, atlas.height), out);
}

// One frame description (as in an atlas, "name" not needed) as a picture of
// the frame's size.
void buildAtlasFrame(const Json& source, BinaryWriter& out) {
    const Frame f = frameOf(source, "", false);
    std::vector<unsigned char> rgba(static_cast<size_t>(f.width) * f.height * 4, 0);
    drawFrame(f, rgba, f.width);
    writeBytes(encodePng(rgba, f.width, f.height), out);
}

}  // namespace content
