#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Font;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

namespace text {

// UTF-8 to code points. A byte that does not start a well-formed sequence
// (a stray continuation, an overlong form, a surrogate, a value past
// U+10FFFF, a sequence cut short) becomes one U+FFFD, and decoding goes on
// after the bytes that were part of it.
std::u32string decodeUtf8(const std::string& utf8);
std::string encodeUtf8(const std::u32string& text);
// Characters (code points) of a UTF-8 text, counted as decodeUtf8 does.
size_t glyphCount(const std::string& utf8);

// Characters lines may break around on their own, without a space: the
// scripts written without spaces between words.
bool isIdeographic(char32_t code);

struct LayoutOptions {
    // Metrics of the font are multiplied by this (a bitmap font drawn at
    // another size than its own).
    float scale = 1;
    // Lines wrap to this width (text only, padding excluded); 0 = no limit.
    // A box width, when given, wins.
    float maxWidth = 0;
    // The box (a label's dimensions): a side of 0 follows the text. The text
    // wraps at the box's width less the padding and is aligned in its height.
    Size box;
    bool wrap = true;
    // Lines that do not lie wholly inside the box's height are not drawn.
    bool clipLines = true;
    // Glyphs running past the box's width are not drawn (matters when
    // wrapping is off).
    bool clipGlyphs = false;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    float lineHeight = 0;     // 0: the font's (scaled)
    float lineSpacing = 0;    // added between lines
    float letterSpacing = 0;  // added between neighbouring glyphs of a line
    // Room around the text on every side (outlines): the text's size grows
    // by twice this.
    float padding = 0;
};

struct PlacedGlyph {
    char32_t code = 0;
    size_t index = 0;  // position in the text, in code points
    int line = 0;
    float x = 0;         // pen position: left of the glyph's advance
    float baseline = 0;  // of its line
    float advance = 0;
    bool visible = true;  // false when its line or the glyph itself is clipped
};

struct LineBox {
    size_t first = 0, count = 0;  // glyphs of the line
    float x = 0;                  // left end, after alignment
    float width = 0;              // advance width (trailing spaces of a wrapped line left out)
    float inkWidth = 0;           // the width without any trailing spaces
    float top = 0, bottom = 0, baseline = 0;
    bool visible = true;
};

// Coordinates are in the label's space: origin at the bottom left of the
// content rectangle, y up.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // every character but line breaks, in order
    std::vector<LineBox> lines;
    Size contentSize;
    float textWidth = 0;   // widest line
    float textHeight = 0;  // lines and the spacing between them
    float lineHeight = 0;  // the height of one line used
    // A word did not fit a line of its own and was broken between characters.
    bool brokeWord = false;
    // The text, padding included, fits the box on both sides without a
    // broken word (true when there is no box).
    bool fitsBox = true;
};

// Breaks `text` into lines and places every glyph. Line breaks: "\n" (a
// "\r" before it is dropped). Wrapping happens before a word that would run
// past the width (the spaces before it stay at the end of the line and do
// not count in its width), between two ideographic characters, and inside a
// word that is wider than a whole line. A tab advances like four spaces.
TextLayout layoutText(const std::u32string& text, Font& font, const LayoutOptions& options);

}  // namespace text
}  // namespace engine
