/*
 * Shows text from a TrueType face or a bitmap font, as textured quads or as one sprite per letter.
 * Setters that alter metrics call relayout(), which finds the font, places the glyphs in _layout
 * and sets the content size; those that alter looks just set _quadsDirty. buildQuads() later turns
 * _layout into _batches, back to front, and draw() sends one command per batch. Once letter
 * sprites have been asked for, the fill comes from protected child sprites instead of quads. Glyph
 * positions stay in _layout, so a colour change costs no new layout.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontFNT.h"
#include "engine/render/FontFreeType.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

#ifndef GAME_FONT_DIR
#define GAME_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {

namespace {
constexpr const char* kTag = "text";
// Horizontal shift per point of height of slanted text (about 11 degrees).
constexpr float kItalicSlant = 0.2f;
constexpr float kMaxFontSize = 1024;

float sanitisedSize(float size, const char* what) {
    // Written as a negation so that NaN, which fails every comparison, is caught along with zero
    // and negative sizes.
    if (!(size > 0)) {
        ENGINE_LOGW(kTag, "%s font size %g is not positive; 12 is used", what, static_cast<double>(size));
        return 12;
    }
    if (size > kMaxFontSize) {
        ENGINE_LOGW(kTag, "%s font size %g is too large; %g is used", what, static_cast<double>(size),
                    static_cast<double>(kMaxFontSize));
        return kMaxFontSize;
    }
    return size;
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2. Rounding the same way on
// both sides of zero keeps glyph spacing even.
float snap(float v) { return std::floor(v + 0.5f); }

// Multiplies two bytes as fractions of 255, rounded to nearest. 255 leaves the other value
// unchanged, and 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t scale8(int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// A white 4 x 4 alpha texture the underline and strikethrough quads sample
// from the middle of. Kept outside the texture cache (it is nobody's file)
// and made again when its backend went away.
Texture2D* lineTexel() {
    // One texture serves all labels, and this pointer holds its reference; callers must not
    // release what they get.
    static Texture2D* texel = nullptr;
    if (texel && texel->isValid()) return texel;
    if (texel) texel->release();
    texel = new Texture2D();
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                               255, 255, 255, 255, 255, 255, 255, 255};
    if (!texel->initWithData(white, sizeof white, PixelFormat::A8, 4, 4, Size(4, 4), false)) {
        // After a failure the pointer is null again, so the next call retries; draw() leaves out
        // the line quads meanwhile.
        texel->release();
        texel = nullptr;
    }
    return texel;
}
}  // namespace

// --- creation ------------------------------------------------------------

Label::Label() = default;
// The letters are let go here, while the Node part and its child list still exist; the base
// destructor runs afterwards.
Label::~Label() { dropLetters(); }

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Label* Label::create() {
    auto* label = new Label();
    label->init();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->init();
    if (!label->setTTFConfig(TTFConfig(fontFile, fontSize))) {
        // The label still has just the reference from new, as autorelease comes last in
        // finishCreate(), so release() frees it.
        label->release();
        return nullptr;
    }
    // The fields are written directly because finishCreate() lays the text out once; each setter
    // would run a layout of its own.
    label->_hAlign = hAlignment;
    label->_vAlign = vAlignment;
    label->_dimensions = dimensions;
    return finishCreate(label, text);
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* label = new Label();
    label->init();
    if (!label->setTTFConfig(config)) {
        label->release();
        return nullptr;
    }
    label->_hAlign = hAlignment;
    // Negative widths become 0, as in setMaxLineWidth().
    label->_maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    return finishCreate(label, text);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = new Label();
    label->init();
    label->_systemFontName = fontName;
    label->_systemFontSize = sanitisedSize(fontSize, "system");
    // The face is loaded now, so that a missing font makes the creator return null.
    // setSystemFontName() instead leaves loading to relayout(), which logs a failure and shows
    // nothing.
    if (!label->loadTTF(systemFontFile(fontName), label->_systemFontSize, false, true)) {
        label->release();
        return nullptr;
    }
    label->_type = LabelType::SYSTEM_FONT;
    // File and size are mirrored into _ttfConfig, as the two system font setters also do, so that
    // it describes the face in use.
    label->_ttfConfig.fontFilePath = systemFontFile(fontName);
    label->_ttfConfig.fontSize = label->_systemFontSize;
    label->_hAlign = hAlignment;
    label->_vAlign = vAlignment;
    label->_dimensions = dimensions;
    return finishCreate(label, text);
}

Label* Label::createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
                               TextHAlignment hAlignment, int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    label->init();
    if (!label->setBMFontFilePath(bmfontFilePath, imageOffset, 0)) {
        label->release();
        return nullptr;
    }
    label->_hAlign = hAlignment;
    label->_maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    return finishCreate(label, text);
}

// The name chooses nothing but the weight: "Arial Bold" gives the bold file, as does the bold
// argument, and other names give the regular one.
std::string Label::systemFontFile(const std::string& fontName, bool bold) {
    std::string lower(fontName);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII names can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("bold") != std::string::npos) bold = true;
    return std::string(GAME_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

// --- font ----------------------------------------------------------------

bool Label::loadTTF(const std::string& file, float size, bool bold, bool logFailure) {
    FontFreeType* font = FontCache::getInstance()->getTTF(file, size, bold);
    // On failure nothing has been changed yet, so the label keeps the font it had.
    if (!font) {
        if (logFailure)
            ENGINE_LOGE(kTag, "label font \"%s\" at size %g cannot be used", file.c_str(),
                        static_cast<double>(size));
        return false;
    }
    _ttfFont.reset(font);
    _fntFont.reset();
    // TrueType glyphs are rasterised at their final size, so a scale left from a bitmap font must
    // not linger.
    _fontScale = 1;
    _fontMissing = false;
    return true;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    const float size = sanitisedSize(config.fontSize, "TrueType");
    // Loading comes before any field changes: a bad file leaves type, config and text as they
    // were.
    if (!loadTTF(config.fontFilePath, size, config.bold, true)) return false;
    _type = LabelType::TTF;
    // The whole config is replaced, so outline, bold, italics and line effects switched on earlier
    // give way to what the new config says.
    _ttfConfig = config;
    // The corrected size is stored, not the one passed in, since relayout() compares it with the
    // size of the loaded face.
    _ttfConfig.fontSize = size;
    relayout();
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize) {
    // The type is part of the test, so a label that was switched to another kind of font in
    // between does load the bitmap font again.
    if (_type == LabelType::BMFONT && _fntFont && bmfontFilePath == _bmFontPath &&
        imageOffset == _bmImageOffset) {
        // Callers set the font again with every text; only the size may differ.
        setBMFontSize(fontSize);
        return true;
    }
    FontFNT* font = FontCache::getInstance()->getFNT(bmfontFilePath, imageOffset);
    if (!font) {
        ENGINE_LOGE(kTag, "label bitmap font \"%s\" cannot be used", bmfontFilePath.c_str());
        return false;
    }
    _type = LabelType::BMFONT;
    _fntFont.reset(font);
    _ttfFont.reset();
    _bmFontPath = bmfontFilePath;
    _bmImageOffset = imageOffset;
    // 0 stands for the font's own size; bitmapScale() then gives 1.
    _bmFontSize = fontSize > 0 ? fontSize : 0;
    relayout();
    return true;
}

void Label::setBMFontSize(float fontSize) {
    fontSize = fontSize > 0 ? fontSize : 0;
    if (fontSize == _bmFontSize) return;
    _bmFontSize = fontSize;
    if (_type == LabelType::BMFONT) relayout();
}

float Label::getBMFontSize() const {
    if (_bmFontSize > 0) return _bmFontSize;
    return _fntFont ? _fntFont->getOriginalFontSize() : 0;
}

void Label::setSystemFontName(const std::string& fontName) {
    // The test for a loaded face lets a call with the same name retry after a failed load.
    if (_type == LabelType::SYSTEM_FONT && fontName == _systemFontName && _ttfFont) return;
    _systemFontName = fontName;
    _type = LabelType::SYSTEM_FONT;
    _ttfConfig.fontFilePath = systemFontFile(fontName, _ttfConfig.bold);
    _ttfConfig.fontSize = _systemFontSize;
    // Dropping the face and clearing _fontMissing makes relayout() load the new one at
    // _systemFontSize.
    _ttfFont.reset();
    _fntFont.reset();
    _fontMissing = false;
    relayout();
}

void Label::setSystemFontSize(float fontSize) {
    _systemFontSize = sanitisedSize(fontSize, "system");
    // For other label types the size is just remembered, and used once setSystemFontName()
    // switches the type.
    if (_type != LabelType::SYSTEM_FONT) return;
    _ttfConfig.fontSize = _systemFontSize;
    _ttfFont.reset();
    _fontMissing = false;
    relayout();
}

// The size in use after any shrinking, which can be smaller than the size asked for.
float Label::getRenderingFontSize() const {
    if (_type == LabelType::BMFONT) return _fntFont ? _fntFont->getOriginalFontSize() * _fontScale : 0;
    return _ttfFont ? _ttfFont->getSize() : 0;
}

// Null when no font is loaded, for instance after a system font failed to load.
Font* Label::getFont() const {
    if (_type == LabelType::BMFONT) return _fntFont.get();
    return _ttfFont.get();
}

// --- text and effects -------------------------------------------------------

Label* Label::finishCreate(Label* label, const std::string& text) {
    // assignText() and relayout() are called separately, because setString() returns early when
    // the text equals the current one, as an empty text would on a new label.
    label->assignText(text);
    label->relayout();
    label->autorelease();
    return label;
}

void Label::assignText(const std::string& text) {
    // Both forms are kept: the UTF-8 text for the comparison in setString(), the decoded
    // characters for the layout.
    _utf8 = text;
    _text = text::decodeUtf8(text);
}

void Label::setString(const std::string& text) {
    if (text == _utf8) return;
    assignText(text);
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    // Colours are baked into the quads' vertices, so a new colour needs new quads but no new
    // layout.
    _textColor = color;
    _quadsDirty = true;
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor = shadowColor;
    _shadowOffset = offset;
    // The shadow leaves the layout alone: its quads are placed from the same glyph positions,
    // moved by the offset.
    _shadowBlur = std::clamp(blurRadius, 0, 64);
    _quadsDirty = true;
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _outlineColor = outlineColor;
    const int size = outlineSize > 0 ? std::min(outlineSize, 64) : 0;
    // The outline's size is part of the layout's padding, so a change of size needs a relayout,
    // while a change of colour alone needs new quads. Sizes of 0 or less remove the outline, and
    // 100 is cut to 64.
    if (size == _ttfConfig.outlineSize) {
        _quadsDirty = true;
        return;
    }
    _ttfConfig.outlineSize = size;
    relayout();
}

void Label::enableGlow(const Color4B& glowColor) {
    _glowEnabled = true;
    _glowColor = glowColor;
    _quadsDirty = true;
}

void Label::enableItalics() {
    // The slant is applied to the corners in addQuad(), so glyph positions stay as they are.
    _ttfConfig.italics = true;
    _quadsDirty = true;
}

void Label::enableBold() {
    if (_ttfConfig.bold) return;
    _ttfConfig.bold = true;
    // A TrueType label asks the cache for its own file again with the bold flag; a system label
    // changes to the bold file and lets relayout() load it. For a bitmap font just the flag is
    // stored.
    if (_type == LabelType::TTF) {
        loadTTF(_ttfConfig.fontFilePath, _ttfConfig.fontSize, true, true);
    } else if (_type == LabelType::SYSTEM_FONT) {
        _ttfConfig.fontFilePath = systemFontFile(_systemFontName, true);
        _ttfFont.reset();
        _fontMissing = false;
    }
    relayout();
}

void Label::enableUnderline() {
    _ttfConfig.underline = true;
    _quadsDirty = true;
}

void Label::enableStrikethrough() {
    _ttfConfig.strikethrough = true;
    _quadsDirty = true;
}

void Label::disableEffect() { disableEffect(LabelEffect::ALL); }

void Label::disableEffect(LabelEffect effect) {
    const bool all = effect == LabelEffect::ALL;
    if (all || effect == LabelEffect::SHADOW) _shadowEnabled = false;
    if (all || effect == LabelEffect::GLOW) _glowEnabled = false;
    if (all || effect == LabelEffect::ITALICS) _ttfConfig.italics = false;
    if (all || effect == LabelEffect::UNDERLINE) _ttfConfig.underline = false;
    if (all || effect == LabelEffect::STRIKETHROUGH) _ttfConfig.strikethrough = false;
    // Outline and bold change metrics. The flag gathers both, so that switching off everything
    // costs one layout; the other effects just need the quads rebuilt.
    bool layoutChanged = false;
    if ((all || effect == LabelEffect::OUTLINE) && _ttfConfig.outlineSize > 0) {
        _ttfConfig.outlineSize = 0;
        layoutChanged = true;
    }
    if ((all || effect == LabelEffect::BOLD) && _ttfConfig.bold) {
        _ttfConfig.bold = false;
        if (_type == LabelType::TTF) {
            loadTTF(_ttfConfig.fontFilePath, _ttfConfig.fontSize, false, true);
        } else if (_type == LabelType::SYSTEM_FONT) {
            _ttfConfig.fontFilePath = systemFontFile(_systemFontName, false);
            _ttfFont.reset();
            _fontMissing = false;
        }
        layoutChanged = true;
    }
    if (layoutChanged) relayout();
    _quadsDirty = true;
}

// --- layout ----------------------------------------------------------------

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlign); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The other alignment setters come through here, so this check spares each of them a needless
    // layout.
    if (hAlignment == _hAlign && vAlignment == _vAlign) return;
    _hAlign = hAlignment;
    _vAlign = vAlignment;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlign); }
void Label::setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlign, vAlignment); }

void Label::setMaxLineWidth(float width) {
    // The width is normalised before it is compared, so negative and NaN values count as 0 and
    // repeating them causes no layout.
    width = width > 0 ? width : 0;
    if (width == _maxLineWidth) return;
    _maxLineWidth = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    Size dims(width > 0 ? width : 0, height > 0 ? height : 0);
    if (dims == _dimensions) return;
    _dimensions = dims;
    relayout();
}

void Label::setLineHeight(float height) {
    // 0 hands the line height back to the font; getLineHeight() then reports the one the layout
    // worked out.
    _lineHeight = height > 0 ? height : 0;
    relayout();
}

float Label::getLineHeight() const {
    if (_lineHeight > 0) return _lineHeight;
    return _layout.lineHeight;
}

void Label::setLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    relayout();
}

void Label::setAdditionalKerning(float space) {
    if (space == _additionalKerning) return;
    _additionalKerning = space;
    relayout();
}

void Label::setOverflow(Overflow overflow) {
    if (overflow == _overflow) return;
    // Leaving SHRINK needs no special step, as relayout() goes back to the size asked for before
    // it lays out.
    _overflow = overflow;
    relayout();
}

void Label::enableWrap(bool enable) {
    if (enable == _wrap) return;
    _wrap = enable;
    relayout();
}

float Label::padding() const {
    // Room for the outline at the text's edges. Bitmap fonts get none, because buildQuads() draws
    // no outline for them.
    return _type != LabelType::BMFONT && _ttfConfig.outlineSize > 0
               ? static_cast<float>(_ttfConfig.outlineSize)
               : 0.0f;
}

text::LayoutOptions Label::layoutOptions(float scale, float lineHeightScale) const {
    text::LayoutOptions o;
    o.scale = scale;
    o.maxWidth = _maxLineWidth;
    // With RESIZE_HEIGHT the box height is passed as 0, so the given height does not limit the
    // lines.
    o.box = _overflow == Overflow::RESIZE_HEIGHT ? Size(_dimensions.width, 0) : _dimensions;
    o.wrap = _wrap;
    o.clipLines = true;
    o.clipGlyphs = _overflow == Overflow::CLAMP;
    o.hAlign = _hAlign;
    o.vAlign = _vAlign;
    // A line height set by the caller shrinks along with the glyphs: 30 at size 20 of an asked 40
    // becomes 15. Line and letter spacing are passed on unchanged.
    o.lineHeight = _lineHeight * lineHeightScale;
    o.lineSpacing = _lineSpacing;
    o.letterSpacing = _additionalKerning;
    o.padding = padding();
    return o;
}

float Label::bitmapScale() const {
    if (!_fntFont || _bmFontSize <= 0) return 1;
    const float original = _fntFont->getOriginalFontSize();
    // A size of 48 for a font made at 32 gives 1.5. A font that states no usable size is drawn at
    // 1, which also avoids a division by zero.
    return original > 0 ? _bmFontSize / original : 1;
}

void Label::relayout() {
    // _fontMissing keeps a failed load from being retried and logged at every layout; choosing
    // another font, size or weight clears it.
    if (_type != LabelType::BMFONT && !_ttfFont && !_fontMissing) {
        // System-font labels load their face when first laid out.
        const std::string file = systemFontFile(_systemFontName, _ttfConfig.bold);
        // The bold flag is false even for bold text, as the system font's bold is a file of its
        // own. loadTTF() stays silent because the message below names the font too.
        if (!loadTTF(file, _systemFontSize, false, false)) {
            ENGINE_LOGE(kTag, "system font \"%s\" (%s) cannot be loaded: the label shows nothing",
                        _systemFontName.c_str(), file.c_str());
            _fontMissing = true;
        }
    }
    Font* font = nullptr;
    float scale = 1;
    if (_type == LabelType::BMFONT) {
        font = _fntFont.get();
        scale = bitmapScale();
        _fontScale = scale;
    } else {
        // Undo an earlier shrink: the layout starts again from the size asked for.
        const float asked = _type == LabelType::TTF ? _ttfConfig.fontSize : _systemFontSize;
        if (_ttfFont && _ttfFont->getSize() != asked) {
            const bool synthBold = _type == LabelType::TTF && _ttfConfig.bold;
            const std::string file = _type == LabelType::TTF
                                         ? _ttfConfig.fontFilePath
                                         : systemFontFile(_systemFontName, _ttfConfig.bold);
            // If the cache cannot supply the size, the present face stays and the text is laid out
            // with that.
            if (FontFreeType* f = FontCache::getInstance()->getTTF(file, asked, synthBold)) _ttfFont.reset(f);
        }
        font = _ttfFont.get();
    }
    if (!font) {
        // Without a font the layout is emptied and the label takes the size of its box.
        _layout = text::TextLayout();
        _layout.contentSize = _dimensions;
        setContentSize(_dimensions);
        _quadsDirty = true;
        return;
    }
    _layout = text::layoutText(_text, *font, layoutOptions(scale, 1));
    // SHRINK needs a box: with both dimensions 0 there is nothing to fit into.
    if (_overflow == Overflow::SHRINK && !_layout.fitsBox &&
        (_dimensions.width > 0 || _dimensions.height > 0))
        shrinkToFit();
    setContentSize(_layout.contentSize);
    _quadsDirty = true;
    // Letter sprites were cut and placed for the old layout, so they must be made again;
    // _quadsDirty alone would just recolour them.
    _lettersStale = true;
}

void Label::shrinkToFit() {
    if (_type == LabelType::BMFONT) {
        // Bitmap glyphs scale freely: bisect the factor.
        const float base = bitmapScale();
        // hi is the full size, already known not to fit; lo is the smallest factor considered.
        // Fourteen halvings narrow the range of 0.98 to about 0.00006.
        float lo = 0.02f, hi = 1.0f;
        // best is kept as the layout for lo. If no trial fits, the text stays at the 0.02 factor
        // even when that overflows.
        text::TextLayout best = text::layoutText(_text, *_fntFont, layoutOptions(base * lo, lo));
        for (int i = 0; i < 14; ++i) {
            const float mid = (lo + hi) / 2;
            text::TextLayout trial = text::layoutText(_text, *_fntFont, layoutOptions(base * mid, mid));
            if (trial.fitsBox) {
                lo = mid;
                best = std::move(trial);
            } else {
                hi = mid;
            }
        }
        // _fontScale must belong to the same factor as _layout, since addGlyphPass() scales the
        // pictures by it.
        _fontScale = base * lo;
        _layout = std::move(best);
        return;
    }
    // TrueType glyphs are rasterised at whole sizes below the one asked for.
    const float asked = _ttfFont->getSize();
    const bool synthBold = _type == LabelType::TTF && _ttfConfig.bold;
    const std::string file = _ttfFont->getFontFile();
    auto layoutAt = [&](int size, text::TextLayout* out) -> FontFreeType* {
        // A null face leaves *out untouched, so callers check the result before they use the
        // layout.
        FontFreeType* f = FontCache::getInstance()->getTTF(file, static_cast<float>(size), synthBold);
        if (f) *out = text::layoutText(_text, *f, layoutOptions(1, static_cast<float>(size) / asked));
        return f;
    };
    // hi is the largest whole size strictly below the one that failed: 23 for 24, and 24 for 24.5.
    // With nothing from 1 upwards to try, the full-size layout is kept.
    int lo = 1, hi = static_cast<int>(std::ceil(asked)) - 1;
    if (hi < 1) return;
    while (lo < hi) {
        // Rounding up is what ends the loop: with lo 5 and hi 6 a rounded-down mid would be 5, and
        // lo = mid would change nothing.
        const int mid = (lo + hi + 1) / 2;
        text::TextLayout trial;
        // A size the cache cannot supply counts as not fitting, so the search moves on to smaller
        // ones.
        if (layoutAt(mid, &trial) && trial.fitsBox)
            lo = mid;
        else
            hi = mid - 1;
    }
    text::TextLayout chosen;
    // lo is laid out again because the trials were thrown away, and size 1 may not have been
    // tried. It is used even if it overflows; if the face cannot be had, the full-size layout
    // stays.
    if (FontFreeType* f = layoutAt(lo, &chosen)) {
        _ttfFont.reset(f);
        _layout = std::move(chosen);
    }
}

void Label::updateContent() {
    // Does at once what otherwise waits for the next draw, whether or not anything changed.
    relayout();
    buildQuads();
}

Rect Label::getLetterRect(int index) const {
    // Checked before the cast to size_t below, which would turn a negative index into a huge one.
    if (index < 0) return Rect::ZERO;
    for (const text::PlacedGlyph& g : _layout.glyphs) {
        if (g.index != static_cast<size_t>(index)) continue;
        if (!g.visible) return Rect::ZERO;
        const text::LineBox& line = _layout.lines[static_cast<size_t>(g.line)];
        // The rectangle is the letter's cell, its advance wide and its line high, not the bounds
        // of its picture. Glyphs that are not visible, like unknown indices, give an empty one.
        return Rect(g.x, line.bottom, g.advance, line.top - line.bottom);
    }
    return Rect::ZERO;
}

// --- drawing ----------------------------------------------------------------

Color4B Label::fillColor() const {
    // The text colour is tinted by the node: red 200 under a displayed red of 128 gives 100.
    return Color4B(scale8(_textColor.r, _displayedColor.r), scale8(_textColor.g, _displayedColor.g),
                   scale8(_textColor.b, _displayedColor.b), scale8(_textColor.a, _displayedOpacity));
}

// Effects keep their own colour whatever the node's tint, and just fade with its opacity.
Color4B Label::effectColor(const Color4B& color) const {
    return Color4B(color.r, color.g, color.b, scale8(color.a, _displayedOpacity));
}

void Label::addQuad(Batch::Source source, int page, const Rect& rect, float baseline, float u0, float v0,
                    float u1, float v1, const Color4B& color) {
    float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    // The box clips: glyph pictures reach past their advance (bearings,
    // outlines, shadows), so the quad and its texture rectangle are cut to it.
    if (_dimensions.width > 0) {
        const float a = std::max(x0, 0.0f), b = std::min(x1, _contentSize.width);
        // A quad wholly outside the box is dropped. A quad of no width leaves here too, before the
        // division by its width.
        if (b <= a) return;
        const float du = (u1 - u0) / (x1 - x0);
        // u1 must be worked out before u0, because both start from the uncut u0. A quad from -4 to
        // 12 with u from 0 to 0.5 has du = 0.03125; cut at 0, it keeps u1 = 0.5 and gets u0 =
        // 0.125.
        u1 = u0 + du * (b - x0);
        u0 = u0 + du * (a - x0);
        x0 = a;
        x1 = b;
    }
    if (_dimensions.height > 0 && _overflow != Overflow::RESIZE_HEIGHT) {
        // Texture rows run downwards: v0 belongs to the top edge.
        const float a = std::max(y0, 0.0f), b = std::min(y1, _contentSize.height);
        if (b <= a) return;
        const float dv = (v1 - v0) / (y1 - y0);
        // Here too the far edge goes first. For y from -2 to 8 and v from 0.2 to 0.6, dv is 0.04;
        // cutting the bottom at 0 gives v1 = 0.2 + 0.04 * 8 = 0.52.
        v1 = v0 + dv * (y1 - a);
        v0 = v0 + dv * (y1 - b);
        y0 = a;
        y1 = b;
    }
    const float slant = _ttfConfig.italics ? kItalicSlant : 0.0f;
    // The baseline stays put: a top edge 20 above it moves right by 4, a bottom edge 5 below it
    // moves left by 1.
    const float topShift = (y1 - baseline) * slant, bottomShift = (y0 - baseline) * slant;
    V3F_C4B_T2F_Quad q;
    q.tl = {Vec3(x0 + topShift, y1, 0), color, Tex2F(u0, v0)};
    q.bl = {Vec3(x0 + bottomShift, y0, 0), color, Tex2F(u0, v1)};
    q.tr = {Vec3(x1 + topShift, y1, 0), color, Tex2F(u1, v0)};
    q.br = {Vec3(x1 + bottomShift, y0, 0), color, Tex2F(u1, v1)};
    // A quad joins just the last batch, even if an earlier one has the same page, because batches
    // are drawn in order and shadows must stay behind the fill.
    if (_batches.empty() || _batches.back().source != source || _batches.back().page != page) {
        _batches.emplace_back();
        _batches.back().source = source;
        _batches.back().page = page;
    }
    _batches.back().quads.push_back(q);
}

void Label::addGlyphPass(Pass pass, const Color4B& color, const Vec2& offset) {
    // Bitmap pictures cannot be grown or blurred, so the pass is not looked at: a shadow is the
    // same picture in another colour, moved by the offset.
    if (_type == LabelType::BMFONT) {
        FontFNT& font = *_fntFont;
        const float s = _fontScale;
        const Vec2& io = font.getImageOffset();
        for (const text::PlacedGlyph& g : _layout.glyphs) {
            if (!g.visible) continue;
            const FntChar* c = font.getChar(g.code);
            if (!c || c->width <= 0 || c->height <= 0) continue;
            const float penX = snap(g.x), baseline = snap(g.baseline);
            // base and yoffset both count down from the top of the line, so their difference is
            // the picture's top above the baseline. With base 26, yoffset 6, scale 1 and baseline
            // 10 the top is at 30.
            const float top =
                baseline + (static_cast<float>(font.getConfig().base) - c->yoffset) * s + offset.y;
            const Rect rect(penX + c->xoffset * s + offset.x, top - c->height * s, c->width * s,
                            c->height * s);
            const Size page = font.getPageSize(c->page);
            // Guards the divisions by the page size below.
            if (page.width <= 0 || page.height <= 0) continue;
            Color4B vc = color;
            Texture2D* texture = font.getPageTexture(c->page);
            // A premultiplied page is drawn with a matching blend, so the vertex colour must carry
            // its alpha as well: red 255 at alpha 128 becomes 128.
            if (texture && texture->hasPremultipliedAlpha())
                vc = Color4B(scale8(vc.r, vc.a), scale8(vc.g, vc.a), scale8(vc.b, vc.a), vc.a);
            // The image offset is where the font's picture starts inside a larger sheet: offset
            // 100 and x 20 on a page 256 wide give u = 120 / 256.
            addQuad(Batch::Source::FNT_PAGE, c->page, rect, baseline + offset.y, (io.x + c->x) / page.width,
                    (io.y + c->y) / page.height, (io.x + c->x + c->width) / page.width,
                    (io.y + c->y + c->height) / page.height, vc);
        }
        return;
    }
    FontFreeType& font = *_ttfFont;
    const int outline = _ttfConfig.outlineSize > 0 ? _ttfConfig.outlineSize : 0;
    // A tenth of the font size, at least 1: size 24 gives 2, and size 4 would round to 0 but gives
    // 1.
    const int glowRadius = std::max(1, static_cast<int>(std::lround(font.getSize() / 10.0f)));
    for (const text::PlacedGlyph& g : _layout.glyphs) {
        // Control characters, the space, DEL and the ideographic space have nothing to draw, so no
        // picture is requested for them.
        if (!g.visible || g.code <= 0x20 || g.code == 0x7F || g.code == 0x3000) continue;
        int grow = 0, blur = 0;
        switch (pass) {
            case Pass::FILL:
                break;
            case Pass::OUTLINE:
                grow = outline;
                break;
            case Pass::SHADOW:
                // The shadow is cast by the outlined shape, hence the same growth. The glow must
                // reach past the outline: outline 2 with glow radius 3 grows by 5 and blurs by 3.
                grow = outline;
                blur = _shadowBlur;
                break;
            case Pass::GLOW:
                grow = outline + glowRadius;
                blur = glowRadius;
                break;
        }
        const FontFreeType::GlyphImage& img = font.getGlyphImage(g.code, grow, blur);
        // A negative page means the font has no picture for this glyph.
        if (img.page < 0) continue;
        const float pw = static_cast<float>(font.getPageWidth(img.page));
        const float ph = static_cast<float>(font.getPageHeight(img.page));
        const float penX = snap(g.x), baseline = snap(g.baseline);
        // img.top is measured up from the baseline: baseline 10, top 15 and height 18 put the
        // lower edge at 7.
        const Rect rect(penX + img.left + offset.x, baseline + img.top - img.height + offset.y,
                        static_cast<float>(img.width), static_cast<float>(img.height));
        addQuad(Batch::Source::TTF_PAGE, img.page, rect, baseline + offset.y, img.x / pw, img.y / ph,
                (img.x + img.width) / pw, (img.y + img.height) / ph, color);
    }
}

void Label::addLines(const Color4B& color) {
    float underPos, underThick, strikePos, strikeThick;
    if (_type == LabelType::BMFONT) {
        const float lh = _fntFont->getLineHeight() * _fontScale;
        // Bitmap fonts have no line metrics to ask for here, so they are estimated from the scaled
        // line height: 32 gives a thickness of 2 and an underline 2.56 below the baseline.
        underThick = strikeThick = std::max(1.0f, snap(lh / 16));
        underPos = -std::max(1.0f, lh * 0.08f);
        strikePos = _fntFont->getAscender() * _fontScale * 0.3f;
    } else {
        underPos = _ttfFont->getUnderlinePosition();
        underThick = _ttfFont->getUnderlineThickness();
        strikePos = _ttfFont->getStrikethroughPosition();
        strikeThick = _ttfFont->getStrikethroughThickness();
    }
    for (const text::LineBox& line : _layout.lines) {
        if (!line.visible || line.inkWidth <= 0) continue;
        const float baseline = snap(line.baseline), x = snap(line.x);
        // The line runs under the drawn characters, not the spaces a wrapped line ends with.
        if (_ttfConfig.underline) {
            // The position is the middle of the stroke, so half the thickness comes off to get its
            // lower edge: baseline 10, position -2.56 and thickness 2 give 6.44, snapped to 6.
            const float y = snap(baseline + underPos - underThick / 2);
            // Both texture corners are the same point, so the stroke has one even colour. The
            // text's baseline is passed so that the stroke slants with italic letters.
            addQuad(Batch::Source::LINE_TEXEL, 0, Rect(x, y, line.inkWidth, underThick), baseline, 0.5f, 0.5f,
                    0.5f, 0.5f, color);
        }
        if (_ttfConfig.strikethrough) {
            const float y = snap(baseline + strikePos - strikeThick / 2);
            addQuad(Batch::Source::LINE_TEXEL, 0, Rect(x, y, line.inkWidth, strikeThick), baseline, 0.5f,
                    0.5f, 0.5f, 0.5f, color);
        }
    }
}

void Label::buildQuads() {
    _batches.clear();
    // Cleared before the font test, so a label without a font does not come back here at each
    // draw.
    _quadsDirty = false;
    if (_type == LabelType::BMFONT ? !_fntFont : !_ttfFont) return;
    const Vec2 shadowOffset(_shadowOffset.width, _shadowOffset.height);
    // Passes run from back to front, as each adds its quads after those of the one before.
    if (_shadowEnabled) addGlyphPass(Pass::SHADOW, effectColor(_shadowColor), shadowOffset);
    if (_type != LabelType::BMFONT) {
        if (_glowEnabled) addGlyphPass(Pass::GLOW, effectColor(_glowColor), Vec2::ZERO);
        if (_ttfConfig.outlineSize > 0) addGlyphPass(Pass::OUTLINE, effectColor(_outlineColor), Vec2::ZERO);
    }
    if (_lettersWanted)
        updateLetters(fillColor());
    else
        addGlyphPass(Pass::FILL, fillColor(), Vec2::ZERO);
    if (_ttfConfig.underline || _ttfConfig.strikethrough) addLines(fillColor());
}

// --- letters ----------------------------------------------------------------

bool Label::fillPicture(const text::PlacedGlyph& g, Rect* placed, Texture2D** page, Rect* inPage,
                        float* scale) {
    // Placement must agree with the fill pass of addGlyphPass(), or letters would jump when a
    // label changes from quads to sprites. The rectangle in the page is unscaled; multiplied by
    // the scale, it has the size of the placed one.
    if (!g.visible) return false;
    if (_type == LabelType::BMFONT) {
        FontFNT& font = *_fntFont;
        const float s = _fontScale;
        const FntChar* c = font.getChar(g.code);
        if (!c || c->width <= 0 || c->height <= 0) return false;
        const float penX = snap(g.x), baseline = snap(g.baseline);
        const float top = baseline + (static_cast<float>(font.getConfig().base) - c->yoffset) * s;
        *placed = Rect(penX + c->xoffset * s, top - c->height * s, c->width * s, c->height * s);
        *page = font.getPageTexture(c->page);
        const Vec2& io = font.getImageOffset();
        *inPage = Rect(io.x + c->x, io.y + c->y, static_cast<float>(c->width), static_cast<float>(c->height));
        *scale = s;
        // Without a page texture no sprite can be made, so the glyph is passed over.
        return *page != nullptr;
    }
    if (g.code <= 0x20 || g.code == 0x7F || g.code == 0x3000) return false;
    FontFreeType& font = *_ttfFont;
    const FontFreeType::GlyphImage& img = font.getGlyphImage(g.code, 0, 0);
    if (img.page < 0) return false;
    const float penX = snap(g.x), baseline = snap(g.baseline);
    *placed = Rect(penX + img.left, baseline + img.top - img.height, static_cast<float>(img.width),
                   static_cast<float>(img.height));
    *page = font.getPageTexture(img.page);
    *inPage = Rect(static_cast<float>(img.x), static_cast<float>(img.y), static_cast<float>(img.width),
                   static_cast<float>(img.height));
    *scale = 1;
    return *page != nullptr;
}

void Label::dropLetters() {
    for (Sprite* l : _letters) {
        // A caller may have moved a letter to another parent; it then stays there, and just the
        // label's own reference is released.
        if (l->getParent() == this) removeProtectedChild(l, true);
        l->release();
    }
    _letters.clear();
    _letterIndices.clear();
}

void Label::updateLetters(const Color4B& color) {
    // When just colours changed, the sprites are kept, along with whatever position or actions a
    // caller gave them. A new layout replaces them.
    if (_lettersStale) {
        _lettersStale = false;
        dropLetters();
        GLProgramState* alphaOnly = GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP);
        for (const text::PlacedGlyph& g : _layout.glyphs) {
            Rect placed, inPage;
            Texture2D* page = nullptr;
            float scale = 1;
            if (!fillPicture(g, &placed, &page, &inPage, &scale)) continue;
            Sprite* letter = Sprite::createWithTexture(page, inPage);
            if (!letter) continue;
            letter->setScale(scale);
            // The sprite is placed by the middle of the picture's rectangle, so it turns and
            // scales about its own centre.
            letter->setPosition(Vec2(placed.getMidX(), placed.getMidY()));
            if (_type != LabelType::BMFONT) {
                // Alpha-only pictures: the colour comes from the vertices.
                if (alphaOnly) letter->setGLProgramState(alphaOnly);
                letter->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
            }
            // This reference is the label's own, besides the child list's, and is given back in
            // dropLetters().
            letter->retain();
            _letters.push_back(letter);
            // Runs parallel to _letters, because glyphs without a picture get no sprite: "a b" has
            // two letters, with indices 0 and 2.
            _letterIndices.push_back(static_cast<int>(g.index));
            addProtectedChild(letter);
        }
    }
    for (Sprite* l : _letters) {
        // Runs at every rebuild, so a colour a caller sets on a letter lasts until the next one.
        l->setColor(Color3B(color.r, color.g, color.b));
        l->setOpacity(color.a);
    }
}

const std::vector<Sprite*>& Label::getLetterSprites() {
    if (!_lettersWanted) {
        // The first call changes how the label draws: the quads are rebuilt without the fill pass,
        // which the sprites take over.
        _lettersWanted = true;
        _quadsDirty = true;
    }
    if (_quadsDirty) buildQuads();
    // The list belongs to the label, and a later layout replaces its sprites.
    return _letters;
}

Sprite* Label::getLetter(int index) {
    getLetterSprites();
    for (size_t i = 0; i < _letters.size(); ++i)
        if (_letterIndices[i] == index) return _letters[i];
    // Spaces, clipped glyphs and indices outside the text have no sprite.
    return nullptr;
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Letters are children: made before the visit, they are drawn this frame.
    if (_visible && _lettersWanted && _quadsDirty) buildQuads();
    Node::visit(renderer, parentTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer) return;
    if (_quadsDirty) buildQuads();
    for (const Batch& batch : _batches) {
        Material material;
        switch (batch.source) {
            case Batch::Source::TTF_PAGE:
                // Batches keep a page number, not a texture, so the texture is fetched from the
                // font at each draw.
                material.texture = _ttfFont ? _ttfFont->getPageTexture(batch.page) : nullptr;
                material.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
                break;
            case Batch::Source::FNT_PAGE:
                material.texture = _fntFont ? _fntFont->getPageTexture(batch.page) : nullptr;
                // The page's own default blend goes with the vertex colours, which addGlyphPass()
                // premultiplied if the page is.
                if (material.texture) material.blend = material.texture->getDefaultBlendFunc();
                break;
            case Batch::Source::LINE_TEXEL:
                material.texture = lineTexel();
                material.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
                break;
        }
        // A missing texture or program costs just this batch; the others are still drawn.
        if (!material.texture) continue;
        if (batch.source != Batch::Source::FNT_PAGE) {
            // Alpha-only pictures: the colour comes from the vertices.
            material.programState = GLProgramState::getOrCreateWithGLProgramName(
                GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP);
            if (!material.programState) continue;
        }
        renderer->addQuadCommand(_globalZOrder, material, batch.quads.data(), batch.quads.size(), transform);
    }
}

}  // namespace engine
