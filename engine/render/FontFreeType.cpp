/*
 * Turns a font file into line metrics and glyph pictures at one pixel size, using FreeType.
 * `create` resolves the path and `load` opens a face over the file's bytes, sets the size and
 * derives the metrics; if that fails, the object is deleted and null returned. Layout then asks
 * for advances and kerning, while drawing asks for glyph images, which are rasterised on first
 * request, optionally outlined and blurred, and placed in the atlas. Advances and images both load
 * through the face's single glyph slot, so each load overwrites the glyph before it.
 */
#include "engine/render/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
constexpr const char* kTag = "text";

// The lambda runs once, so a failed start is remembered as null and not tried again; `load` tests
// for that null before it opens a face.
FT_Library library() {
    // One library for the process; FreeType keeps no per-thread state in it
    // that matters to a single-threaded engine.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            ENGINE_LOGE(kTag, "FreeType could not be started: no TrueType text can be drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// File bytes shared by the faces of one file at different sizes.
std::shared_ptr<const std::vector<unsigned char>> fileBytes(const std::string& fullPath) {
    // Weak entries let the bytes go when the last face using them dies. An expired entry stays in
    // the map and is replaced when the path is read again.
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> cache;
    auto it = cache.find(fullPath);
    if (it != cache.end())
        if (auto bytes = it->second.lock()) return bytes;
    Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (data.isNull()) return nullptr;
    auto bytes = std::make_shared<const std::vector<unsigned char>>(std::move(data.bytes()));
    cache[fullPath] = bytes;
    return bytes;
}

// Font tables are big-endian; joining single bytes works on any host and at any alignment. Bytes
// 00 01 00 00 give 0x00010000.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// FreeType opens a TrueType file whose tail is missing and only fails (or
// draws garbage) when a glyph from the lost part is asked for; checking the
// table directory against the file's size catches a cut file up front.
bool sfntTablesFit(const std::vector<unsigned char>& d, std::string* why) {
    const size_t n = d.size();
    if (n < 12) {
        *why = "shorter than a font header (" + std::to_string(n) + " bytes)";
        return false;
    }
    const uint32_t version = be32(d.data());
    const bool sfnt = version == 0x00010000u || version == 0x4F54544Fu /* OTTO */ ||
                      version == 0x74727565u /* true */ || version == 0x74797031u /* typ1 */;
    if (!sfnt) return true;  // collections and other formats: FreeType judges
    // The 12-byte header is followed by one 16-byte record per table, so 10 tables need 12 + 160 =
    // 172 bytes before any record may be read.
    const size_t tables = be16(d.data() + 4);
    if (12 + 16 * tables > n) {
        *why = "its table directory is cut short";
        return false;
    }
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* rec = d.data() + 12 + 16 * i;
        const uint32_t offset = be32(rec + 8), length = be32(rec + 12);
        // Comparing with `n - offset` avoids a 32-bit sum that could wrap. In a 1000-byte file,
        // offset 900 with length 200 fails because 200 > 100, and the message widens to 64 bits to
        // report byte 1100.
        if (offset > n || length > n - offset) {
            *why = "table '" + std::string(reinterpret_cast<const char*>(rec), 4) + "' ends at byte " +
                   std::to_string(uint64_t(offset) + length) + " of a " + std::to_string(n) + "-byte file";
            return false;
        }
    }
    return true;
}

// Packs code, outline and blur into separate bit ranges: code 0x41, outline 2 and blur 3 give
// 0x0003000200000041. Clamping keeps a large or negative value from spilling into its neighbour's
// bits.
uint64_t imageKey(char32_t code, int outline, int blur) {
    return uint64_t(code) | (uint64_t(std::clamp(outline, 0, 0xFFFF)) << 32) |
           (uint64_t(std::clamp(blur, 0, 0xFFFF)) << 48);
}

// Two box passes each way: close enough to a gaussian for soft shadows and glows.
void boxBlur(std::vector<uint8_t>& px, int w, int h, int radius) {
    if (radius <= 0 || w <= 0 || h <= 0) return;
    std::vector<uint8_t> tmp(px.size());
    // Pixels outside the picture count as 0 while the divisor stays the full window, so ink fades
    // towards the border. With radius 1, a row 0 0 255 0 0 becomes 0 85 85 85 0, and a second
    // horizontal pass makes it 28 56 85 56 28.
    const int window = 2 * radius + 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            int sum = 0;
            const uint8_t* row = &px[static_cast<size_t>(y) * w];
            // The sum is built once for x = 0 and then slides, dropping one pixel and adding one
            // per step, so the cost per pixel does not grow with the radius.
            for (int x = -radius; x <= radius; ++x) sum += (x >= 0 && x < w) ? row[x] : 0;
            for (int x = 0; x < w; ++x) {
                tmp[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(sum / window);
                const int out = x - radius, in = x + radius + 1;
                if (out >= 0) sum -= row[out];
                if (in < w) sum += row[in];
            }
        }
        // The vertical half reads `tmp` and writes back to `px`, which leaves the result where the
        // next pass, and finally the caller, expects it.
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += (y >= 0 && y < h) ? tmp[static_cast<size_t>(y) * w + x] : 0;
            for (int y = 0; y < h; ++y) {
                px[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(sum / window);
                const int out = y - radius, in = y + radius + 1;
                if (out >= 0) sum -= tmp[static_cast<size_t>(out) * w + x];
                if (in < h) sum += tmp[static_cast<size_t>(in) * w + x];
            }
        }
    }
}
}  // namespace

FontFreeType::FontFreeType() : _atlas(512) {}

// The destructor body runs before the members are destroyed, so `_bytes` still exists while
// FreeType closes the face that reads from it.
FontFreeType::~FontFreeType() {
    if (_face) FT_Done_Face(_face);
}

FontFreeType* FontFreeType::create(const std::string& fontFile, float size, bool bold) {
    if (fontFile.empty()) {
        ENGINE_LOGE(kTag, "no font file given");
        return nullptr;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (full.empty()) {
        ENGINE_LOGE(kTag, "font file \"%s\" not found", fontFile.c_str());
        return nullptr;
    }
    auto* font = new FontFreeType();
    if (!font->load(full, size, bold)) {
        // Deleting also closes a face that `load` had already stored before it failed.
        delete font;
        return nullptr;
    }
    font->autorelease();
    return font;
}

bool FontFreeType::load(const std::string& fullPath, float size, bool bold) {
    FT_Library lib = library();
    if (!lib) return false;
    _file = fullPath;
    _size = size;
    _bold = bold;
    _bytes = fileBytes(fullPath);
    if (!_bytes || _bytes->empty()) {
        ENGINE_LOGE(kTag, "font file \"%s\" could not be read", fullPath.c_str());
        return false;
    }
    std::string why;
    if (!sfntTablesFit(*_bytes, &why)) {
        ENGINE_LOGE(kTag, "font file \"%s\" is corrupt: %s", fullPath.c_str(), why.c_str());
        return false;
    }
    FT_Face face = nullptr;
    FT_Error err = FT_New_Memory_Face(lib, _bytes->data(), static_cast<FT_Long>(_bytes->size()), 0, &face);
    if (err != 0 || !face) {
        ENGINE_LOGE(kTag, "font file \"%s\" is not a font FreeType can read (error %d)", fullPath.c_str(),
                    err);
        return false;
    }
    // Stored before the remaining checks, so that a later failure leaves the face to the
    // destructor instead of leaking it.
    _face = face;
    // A font without a Unicode map, such as some symbol fonts, falls back to its first map;
    // character codes are then looked up in that map's own encoding.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);
    // Sizes are in 1/64 point and 72 dpi makes a point one pixel, so size 24.5 is passed as 1568.
    // The width of 0 means the same as the height.
    err = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72);
    if (err != 0) {
        ENGINE_LOGE(kTag, "font file \"%s\" cannot be set to size %g (error %d)", fullPath.c_str(), size,
                    err);
        return false;
    }
    // Loading one glyph proves that the outlines can be read at this size. A font without 'A'
    // yields index 0, its missing-glyph box, which serves the test as well.
    unsigned int probe = FT_Get_Char_Index(face, 'A');
    if (FT_Load_Glyph(face, probe, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
        FT_Load_Glyph(face, probe, FT_LOAD_DEFAULT) != 0) {
        ENGINE_LOGE(kTag, "font file \"%s\" is corrupt: its glyphs do not load", fullPath.c_str());
        return false;
    }

    // Metrics are in 1/64 pixel. FreeType's descender is normally negative, so its sign is
    // flipped; a missing line height falls back to ascender plus descender, then to the size.
    const FT_Size_Metrics& m = face->size->metrics;
    _ascender = static_cast<float>(m.ascender) / 64.0f;
    _descender = -static_cast<float>(m.descender) / 64.0f;
    _lineHeight = static_cast<float>(m.height) / 64.0f;
    if (_lineHeight <= 0) _lineHeight = _ascender + _descender;
    if (_lineHeight <= 0) _lineHeight = size;
    // Scalable faces give these values in font units, and `y_scale` turns them into 1/64 pixels.
    // With 2048 units per em at size 32 the scale is 1.0, so a position of -200 becomes -200 / 64
    // = -3.125 pixels.
    if (FT_IS_SCALABLE(face)) {
        _underlinePosition = static_cast<float>(FT_MulFix(face->underline_position, m.y_scale)) / 64.0f;
        _underlineThickness = static_cast<float>(FT_MulFix(face->underline_thickness, m.y_scale)) / 64.0f;
    } else {
        _underlinePosition = -_descender * 0.5f;
        _underlineThickness = size / 14.0f;
    }
    _underlineThickness = std::max(1.0f, _underlineThickness);
    _strikeThickness = _underlineThickness;
    _strikePosition = _ascender * 0.3f;
    // The font's own strikeout values replace the estimate above when it has a usable OS/2 table;
    // FreeType marks an absent one with version 0xFFFF.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFFu && FT_IS_SCALABLE(face) && os2->yStrikeoutSize > 0) {
        _strikePosition = static_cast<float>(FT_MulFix(os2->yStrikeoutPosition, m.y_scale)) / 64.0f;
        _strikeThickness =
            std::max(1.0f, static_cast<float>(FT_MulFix(os2->yStrikeoutSize, m.y_scale)) / 64.0f);
    }
    return true;
}

// Returns 0 for a code the face lacks. Index 0 is the missing-glyph box, so callers can load it
// like any other glyph.
unsigned int FontFreeType::glyphIndex(char32_t code) const { return FT_Get_Char_Index(_face, code); }

bool FontFreeType::loadGlyph(unsigned int index) {
    // Outlines are preferred over embedded bitmaps, since outlines can be emboldened and stroked;
    // the second attempt serves faces that have bitmaps alone.
    if (FT_Load_Glyph(_face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
        FT_Load_Glyph(_face, index, FT_LOAD_DEFAULT) != 0)
        return false;
    if (_bold && _face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(_face->glyph);
    return true;
}

bool FontFreeType::hasGlyph(char32_t code) { return glyphIndex(code) != 0; }

// Measured after `loadGlyph`, so a bold face reports the widened advance. A glyph that does not
// load is cached as 0 and not tried again.
float FontFreeType::getAdvance(char32_t code) {
    auto it = _advances.find(code);
    if (it != _advances.end()) return it->second;
    float advance = 0;
    if (loadGlyph(glyphIndex(code))) advance = static_cast<float>(_face->glyph->advance.x) / 64.0f;
    _advances.emplace(code, advance);
    return advance;
}

float FontFreeType::getKerning(char32_t left, char32_t right) {
    if (!FT_HAS_KERNING(_face)) return 0;
    FT_Vector v{0, 0};
    if (FT_Get_Kerning(_face, glyphIndex(left), glyphIndex(right), FT_KERNING_DEFAULT, &v) != 0) return 0;
    return static_cast<float>(v.x) / 64.0f;
}

const FontFreeType::GlyphImage& FontFreeType::getGlyphImage(char32_t code, int outline, int blur) {
    const uint64_t key = imageKey(code, outline, blur);
    auto it = _images.find(key);
    // Failed and empty pictures are cached too, with page -1. The returned reference survives
    // later insertions, because an unordered_map does not move its elements when it grows.
    if (it == _images.end()) it = _images.emplace(key, rasterise(code, outline, blur)).first;
    return it->second;
}

bool FontFreeType::fitsAPage(char32_t code, long width, long height, int blur) {
    // Two box passes of radius `blur` spread ink up to 2 * blur pixels on each side, so a 20x30
    // glyph with blur 4 needs 36x46.
    const long pad = 2L * std::clamp(blur, 0, 0xFFFF);
    if (_atlas.fits(width + 2 * pad, height + 2 * pad)) return true;
    if (!_oversizeLogged)
        ENGINE_LOGW(kTag,
                    "font \"%s\" at size %g: glyph U+%04X (%ldx%ld pixels with its blur) is larger than a "
                    "%dx%d glyph page; glyphs that large are not drawn",
                    _file.c_str(), _size, static_cast<unsigned>(code), width + 2 * pad, height + 2 * pad,
                    _atlas.getPageSize(), _atlas.getPageSize());
    _oversizeLogged = true;
    return false;
}

FontFreeType::GlyphImage FontFreeType::rasterise(char32_t code, int outline, int blur) {
    GlyphImage image;
    if (!loadGlyph(glyphIndex(code))) return image;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(_face->glyph, &glyph) != 0) return image;
    if (outline > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(library(), &stroker) == 0) {
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border only: the glyph grown by the stroke, filled.
            FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
    }
    // Sized before rendering: FreeType would allocate the whole bitmap of a
    // huge glyph (a vast outline, an enormous size or border) first.
    FT_BBox box;
    // The control box encloses the outline in whole pixels, so it bounds the bitmap without
    // rendering it.
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
    if (!fitsAPage(code, static_cast<long>(box.xMax - box.xMin), static_cast<long>(box.yMax - box.yMin),
                   blur)) {
        FT_Done_Glyph(glyph);
        return image;
    }
    // On success the outline glyph is destroyed and `glyph` points to the bitmap; on failure it
    // still holds the old one. Either way one `FT_Done_Glyph` is due.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return image;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bitmapGlyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // A space has an empty bitmap and skips this block, keeping page -1.
    if (w > 0 && h > 0 && (bm.pixel_mode == FT_PIXEL_MODE_GRAY || bm.pixel_mode == FT_PIXEL_MODE_MONO) &&
        fitsAPage(code, w, h, blur)) {
        const int pad = 2 * std::max(0, blur);
        const int pw = w + 2 * pad, ph = h + 2 * pad;
        std::vector<uint8_t> px(static_cast<size_t>(pw) * ph, 0);
        const int pitch = bm.pitch;
        for (int y = 0; y < h; ++y) {
            // With a negative pitch the rows are taken bottom first: for h = 3 and pitch -4, row y
            // = 0 starts at byte 8.
            const unsigned char* row = pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * pitch
                                                  : bm.buffer + static_cast<ptrdiff_t>(h - 1 - y) * -pitch;
            for (int x = 0; x < w; ++x) {
                // Mono bitmaps pack eight pixels per byte, leftmost in the high bit: x = 10 reads
                // byte 1 with mask 0x20.
                uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_GRAY
                                ? row[x]
                                : static_cast<uint8_t>((row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0);
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays != 256 && bm.num_grays > 1)
                    v = static_cast<uint8_t>(v * 255 / (bm.num_grays - 1));
                px[static_cast<size_t>(y + pad) * pw + (x + pad)] = v;
            }
        }
        boxBlur(px, pw, ph, blur);
        FontAtlas::Slot slot = _atlas.add(px.data(), pw, ph);
        image.page = slot.page;
        image.x = slot.x;
        image.y = slot.y;
        image.width = slot.width;
        image.height = slot.height;
        // The padding enlarged the picture on each side, so its corner moves left and up by `pad`
        // to keep the ink in place relative to the pen.
        image.left = bitmapGlyph->left - pad;
        image.top = bitmapGlyph->top + pad;
    }
    FT_Done_Glyph(glyph);
    return image;
}

}  // namespace engine
