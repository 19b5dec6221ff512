#pragma once

#include "tools/content/BinaryWriter.h"
#include "tools/content/JsonSource.h"

namespace content {

// A sprite atlas is two files built from one source: the property list of
// its frames ("atlas") and the page picture they are cut from ("atlaspage").
// Both lay the frames out the same way, so the rectangles of the one always
// match the pixels of the other. "atlasframe" draws one frame description
// alone, for the pictures that are also read as files of their own.
void buildAtlas(const Json& source, BinaryWriter& out);
void buildAtlasPage(const Json& source, BinaryWriter& out);
void buildAtlasFrame(const Json& source, BinaryWriter& out);

}  // namespace content
