/*
 * Converts text between UTF-8 and code points, and breaks code points into lines of placed glyphs
 * for a label. layoutText makes two passes over one TextLayout. First Builder::run walks the text
 * and appends glyphs whose x counts from the start of their line, opening a new line at line
 * breaks and where a word would overflow. Then layoutText measures the lines, settles the content
 * size from the box or the text, and shifts the glyphs to their aligned places while marking the
 * clipped ones.
 */
#include "engine/scene/LabelLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {
namespace text {

namespace {
// Slack for float rounding: a word that exactly fills the width must not wrap, nor a line that
// just fills the box be hidden.
constexpr float kEpsilon = 0.01f;
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool isBreakingSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
}  // namespace

// Each continuation byte adds six bits: 0xC3 0xA9 gives 0x03 from the lead, then (0x03 << 6) |
// 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t code = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // 0xC0 and 0xC1 could start nothing but overlong forms of ASCII, so they fall to the last
        // branch with the stray continuations.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
            if (lead == 0xE0) lo = 0xA0;  // overlong
            if (lead == 0xED) hi = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;  // overlong
            if (lead == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        bool ok = true;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= n) {
                ok = false;
                break;
            }
            const unsigned char c = static_cast<unsigned char>(utf8[i + j]);
            if (!isContinuation(c) || (j == 1 && (c < lo || c > hi))) {
                ok = false;
                break;
            }
            code = (code << 6) | (c & 0x3F);
        }
        if (!ok) {
            // The lead and the continuation bytes that fitted make one bad character.
            out.push_back(kReplacement);
            // j counts the bytes accepted, lead included, so it is at least 1 and the loop moves
            // on. For 0xE2 0x82 'A' it is 2: one U+FFFD comes out and 'A' is read afresh.
            i += j;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Cuts a code point into six-bit groups, the lead byte taking what is left at the top: U+20AC
// becomes 0xE2 0x82 0xAC. Surrogates and values past U+10FFFF have no UTF-8 form and come out as
// U+FFFD.
std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c <= 0x10FFFF) {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

size_t glyphCount(const std::string& utf8) { return decodeUtf8(utf8).size(); }

bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) ||  // radicals
           (c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, kana
           (c >= 0x3100 && c <= 0x31FF) ||  // bopomofo, kana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

namespace {

// State of the first pass. A line must exist before step, append, penAfter or placeWord run, as
// they read lines.back(); run opens the first one.
struct Builder {
    Font& font;
    const LayoutOptions& opt;
    TextLayout& out;
    float wrapWidth = 0;
    bool wrapping = false;

    struct RawLine {
        std::vector<size_t> glyphs;  // into out.glyphs
        float pen = 0;               // end of the last glyph
        bool wrapped = false;        // ended by wrapping, not by "\n" or the end
    };
    std::vector<RawLine> lines;
    // Previous character on the current line, for kerning. It means nothing while the line is
    // empty, so its users test for that first.
    char32_t last = 0;

    Builder(Font& f, const LayoutOptions& o, TextLayout& r) : font(f), opt(o), out(r) {}

    float advance(char32_t c) const {
        if (c == '\t') return 4 * font.getAdvance(' ') * opt.scale;
        if (c < 0x20 || c == 0x7F) return 0;
        return font.getAdvance(c) * opt.scale;
    }
    // What appending `c` adds to the pen of the current line.
    float step(char32_t c) const {
        const RawLine& line = lines.back();
        float s = advance(c);
        if (!line.glyphs.empty()) s += opt.letterSpacing + font.getKerning(last, c) * opt.scale;
        return s;
    }
    void newLine(bool wrappedPrevious) {
        if (!lines.empty()) lines.back().wrapped = wrappedPrevious;
        lines.emplace_back();
        last = 0;
    }
    // Kerning and letter spacing go in before a glyph, so a line has none at either end. The sum
    // must match step and penAfter, or the wrapping decision and the real width would disagree.
    void append(char32_t c, size_t index) {
        RawLine& line = lines.back();
        if (!line.glyphs.empty()) line.pen += opt.letterSpacing + font.getKerning(last, c) * opt.scale;
        PlacedGlyph g;
        g.code = c;
        g.index = index;
        g.x = line.pen;
        g.advance = advance(c);
        line.pen += g.advance;
        line.glyphs.push_back(out.glyphs.size());
        out.glyphs.push_back(g);
        last = c;
    }
    bool overflows(float pen) const { return wrapping && pen > wrapWidth + kEpsilon; }

    // The pen after the characters [from, to) if they went on the current line.
    float penAfter(const std::u32string& text, size_t from, size_t to) const {
        // Works on copies of the pen and the previous character, so a trial leaves the line as it
        // was.
        float pen = lines.back().pen;
        char32_t prev = last;
        bool empty = lines.back().glyphs.empty();
        for (size_t i = from; i < to; ++i) {
            if (!empty) pen += opt.letterSpacing + font.getKerning(prev, text[i]) * opt.scale;
            pen += advance(text[i]);
            prev = text[i];
            empty = false;
        }
        return pen;
    }

    // A word, or one ideographic character.
    void placeWord(const std::u32string& text, size_t from, size_t to) {
        // With a width of 100, the pen at 80 and a word 30 wide, 110 overflows, so the word moves
        // to a new line and ends at 30. An empty line is kept, since a new one would be no wider.
        if (overflows(penAfter(text, from, to)) && !lines.back().glyphs.empty()) newLine(true);
        if (!overflows(penAfter(text, from, to))) {
            for (size_t i = from; i < to; ++i) append(text[i], i);
            return;
        }
        // Wider than a whole line: break it between characters, at least one
        // character per line so that every line makes progress.
        for (size_t i = from; i < to; ++i) {
            // Glyphs 30 wide in a width of 100 go three to a line: a fourth would end at 120.
            if (!lines.back().glyphs.empty() && overflows(lines.back().pen + step(text[i]))) {
                newLine(true);
                out.brokeWord = true;
            }
            append(text[i], i);
        }
    }

    void run(const std::u32string& text) {
        const float pad = std::max(0.0f, opt.padding);
        if (opt.box.width > 0) {
            // Padding that eats up the whole box leaves a tiny width instead of 0, because 0 would
            // turn wrapping off below.
            wrapWidth = std::max(kEpsilon, opt.box.width - 2 * pad);
        } else {
            wrapWidth = opt.maxWidth;
        }
        wrapping = opt.wrap && wrapWidth > 0;
        // Empty text yields no lines at all, while "a\n" yields two, the second one empty.
        if (text.empty()) return;
        newLine(false);
        const size_t n = text.size();
        size_t i = 0;
        while (i < n) {
            const char32_t c = text[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
                newLine(false);
                ++i;
                continue;
            }
            // Tested before isIdeographic, which also accepts U+3000; otherwise that space would
            // be placed as a word and could wrap.
            if (isBreakingSpace(c)) {
                append(c, i);  // spaces never wrap: they hang at the end of the line
                ++i;
                continue;
            }
            size_t end = i + 1;
            if (!isIdeographic(c))
                while (end < n && text[end] != '\n' && text[end] != '\r' && !isBreakingSpace(text[end]) &&
                       !isIdeographic(text[end]))
                    ++end;
            placeWord(text, i, end);
            i = end;
        }
    }
};
}  // namespace

TextLayout layoutText(const std::u32string& text, Font& font, const LayoutOptions& opt) {
    TextLayout out;
    Builder b(font, opt, out);
    b.run(text);

    const float pad = std::max(0.0f, opt.padding);
    const float fontLineHeight = font.getLineHeight() * opt.scale;
    const float lh = opt.lineHeight > 0 ? opt.lineHeight : fontLineHeight;
    out.lineHeight = lh;
    const size_t n = b.lines.size();

    out.lines.resize(n);
    float widest = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto& raw = b.lines[i];
        LineBox& line = out.lines[i];
        // append writes to the last line alone, so the glyphs of a line are neighbours in
        // out.glyphs and first and count describe them fully.
        line.first = raw.glyphs.empty() ? out.glyphs.size() : raw.glyphs.front();
        line.count = raw.glyphs.size();
        float ink = 0;
        for (size_t k : raw.glyphs)
            if (!isBreakingSpace(out.glyphs[k].code)) ink = out.glyphs[k].x + out.glyphs[k].advance;
        line.inkWidth = ink;
        // A wrapped line drops its hanging spaces, which would otherwise push centred or
        // right-aligned text to the left. A line ended by a break or the end of the text keeps
        // them.
        line.width = raw.wrapped ? ink : raw.pen;
        widest = std::max(widest, line.width);
    }
    out.textWidth = widest;
    // Three lines of 20 with a spacing of 4 take 60 + 8 = 68. The test of n also keeps the
    // unsigned n - 1 from wrapping round.
    out.textHeight = n > 0 ? std::max(0.0f, n * lh + (n - 1) * opt.lineSpacing) : 0.0f;

    const Size& box = opt.box;
    out.contentSize.width = box.width > 0 ? box.width : (n > 0 ? widest + 2 * pad : 0.0f);
    out.contentSize.height = box.height > 0 ? box.height : (n > 0 ? out.textHeight + 2 * pad : 0.0f);
    const float innerW = out.contentSize.width - 2 * pad;
    const float innerH = out.contentSize.height - 2 * pad;

    float top = out.contentSize.height - pad;
    if (box.height > 0) {
        // y points up, so this is the upper edge of the text: in a box 100 high without padding,
        // text 40 high runs from 70 down to 30.
        if (opt.vAlign == TextVAlignment::CENTER) top = pad + (innerH + out.textHeight) / 2;
        if (opt.vAlign == TextVAlignment::BOTTOM) top = pad + out.textHeight;
    }
    // A line taller or shorter than the font's keeps the font's line centred in it.
    const float ascender = font.getAscender() * opt.scale + (lh - fontLineHeight) / 2;
    const bool clipLines = opt.clipLines && box.height > 0;
    const bool clipGlyphs = opt.clipGlyphs && box.width > 0;
    for (size_t i = 0; i < n; ++i) {
        LineBox& line = out.lines[i];
        line.top = top - static_cast<float>(i) * (lh + opt.lineSpacing);
        line.bottom = line.top - lh;
        line.baseline = line.top - ascender;
        line.x = pad;
        if (opt.hAlign == TextHAlignment::CENTER) line.x += (innerW - line.width) / 2;
        if (opt.hAlign == TextHAlignment::RIGHT) line.x += innerW - line.width;
        line.visible =
            !clipLines || (line.bottom >= -kEpsilon && line.top <= out.contentSize.height + kEpsilon);
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            PlacedGlyph& g = out.glyphs[k];
            g.line = static_cast<int>(i);
            // Until here x counted from the start of the line; adding line.x moves it to label
            // space, so this may happen just once per glyph.
            g.x += line.x;
            g.baseline = line.baseline;
            g.visible =
                line.visible &&
                (!clipGlyphs || (g.x >= -kEpsilon && g.x + g.advance <= out.contentSize.width + kEpsilon));
        }
    }

    // Judged apart from clipping: text too big for the box does not fit, even when its glyphs are
    // still drawn.
    out.fitsBox = !out.brokeWord && (box.width <= 0 || widest + 2 * pad <= box.width + kEpsilon) &&
                  (box.height <= 0 || out.textHeight + 2 * pad <= box.height + kEpsilon);
    return out;
}

}  // namespace text
}  // namespace engine
