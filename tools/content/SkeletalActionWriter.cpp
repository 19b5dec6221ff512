/*
 * Writes named tracks of key and value pairs, followed by named actions with two boxes each. Both
 * lists are optional and counted, so an empty object yields just two zero counts. Boxes have a
 * fixed size and are written even when absent.
 */
#include "tools/content/ContentKinds.h"

namespace content {

namespace {

// Always writes four 16-bit values. A null box becomes four zeros, so the output does not
// distinguish it from an explicit [0, 0, 0, 0].
void cornerBox(BinaryWriter& out, const Json* box, const std::string& where) {
    if (!box) {
        for (int i = 0; i < 4; ++i) out.int16(0, where);
        return;
    }
    const Json& list = arrayOf(*box, where);
    if (list.Size() != 4) throw BuildError(where + ": [x1, y1, x2, y2]");
    for (rapidjson::SizeType i = 0; i < 4; ++i) out.int16(integer(list[i], at(where, i)), at(where, i));
}

}  // namespace

// {"tracks": [{"name": "sound", "keys": [["hit", 3]]}],
//  "actions": [{"name": "idle", "attack": [x1, y1, x2, y2], "collision": [x1, y1, x2, y2]}]}
// The action index of an animation is its position in "actions".
void buildSkeletalAction(const Json& source, BinaryWriter& out) {
    // Called for its check alone; the result is dropped.
    objectOf(source, "");
    // Stands in for any absent list, so the references below can bind to it without a copy and the
    // loops run zero times. It is shared by all calls and must stay const.
    static const Json empty(rapidjson::kArrayType);
    const Json* tracks = optionalMember(source, "tracks", "");
    const Json& trackList = tracks ? arrayOf(*tracks, "tracks") : empty;
    out.count(trackList.Size(), "tracks (count)");
    for (rapidjson::SizeType t = 0; t < trackList.Size(); ++t) {
        const std::string where = at("tracks", t);
        out.string(textOr(trackList[t], "name", "", where), at(where, "name"));
        const Json* keys = optionalMember(trackList[t], "keys", where);
        const Json& keyList = keys ? arrayOf(*keys, at(where, "keys")) : empty;
        out.count(keyList.Size(), at(where, "keys"));
        for (rapidjson::SizeType k = 0; k < keyList.Size(); ++k) {
            const std::string key = at(at(where, "keys"), k);
            const Json& pair = arrayOf(keyList[k], key);
            // A key is positional: ["hit", 3] is stored as the string, then 3 in 16 bits.
            if (pair.Size() != 2) throw BuildError(key + ": [name, value]");
            out.string(text(pair[0], key), key);
            out.int16(integer(pair[1], key), key);
        }
    }
    const Json* actions = optionalMember(source, "actions", "");
    const Json& actionList = actions ? arrayOf(*actions, "actions") : empty;
    out.count(actionList.Size(), "actions (count)");
    // The index is not stored in the record, so inserting or removing an action renumbers all
    // those after it.
    for (rapidjson::SizeType a = 0; a < actionList.Size(); ++a) {
        const std::string where = at("actions", a);
        out.string(text(member(actionList[a], "name", where), at(where, "name")), at(where, "name"));
        // Attack precedes collision, and no marker separates the two boxes, so swapping these
        // calls would exchange their meaning.
        cornerBox(out, optionalMember(actionList[a], "attack", where), at(where, "attack"));
        cornerBox(out, optionalMember(actionList[a], "collision", where), at(where, "collision"));
    }
}

}  // namespace content
