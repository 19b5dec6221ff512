#pragma once

#include "tools/content/JsonSource.h"

namespace content {

// A bitmap font drawn from a TrueType face: FreeType renders the chosen
// characters in white into one page picture, and the text ".fnt"
// description names the page and places every glyph on it. Both kinds read
// the same source, so the page and its description always agree:
//
//   {"face": "DejaVuSans-Bold.ttf", "size": 32,
//    "chars": "0123456789+-", "page": "fonts/score.png"}
//
// "face" is a file of the system's DejaVu fonts; "chars" is UTF-8 (the
// space is always added); "page" is the page's path as the description
// names it (the description sits beside it, so only the file name is kept).
void buildBitmapFont(const Json& source, BinaryWriter& out);
void buildBitmapFontPage(const Json& source, BinaryWriter& out);

}  // namespace content
