#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/LabelLayout.h"
#include "engine/scene/Node.h"

namespace engine {

class Font;
class FontFNT;
class Sprite;
class FontFreeType;
class Texture2D;

// The TrueType settings of a label: file and size, and the styles that go
// with the font. A label's getTTFConfig() reflects the styles enabled on it,
// so a copy handed back through setTTFConfig() (with another file, say)
// keeps them.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    int outlineSize = 0;  // > 0: outlined, in the label's outline colour
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TTFConfig(const std::string& filePath = std::string(), float size = 12, int outline = 0,
              bool useItalics = false, bool useBold = false, bool useUnderline = false,
              bool useStrikethrough = false)
        : fontFilePath(filePath),
          fontSize(size),
          outlineSize(outline),
          italics(useItalics),
          bold(useBold),
          underline(useUnderline),
          strikethrough(useStrikethrough) {}
};

enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ITALICS, BOLD, UNDERLINE, STRIKETHROUGH, ALL };

// A node that shows a UTF-8 text in a TrueType font (a file, or a "system
// font" name), or in a bitmap font (the text .fnt description and its page
// images).
//
// Layout happens as soon as anything that changes it is set, so the content
// size is always that of the laid-out text (or the dimensions, when given);
// glyph quads are made when the label is next drawn. The anchor point starts
// in the middle.
//
// Dimensions make a box: the text wraps at its width and is aligned in it;
// in its height the text is aligned, and lines that do not fit in it are not
// drawn. Glyph pictures reaching past the box (bearings, outlines, shadows)
// are cut at its edges. Without dimensions, a maximum line width wraps the
// text and the content is as wide as the widest line.
//
// Effects: TrueType labels draw a shadow, a glow and an outline (extra
// passes of grown and blurred glyph pictures in the same alpha atlas) under
// the text, and underline or strikethrough lines over it. Bitmap fonts take
// the shadow (without blur), italics and the lines; outline, glow and bold do
// not apply to them. An outline grows the content by twice its size.
//
// Colour: the text colour times the node's displayed colour; every pass
// takes the displayed opacity, so a fading parent fades the effects too.
//
// A font that cannot be loaded is logged; create* then returns null, and a
// label changed to such a font keeps the one it had.
class Label : public Node {
public:
    enum class Overflow {
        NONE,           // the box's height aligns; lines outside it are not drawn
        CLAMP,          // as NONE, and glyphs past the box's width are not drawn either
        SHRINK,         // the font gets smaller until the text fits the box
        RESIZE_HEIGHT,  // the box grows or shrinks to the text's height
    };
    enum class LabelType { TTF, SYSTEM_FONT, BMFONT };

    // A system-font label (size 12) without text.
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Any name stands for DejaVu Sans from GAME_FONT_DIR; names with "bold"
    // in them (any case) for its bold face.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);

    // The font file a system font name stands for.
    static std::string systemFontFile(const std::string& fontName, bool bold = false);

    bool init() override;

    // --- font -----------------------------------------------------------
    LabelType getLabelType() const { return _type; }
    // False (logged, label unchanged) when the font cannot be loaded.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    // `fontSize` 0 keeps the font's own size (see setBMFontSize).
    bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO,
                           float fontSize = 0);
    bool setBMFontFilePath(const std::string& bmfontFilePath, float fontSize) {
        return setBMFontFilePath(bmfontFilePath, Vec2::ZERO, fontSize);
    }
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    // Scales a bitmap font's glyphs to this size (relative to the size the
    // font was drawn at); 0 or below: the font's own size.
    void setBMFontSize(float fontSize);
    float getBMFontSize() const;
    // Makes the label a system-font label.
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _systemFontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _systemFontSize; }
    // The size the glyphs are drawn at (smaller than asked under SHRINK).
    float getRenderingFontSize() const;
    // The font drawing the text now; null when none could be loaded.
    Font* getFont() const;

    // --- text -----------------------------------------------------------
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _utf8; }
    // Characters (code points), not bytes.
    int getStringLength() const { return static_cast<int>(_text.size()); }
    int getStringNumLines() const { return static_cast<int>(_layout.lines.size()); }

    // --- colour and effects -------------------------------------------
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    // A size of 0 or below turns the outline off (TrueType only).
    void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    void enableGlow(const Color4B& glowColor);
    void enableItalics();
    void enableBold();
    void enableUnderline();
    void enableStrikethrough();
    void disableEffect();
    void disableEffect(LabelEffect effect);
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlur; }
    bool isOutlineEnabled() const { return _ttfConfig.outlineSize > 0; }
    int getOutlineSize() const { return _ttfConfig.outlineSize > 0 ? _ttfConfig.outlineSize : -1; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    bool isGlowEnabled() const { return _glowEnabled; }
    const Color4B& getGlowColor() const { return _glowColor; }
    bool isItalicsEnabled() const { return _ttfConfig.italics; }
    bool isBoldEnabled() const { return _ttfConfig.bold; }
    bool isUnderlineEnabled() const { return _ttfConfig.underline; }
    bool isStrikethroughEnabled() const { return _ttfConfig.strikethrough; }

    // --- layout ---------------------------------------------------------
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    // 0: no limit. Ignored while the dimensions have a width.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    const Size& getDimensions() const { return _dimensions; }
    // 0: the font's.
    void setLineHeight(float height);
    float getLineHeight() const;
    // Extra room between lines (may be negative).
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return _lineSpacing; }
    // Extra room between neighbouring characters.
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }
    // Wrapping at the width (on by default).
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return _wrap; }

    // Lays out and makes the glyph quads now rather than at the next draw.
    void updateContent();
    const text::TextLayout& getLayout() const { return _layout; }
    // The advance box (pen to pen, line bottom to line top) of the
    // character at `index` (code points), in the label's space; Rect::ZERO
    // for a line break, an index out of range or a clipped line.
    Rect getLetterRect(int index) const;

    // --- letters --------------------------------------------------------
    // A sprite per drawn glyph, for effects on single characters. The first
    // call switches the label to letters: from then on the fill of its text
    // is drawn by these sprites, protected children of the label at their
    // glyphs' places (so they move, fade and turn with it, and each can be
    // moved, faded or hidden on its own); shadow, glow, outline and lines
    // stay the label's. Characters that are not drawn (white space, line
    // breaks, clipped lines) have no letter. A layout change (text, font,
    // size, box) makes new letters, detaching the old ones; a colour change
    // recolours the same ones. Letters are not slanted by italics nor cut at
    // the box's edges. In text order; the label retains them.
    const std::vector<Sprite*>& getLetterSprites();
    // The letter of the character at `index` (code points); null for a
    // character without one.
    Sprite* getLetter(int index);

    // --- node -----------------------------------------------------------
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void updateColor() override { _quadsDirty = true; }

protected:
    Label();
    ~Label() override;

private:
    // Which picture of a glyph a pass draws.
    enum class Pass { SHADOW, GLOW, OUTLINE, FILL };
    struct Batch {
        enum class Source { TTF_PAGE, FNT_PAGE, LINE_TEXEL } source = Source::TTF_PAGE;
        int page = 0;
        std::vector<V3F_C4B_T2F_Quad> quads;
    };

    bool loadTTF(const std::string& file, float size, bool bold, bool logFailure);
    void assignText(const std::string& text);
    // The last steps of every create: the text laid out, the label auto-released.
    static Label* finishCreate(Label* label, const std::string& text);
    void relayout();
    // `lineHeightScale` scales a line height that was set (shrinking).
    text::LayoutOptions layoutOptions(float scale, float lineHeightScale) const;
    float padding() const;
    float bitmapScale() const;
    void shrinkToFit();
    void buildQuads();
    void addGlyphPass(Pass pass, const Color4B& color, const Vec2& offset);
    void addLines(const Color4B& color);
    // Where glyph `g`'s fill picture goes in the label and where it is in
    // its page (points from the page's top left, before `scale`); false for
    // a glyph without a picture.
    bool fillPicture(const text::PlacedGlyph& g, Rect* placed, Texture2D** page, Rect* inPage, float* scale);
    void updateLetters(const Color4B& color);
    void dropLetters();
    void addQuad(Batch::Source source, int page, const Rect& rect, float baseline, float u0, float v0,
                 float u1, float v1, const Color4B& color);
    Color4B fillColor() const;
    Color4B effectColor(const Color4B& color) const;

    LabelType _type = LabelType::SYSTEM_FONT;
    std::string _utf8;
    std::u32string _text;

    TTFConfig _ttfConfig;
    std::string _systemFontName;
    float _systemFontSize = 12;
    std::string _bmFontPath;
    Vec2 _bmImageOffset;
    float _bmFontSize = 0;  // 0: the bitmap font's own

    // The fonts drawing now: the TrueType one at the rendering size (set for
    // TTF and system-font labels), or the bitmap one.
    RefPtr<FontFreeType> _ttfFont;
    RefPtr<FontFNT> _fntFont;
    float _fontScale = 1;       // bitmap fonts: the glyphs' scale (shrinking included)
    bool _fontMissing = false;  // the system font could not be loaded (logged once)

    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    bool _shadowEnabled = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset{2, -2};
    int _shadowBlur = 0;
    bool _glowEnabled = false;
    Color4B _glowColor = Color4B::WHITE;

    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    float _maxLineWidth = 0;
    Size _dimensions;
    float _lineHeight = 0;
    float _lineSpacing = 0;
    float _additionalKerning = 0;
    Overflow _overflow = Overflow::NONE;
    bool _wrap = true;

    text::TextLayout _layout;
    bool _quadsDirty = true;
    bool _lettersWanted = false;      // set by the first getLetterSprites, for good
    bool _lettersStale = true;        // the layout changed since the letters were made
    std::vector<Sprite*> _letters;    // retained; protected children while they are the label's
    std::vector<int> _letterIndices;  // the character index of each letter
    std::vector<Batch> _batches;      // in drawing order
};

}  // namespace engine
