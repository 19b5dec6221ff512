#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"

struct FT_FaceRec_;

namespace engine {

// A TrueType (or any FreeType-readable) face at one size, with the atlas its
// glyph pictures are rasterised into on first use.
//
// One point is one pixel (the engine's content scale is 1), so the size is
// the em size in pixels. Bold faces are emboldened by FreeType (the stroke
// grows and so do the advances); slanting is left to whoever draws the quads.
class FontFreeType : public Font {
public:
    // A glyph picture in the atlas.
    struct GlyphImage {
        int page = -1;                            // -1: nothing to draw (a space)
        int x = 0, y = 0, width = 0, height = 0;  // texels of the page, top left first
        // Top-left corner of the picture relative to the pen on the baseline
        // (x to the right, y up).
        int left = 0, top = 0;
    };

    // Reads the file through FileUtils. Null, with a log line naming the file
    // and the fault, when it is missing, is not a font FreeType reads, is cut
    // short or cannot be set to the size.
    static FontFreeType* create(const std::string& fontFile, float size, bool bold = false);
    ~FontFreeType() override;

    // The full path the file was read from.
    const std::string& getFontFile() const { return _file; }
    float getSize() const { return _size; }
    bool isBold() const { return _bold; }

    float getLineHeight() const override { return _lineHeight; }
    float getAscender() const override { return _ascender; }
    bool hasGlyph(char32_t code) override;
    // Glyphs the face lacks advance like its missing-glyph box, which is drawn.
    float getAdvance(char32_t code) override;
    float getKerning(char32_t left, char32_t right) override;

    // Below the baseline, positive.
    float getDescender() const { return _descender; }
    // Centre of an underline relative to the baseline (negative: below).
    float getUnderlinePosition() const { return _underlinePosition; }
    float getUnderlineThickness() const { return _underlineThickness; }
    // Centre of a strikethrough line above the baseline.
    float getStrikethroughPosition() const { return _strikePosition; }
    float getStrikethroughThickness() const { return _strikeThickness; }

    // The glyph's picture, grown by a border of `outline` pixels (0: the plain
    // glyph) and then blurred over `blur` pixels; rasterised on first use. A
    // picture larger than an atlas page is not drawn (page -1): the first such
    // glyph of the font logs one line.
    const GlyphImage& getGlyphImage(char32_t code, int outline = 0, int blur = 0);
    // The texture of an atlas page, uploaded when glyphs were added to it.
    Texture2D* getPageTexture(int page) { return _atlas.getPage(page); }
    int getPageWidth(int page) const { return _atlas.getPageWidth(page); }
    int getPageHeight(int page) const { return _atlas.getPageHeight(page); }
    int getPageCount() const { return _atlas.getPageCount(); }

private:
    FontFreeType();
    bool load(const std::string& fullPath, float size, bool bold);
    unsigned int glyphIndex(char32_t code) const;
    // Loads the glyph into the face's slot (emboldened for bold faces).
    bool loadGlyph(unsigned int index);
    GlyphImage rasterise(char32_t code, int outline, int blur);
    // Whether a width x height picture, blurred over `blur`, fits an atlas page.
    bool fitsAPage(char32_t code, long width, long height, int blur);

    std::string _file;
    float _size = 0;
    bool _bold = false;
    std::shared_ptr<const std::vector<unsigned char>> _bytes;  // FreeType reads them for the face's life
    FT_FaceRec_* _face = nullptr;
    float _lineHeight = 0, _ascender = 0, _descender = 0;
    float _underlinePosition = 0, _underlineThickness = 1;
    float _strikePosition = 0, _strikeThickness = 1;
    std::unordered_map<char32_t, float> _advances;
    std::unordered_map<uint64_t, GlyphImage> _images;  // by code, outline and blur
    FontAtlas _atlas;
    bool _oversizeLogged = false;  // a glyph too large for a page was reported
};

}  // namespace engine
