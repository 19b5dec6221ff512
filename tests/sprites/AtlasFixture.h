#pragma once

#include <string>
#include <vector>

#include "SpritesFixture.h"

namespace sprites_test {

// A 16 x 8 atlas picture:
//   red    (0, 0) 4 x 4
//   green  (4, 0) 4 x 4, a trimmed frame: original 6 x 6, offset (1, -1)
//   arrow  (8, 0) 2 x 4 texels holding a 4 x 2 picture turned a quarter
//          clockwise: the picture's top row (blue) is the region's right
//          column (x 9), its bottom row (yellow) the left column (x 8)
// everything else transparent.
constexpr int kAtlasW = 16, kAtlasH = 8;
const engine::Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kYellow(255, 255, 0, 255), kClear(0, 0, 0, 0);

inline std::vector<unsigned char> atlasPixels() {
    std::vector<unsigned char> px = solidPixels(kAtlasW, kAtlasH, kClear);
    paint(px, kAtlasW, 0, 0, 4, 4, kRed);
    paint(px, kAtlasW, 4, 0, 4, 4, kGreen);
    paint(px, kAtlasW, 8, 0, 1, 4, kYellow);
    paint(px, kAtlasW, 9, 0, 1, 4, kBlue);
    return px;
}

inline std::vector<unsigned char> atlasPng() { return pngOf(atlasPixels(), kAtlasW, kAtlasH); }

// The atlas' frames in one of the property-list layouts (0 to 3). Format 0
// and 1 have no rotation, so "arrow.png" is only in 2 and 3; format 3 also
// names red "red_alias.png". `textureName` empty leaves "metadata" without
// one; `withMetadata` false leaves it out altogether.
inline std::string atlasPlist(int format, const std::string& textureName = "atlas.png",
                              bool withMetadata = true) {
    auto key = [](const std::string& k) { return "<key>" + k + "</key>"; };
    auto str = [](const std::string& s) { return "<string>" + s + "</string>"; };
    auto num = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "<real>%g</real>", v);
        return std::string(b);
    };
    struct F {
        std::string name;
        float x, y, w, h, ox, oy, sw, sh;
        bool rotated;
    };
    std::vector<F> frames = {{"red.png", 0, 0, 4, 4, 0, 0, 4, 4, false},
                             {"green.png", 4, 0, 4, 4, 1, -1, 6, 6, false}};
    if (format >= 2) frames.push_back({"arrow.png", 8, 0, 4, 2, 0, 0, 4, 2, true});
    auto rect = [](float x, float y, float w, float h) {
        char b[96];
        std::snprintf(b, sizeof b, "{{%g,%g},{%g,%g}}", x, y, w, h);
        return std::string(b);
    };
    auto pair = [](float a, float b) {
        char s[64];
        std::snprintf(s, sizeof s, "{%g,%g}", a, b);
        return std::string(s);
    };
    std::string body = key("frames") + "<dict>";
    for (const F& f : frames) {
        body += key(f.name) + "<dict>";
        switch (format) {
            case 0:
                body += key("x") + num(f.x) + key("y") + num(f.y) + key("width") + num(f.w) + key("height") +
                        num(f.h) + key("offsetX") + num(f.ox) + key("offsetY") + num(f.oy) +
                        key("originalWidth") + num(f.sw) + key("originalHeight") + num(-f.sh);
                break;
            case 1:
            case 2:
                body += key("frame") + str(rect(f.x, f.y, f.w, f.h)) + key("offset") + str(pair(f.ox, f.oy)) +
                        key("sourceSize") + str(pair(f.sw, f.sh));
                if (format == 2) body += key("rotated") + (f.rotated ? "<true/>" : "<false/>");
                break;
            default:
                body += key("textureRect") +
                        str(rect(f.x, f.y, f.rotated ? f.h : f.w, f.rotated ? f.w : f.h)) +
                        key("spriteSize") + str(pair(f.w, f.h)) + key("spriteOffset") +
                        str(pair(f.ox, f.oy)) + key("spriteSourceSize") + str(pair(f.sw, f.sh)) +
                        key("textureRotated") + (f.rotated ? "<true/>" : "<false/>") + key("aliases") +
                        "<array>" + (f.name == "red.png" ? str("red_alias.png") : std::string()) + "</array>";
                break;
        }
        body += "</dict>";
    }
    body += "</dict>";
    if (withMetadata) {
        body +=
            key("metadata") + "<dict>" + key("format") + "<integer>" + std::to_string(format) + "</integer>";
        if (!textureName.empty()) body += key("textureFileName") + str(textureName);
        body += key("size") + str("{16,8}") + "</dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

}  // namespace sprites_test
