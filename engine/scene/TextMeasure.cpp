/*
 * Turns UTF-8 text and a style into a size, a character count and a line count by running the text
 * through the label layout. The measurers differ in the font they bring, and both hand it to one
 * helper that does the work. Layout code that is given no measurer takes one from a process-wide
 * slot, which a test can fill with another.
 */
#include "engine/scene/TextMeasure.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontFreeType.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelLayout.h"

namespace engine {

namespace {
// Never deleted, so the measurer can still be reached while static objects are destroyed.
std::shared_ptr<TextMeasurer>& sharedSlot() {
    static auto* slot = new std::shared_ptr<TextMeasurer>(std::make_shared<FreeTypeTextMeasurer>());
    return *slot;
}

TextMetrics measureWith(Font& font, const std::string& utf8, const TextStyle& style, float maxWidth) {
    text::LayoutOptions o;
    o.maxWidth = maxWidth > 0 ? maxWidth : 0;
    o.letterSpacing = style.additionalKerning;
    o.lineSpacing = style.lineSpacing;
    o.padding = style.outlineSize > 0 ? static_cast<float>(style.outlineSize) : 0.0f;
    const std::u32string text = text::decodeUtf8(utf8);
    text::TextLayout layout = text::layoutText(text, font, o);
    TextMetrics m;
    m.width = layout.contentSize.width;
    m.height = layout.contentSize.height;
    // Line breaks count too: "a\nb" has 3 characters on 2 lines.
    m.glyphCount = static_cast<int>(text.size());
    m.lineCount = static_cast<int>(layout.lines.size());
    return m;
}
}  // namespace

int TextMeasurer::glyphCount(const std::string& utf8) { return static_cast<int>(text::glyphCount(utf8)); }

TextMeasurer& TextMeasurer::shared() { return *sharedSlot(); }

std::shared_ptr<TextMeasurer> TextMeasurer::setShared(std::shared_ptr<TextMeasurer> measurer) {
    // Copied before the slot is overwritten, so the old measurer lives on for the caller to put
    // back.
    auto previous = sharedSlot();
    sharedSlot() = measurer ? std::move(measurer) : std::make_shared<FreeTypeTextMeasurer>();
    return previous;
}

TextMetrics FreeTypeTextMeasurer::measure(const std::string& utf8, const TextStyle& style, float maxWidth) {
    if (utf8.empty()) return TextMetrics();
    const bool isFile = !style.font.empty() && FileUtils::getInstance()->isFileExist(style.font);
    const std::string file = isFile ? style.font : Label::systemFontFile(style.font, style.bold);
    // A file is emboldened by FreeType; a system name has a bold face of its own.
    FontFreeType* font =
        FontCache::getInstance()->getTTF(file, style.size > 0 ? style.size : 12, isFile && style.bold);
    // The characters are still counted, while size and line count stay 0.
    if (!font) {
        TextMetrics m;
        m.glyphCount = glyphCount(utf8);
        return m;
    }
    return measureWith(*font, utf8, style, maxWidth);
}

FixedAdvanceTextMeasurer::FixedAdvanceTextMeasurer(float advance, float lineHeight)
    : _font(new FixedAdvanceFont(advance, lineHeight, lineHeight * 0.8f)) {}

FixedAdvanceTextMeasurer::~FixedAdvanceTextMeasurer() { _font->release(); }

// The style's font, size and bold have no effect here; kerning, line spacing and outline do.
TextMetrics FixedAdvanceTextMeasurer::measure(const std::string& utf8, const TextStyle& style,
                                              float maxWidth) {
    return measureWith(*_font, utf8, style, maxWidth);
}

}  // namespace engine
