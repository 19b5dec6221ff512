/*
 * Writes a scene file front to back: title, value and three strings, then the classes, the actors
 * and a closing 16-bit value. Every part is optional in the source and falls back to zero, an
 * empty string or an empty list. Since the fields carry no tags, the order of the calls is the
 * format, and moving one shifts whatever follows it.
 */
#include "tools/content/ContentKinds.h"

namespace content {

// {"title": "...", "value": 0, "strings": ["", "", ""],
//  "classes": [{"aiId": 0, "aiType": 0, "flag": 0, "name": "tree"}],
//  "actors": [{"strings": ["", "", ""], "tag": 0, "values": [0, 1, ...], "dataType": 0}],
//  "tail": 0}
// "strings" are the header's second to fourth texts; an actor's three
// strings and "tag" are stored but not read by the game.
void buildSceneFile(const Json& source, BinaryWriter& out) {
    out.string(textOr(source, "title", "", ""), "title");
    out.int32(integerOr(source, "value", 0, ""), "value");
    const Json* strings = optionalMember(source, "strings", "");
    // A given array must have exactly three entries, since the loop below writes three strings and
    // no count.
    if (strings && (!strings->IsArray() || strings->Size() != 3)) throw BuildError("strings: three strings");
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        out.string(strings ? text((*strings)[i], at("strings", i)) : "", at("strings", i));

    const Json* classes = optionalMember(source, "classes", "");
    const rapidjson::SizeType classCount = classes ? arrayOf(*classes, "classes").Size() : 0;
    // The class count goes through count while the actor count below uses uint16; keep each call
    // with its own list.
    out.count(classCount, "classes (count)");
    for (rapidjson::SizeType i = 0; i < classCount; ++i) {
        const Json& c = (*classes)[i];
        const std::string where = at("classes", i);
        out.int16(integerOr(c, "aiId", 0, where), at(where, "aiId"));
        out.int8(static_cast<int>(integerOr(c, "aiType", 0, where)), at(where, "aiType"));
        out.int8(static_cast<int>(integerOr(c, "flag", 0, where)), at(where, "flag"));
        out.string(textOr(c, "name", "", where), at(where, "name"));
    }

    const Json* actors = optionalMember(source, "actors", "");
    const rapidjson::SizeType actorCount = actors ? arrayOf(*actors, "actors").Size() : 0;
    out.uint16(actorCount, "actors (count)");
    for (rapidjson::SizeType i = 0; i < actorCount; ++i) {
        const Json& a = (*actors)[i];
        const std::string where = at("actors", i);
        const Json* texts = optionalMember(a, "strings", where);
        if (texts && (!texts->IsArray() || texts->Size() != 3))
            throw BuildError(at(where, "strings") + ": three");
        // An actor without "strings" still gets three empty ones, so the tag keeps its place in
        // the record.
        for (rapidjson::SizeType k = 0; k < 3; ++k)
            out.string(texts ? text((*texts)[k], at(where, "strings")) : "", at(where, "strings"));
        out.int16(integerOr(a, "tag", 0, where), at(where, "tag"));
        const Json* values = optionalMember(a, "values", where);
        const rapidjson::SizeType n = values ? arrayOf(*values, at(where, "values")).Size() : 0;
        // The number of values varies by actor, so it is stored ahead of them. With values [5, 7]
        // the record runs: three strings, tag, count 2, 5, 7, dataType.
        out.count(n, at(where, "values"));
        for (rapidjson::SizeType k = 0; k < n; ++k)
            out.int16(integer((*values)[k], at(at(where, "values"), k)), at(at(where, "values"), k));
        // Comes after the values, so its offset within the record depends on how many there are.
        out.int8(static_cast<int>(integerOr(a, "dataType", 0, where)), at(where, "dataType"));
    }
    // Written once, after the last actor, and present even when both lists are empty.
    out.int16(integerOr(source, "tail", 0, ""), "tail");
}

}  // namespace content
