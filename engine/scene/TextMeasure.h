#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Font.h"

namespace engine {

// How a text is set: what layout code needs to know to measure it.
struct TextStyle {
    // A TrueType file, or a system font name (see Label::systemFontFile).
    std::string font;
    float size = 12;
    bool bold = false;
    // An outline of this size (> 0) adds twice the size to width and height.
    int outlineSize = 0;
    float additionalKerning = 0;  // between neighbouring characters
    float lineSpacing = 0;        // between lines
};

struct TextMetrics {
    float width = 0, height = 0;
    int glyphCount = 0;  // characters (code points)
    int lineCount = 0;
};

// Measures texts as labels lay them out: "\n" breaks lines, and with a
// maximum width the text wraps as a label of that width would. The empty
// text measures 0 x 0; a longer prefix of a line never measures narrower.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextMetrics measure(const std::string& utf8, const TextStyle& style, float maxWidth = 0) = 0;

    float width(const std::string& utf8, const TextStyle& style) { return measure(utf8, style).width; }
    float height(const std::string& utf8, const TextStyle& style) { return measure(utf8, style).height; }
    static int glyphCount(const std::string& utf8);

    // The measurer for layout code that is not handed one: FreeType unless
    // a test installed another. setShared returns the one it replaces; null
    // puts the FreeType one back.
    static TextMeasurer& shared();
    static std::shared_ptr<TextMeasurer> setShared(std::shared_ptr<TextMeasurer> measurer);
};

// The real fonts, through FreeType: a font that is not an existing file is
// taken as a system font name. A font that cannot be loaded at all measures
// 0 x 0 (logged by the font).
class FreeTypeTextMeasurer : public TextMeasurer {
public:
    TextMetrics measure(const std::string& utf8, const TextStyle& style, float maxWidth = 0) override;
};

// A font every character of which advances the same, whatever the size:
// line height and ascender fixed too, no kerning. For tests of layout code.
class FixedAdvanceFont : public Font {
public:
    explicit FixedAdvanceFont(float advance = 10, float lineHeight = 20, float ascender = 16)
        : _advance(advance), _lineHeight(lineHeight), _ascender(ascender) {}
    float getLineHeight() const override { return _lineHeight; }
    float getAscender() const override { return _ascender; }
    bool hasGlyph(char32_t) override { return true; }
    float getAdvance(char32_t) override { return _advance; }
    float getKerning(char32_t, char32_t) override { return 0; }

private:
    float _advance, _lineHeight, _ascender;
};

// Measures with a FixedAdvanceFont, so a test knows every width up front:
// a line of n characters is n x advance wide (plus kerning and outline), a
// text of k lines k x line height high (plus spacing and outline).
class FixedAdvanceTextMeasurer : public TextMeasurer {
public:
    explicit FixedAdvanceTextMeasurer(float advance = 10, float lineHeight = 20);
    ~FixedAdvanceTextMeasurer() override;
    TextMetrics measure(const std::string& utf8, const TextStyle& style, float maxWidth = 0) override;

private:
    FixedAdvanceFont* _font;  // owned (one reference)
};

// Installs a measurer as the shared one for its scope (tests).
class ScopedTextMeasurer {
public:
    explicit ScopedTextMeasurer(std::shared_ptr<TextMeasurer> measurer)
        : _previous(TextMeasurer::setShared(std::move(measurer))) {}
    ~ScopedTextMeasurer() { TextMeasurer::setShared(std::move(_previous)); }
    ScopedTextMeasurer(const ScopedTextMeasurer&) = delete;
    ScopedTextMeasurer& operator=(const ScopedTextMeasurer&) = delete;

private:
    std::shared_ptr<TextMeasurer> _previous;
};

}  // namespace engine
