#pragma once

#include "engine/base/Ref.h"

namespace engine {

// What text layout asks of a font. Metrics are in points at the size the
// font was made for; a layout drawing the font at another size scales them.
class Font : public Ref {
public:
    // Distance between the baselines of two lines.
    virtual float getLineHeight() const = 0;
    // From the top of a line down to its baseline.
    virtual float getAscender() const = 0;
    virtual bool hasGlyph(char32_t code) = 0;
    // Pen advance after the glyph (0 for a glyph a bitmap font lacks).
    virtual float getAdvance(char32_t code) = 0;
    // Added to the pen between the two glyphs (usually negative or 0).
    virtual float getKerning(char32_t left, char32_t right) = 0;

protected:
    Font() = default;
};

}  // namespace engine
