#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace engine {

// One glyph of a bitmap font: where it is in its page and how it sits on
// the line (offsets from the pen at the top of the line, y down).
struct FntChar {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

// The text form of a bitmap font description: "info", "common", "page",
// "chars", "char", "kernings" and "kerning" lines of key=value pairs.
struct FntConfig {
    int fontSize = 0;    // "info size" (its magnitude; some tools write it negative), 0 when absent
    int lineHeight = 0;  // "common lineHeight"
    int base = 0;        // "common base": from the top of a line to the baseline
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pageFiles;  // by page id
    std::unordered_map<char32_t, FntChar> chars;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

    // Parses the text form. False with the reason in `error` (the line number
    // and what is wrong) when the description is not usable: no "common" line
    // or a line height that is not positive, no page, a page id out of range
    // or without a file, a number that does not read, a glyph with a negative
    // size or on a page that does not exist. Unknown lines and keys are skipped.
    static bool parse(const std::string& text, FntConfig* out, std::string* error);
};

// A bitmap font: its description and the page textures (through the
// texture cache, from the folder of the .fnt file).
class FontFNT : public Font {
public:
    // Null, with a log line naming the file and the fault, when the file is
    // missing or malformed, a page image does not load, or a glyph lies
    // outside its page. `imageOffset` is added to every glyph's position in
    // its page (fonts packed into a bigger sheet).
    static FontFNT* create(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);

    const std::string& getFntFile() const { return _file; }
    const FntConfig& getConfig() const { return _config; }
    // Null for a code the font lacks.
    const FntChar* getChar(char32_t code) const;
    // The size the font was drawn at ("info size", else the line height).
    float getOriginalFontSize() const;
    const Vec2& getImageOffset() const { return _imageOffset; }

    float getLineHeight() const override { return static_cast<float>(_config.lineHeight); }
    float getAscender() const override { return static_cast<float>(_config.base); }
    bool hasGlyph(char32_t code) override { return getChar(code) != nullptr; }
    float getAdvance(char32_t code) override;
    float getKerning(char32_t left, char32_t right) override;

    // The page's texture. A texture that died with its backend is loaded
    // again through the texture cache; null when that fails.
    Texture2D* getPageTexture(int page);
    int getPageCount() const { return static_cast<int>(_pagePaths.size()); }
    Size getPageSize(int page) const;

private:
    FontFNT() = default;
    bool load(const std::string& fntFile, const Vec2& imageOffset);

    std::string _file;
    FntConfig _config;
    Vec2 _imageOffset;
    std::vector<std::string> _pagePaths;  // resolved beside the .fnt file
    std::vector<RefPtr<Texture2D>> _pages;
    std::vector<Size> _pageSizes;
};

}  // namespace engine
