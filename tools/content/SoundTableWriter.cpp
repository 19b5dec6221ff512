#include "tools/content/InterfaceKinds.h"

namespace content {

// {"sounds": ["click.mp3", "clear.mp3", ...]}
// Names relative to "sounds/": the reader puts that folder in front.
void buildSoundTable(const Json& source, BinaryWriter& out) {
    const Json& sounds = arrayOf(member(source, "sounds", ""), "sounds");
    out.count(sounds.Size(), "sounds");
    for (rapidjson::SizeType i = 0; i < sounds.Size(); ++i)
        out.string(text(sounds[i], at("sounds", i)), at("sounds", i));
}

}  // namespace content
