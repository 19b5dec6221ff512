/*
 * Rasterises a set of characters with FreeType and emits either a text description of the glyphs
 * or the PNG page they sit on. Both builders run the same `draw` from the source again, so
 * placement has to stay deterministic: code points are walked in ascending order and nothing is
 * kept between calls. `draw` first places all glyphs, since the page height is known only
 * afterwards, and then copies their pixels onto the page.
 */
#include "tools/content/BitmapFontWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/content/PngEncoder.h"

namespace content {

namespace {

constexpr int kPageWidth = 256;
// The description's "spacing=1,1" is a literal in `buildBitmapFont`, so a change here has to be
// made there too.
constexpr int kGap = 1;  // free texels around each glyph, so filtering never bleeds

struct Glyph {
    uint32_t code = 0;
    int x = 0, y = 0, width = 0, height = 0;
    // The offsets lead from the pen position and the top of the line to the bitmap's top-left
    // corner; `xoffset` can be negative.
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct Drawn {
    int size = 0, lineHeight = 0, base = 0, pageHeight = 0;
    std::vector<Glyph> glyphs;
    std::vector<unsigned char> rgba;  // kPageWidth x pageHeight
};

// Returns a sorted set, so repeated characters give one glyph and their order in the source does
// not matter.
std::set<uint32_t> codePoints(const std::string& utf8) {
    std::set<uint32_t> out{' '};
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        // The mask strips the length bits of the lead byte. For C3 A9, `extra` is 1, the mask is
        // 0x1f and leaves 3, and (3 << 6) | 0x29 gives 233.
        uint32_t code = extra == 0 ? c : c & (0x3f >> extra);
        if (i + static_cast<size_t>(extra) >= utf8.size()) throw BuildError("chars: truncated UTF-8");
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        out.insert(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Rows of glyphs left to right, a new row when the page width is full.
Drawn draw(const Json& source) {
    const std::string face = text(member(source, "face", ""), "face");
    // The name is appended to GAME_FONT_DIR below, so separators and ".." are refused to keep the
    // lookup in that directory.
    if (face.find('/') != std::string::npos || face.find("..") != std::string::npos)
        throw BuildError("face: a file name of the DejaVu fonts");
    const long long size = integer(member(source, "size", ""), "size");
    if (size < 4 || size > 128) throw BuildError("size: 4 to 128 pixels");
    const std::set<uint32_t> codes = codePoints(text(member(source, "chars", ""), "chars"));

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw BuildError("FreeType cannot start");
    FT_Face ftFace = nullptr;
    const std::string path = std::string(GAME_FONT_DIR) + "/" + face;
    if (FT_New_Face(library, path.c_str(), 0, &ftFace) != 0) {
        FT_Done_FreeType(library);
        throw BuildError("face: cannot load " + face);
    }
    FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(size));

    Drawn drawn;
    drawn.size = static_cast<int>(size);
    // FreeType's scaled metrics are in 1/64 pixel, so the shift by 6 yields whole pixels: 2432
    // becomes 38.
    drawn.lineHeight = static_cast<int>(ftFace->size->metrics.height >> 6);
    drawn.base = static_cast<int>(ftFace->size->metrics.ascender >> 6);
    struct Bitmap {
        std::vector<unsigned char> alpha;
    };
    // Runs parallel to `drawn.glyphs`: entry i of both belongs to the same character.
    std::vector<Bitmap> bitmaps;
    int penX = kGap, penY = kGap, rowHeight = 0;
    for (uint32_t code : codes) {
        // A character that fails to load is left out of both lists, so the description's count
        // covers only glyphs that were drawn.
        if (FT_Load_Char(ftFace, code, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = ftFace->glyph;
        Glyph g;
        g.code = code;
        g.width = static_cast<int>(slot->bitmap.width);
        g.height = static_cast<int>(slot->bitmap.rows);
        g.xoffset = slot->bitmap_left;
        // `bitmap_top` counts upwards from the baseline, the description downwards from the line's
        // top: base 30 and top 24 give 6.
        g.yoffset = drawn.base - slot->bitmap_top;
        g.xadvance = static_cast<int>(slot->advance.x >> 6);
        // The gap on the right counts as well: a glyph 20 wide still fits at x 235 (235 + 20 + 1 =
        // 256), but at 236 it moves to the next row.
        if (penX + g.width + kGap > kPageWidth) {
            penX = kGap;
            penY += rowHeight + kGap;
            rowHeight = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.width + kGap;
        rowHeight = std::max(rowHeight, g.height);
        Bitmap b;
        // The slot's buffer is reused by the next FT_Load_Char, so the pixels are copied now.
        // Source rows are `pitch` bytes apart, the copy is packed to `width`.
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                b.alpha.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
        bitmaps.push_back(std::move(b));
        drawn.glyphs.push_back(g);
    }
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);

    drawn.pageHeight = std::max(1, penY + rowHeight + kGap);
    drawn.rgba.assign(static_cast<size_t>(kPageWidth * drawn.pageHeight) * 4, 0);
    for (size_t i = 0; i < drawn.glyphs.size(); ++i) {
        const Glyph& g = drawn.glyphs[i];
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                unsigned char* p = &drawn.rgba[static_cast<size_t>((g.y + y) * kPageWidth + g.x + x) * 4];
                // Coverage goes into alpha alone; the colour stays white even at soft edges.
                p[0] = p[1] = p[2] = 255;
                p[3] = bitmaps[i].alpha[static_cast<size_t>(y * g.width + x)];
            }
    }
    return drawn;
}

}  // namespace

void buildBitmapFont(const Json& source, BinaryWriter& out) {
    const Drawn drawn = draw(objectOf(source, ""));
    std::string page = text(member(source, "page", ""), "page");
    // Keeps what follows the last slash: "fonts/score.png" becomes "score.png". A path ending in a
    // slash leaves nothing and is refused, as is a quote, which would end the quoted value early.
    page = page.substr(page.find_last_of('/') == std::string::npos ? 0 : page.find_last_of('/') + 1);
    if (page.empty() || page.find('"') != std::string::npos) throw BuildError("page: a picture file name");
    std::string fnt = "info face=\"" + text(member(source, "face", ""), "face") +
                      "\" size=" + std::to_string(drawn.size) +
                      " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
                      "spacing=1,1\n";
    fnt += "common lineHeight=" + std::to_string(drawn.lineHeight) + " base=" + std::to_string(drawn.base) +
           " scaleW=" + std::to_string(kPageWidth) + " scaleH=" + std::to_string(drawn.pageHeight) +
           " pages=1 packed=0\n";
    fnt += "page id=0 file=\"" + page + "\"\n";
    fnt += "chars count=" + std::to_string(drawn.glyphs.size()) + "\n";
    for (const Glyph& g : drawn.glyphs)
        fnt += "char id=" + std::to_string(g.code) + " x=" + std::to_string(g.x) +
               " y=" + std::to_string(g.y) + " width=" + std::to_string(g.width) +
               " height=" + std::to_string(g.height) + " xoffset=" + std::to_string(g.xoffset) +
               " yoffset=" + std::to_string(g.yoffset) + " xadvance=" + std::to_string(g.xadvance) +
               " page=0 chnl=15\n";
    out.raw(reinterpret_cast<const unsigned char*>(fnt.data()), fnt.size());
}

void buildBitmapFontPage(const Json& source, BinaryWriter& out) {
    const Drawn drawn = draw(objectOf(source, ""));
    const std::vector<unsigned char> png = encodePng(drawn.rgba, kPageWidth, drawn.pageHeight);
    out.raw(png.data(), png.size());
}

}  // namespace content
