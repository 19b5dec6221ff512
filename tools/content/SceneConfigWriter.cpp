/*
 * Writes a scene configuration as one flat sequence: header integers, classes, clip textures,
 * images, each list preceded by its count. An absent list becomes a count of 0 and an absent
 * header becomes zeros, so every section is present whatever the source omits. Fields are written
 * as they are checked, so a BuildError can come after part of the output has gone to the writer.
 */
#include "tools/content/ContentKinds.h"

namespace content {

// {"header": [0, 0, 0, 0],
//  "classes": [{"stem": "box_gold", "flag": false, "resKind": 1, "bytes": [0, 0]}],
//  "clipTextures": [["name", "b", "c", "d"]],
//  "images": [{"name": "glow.png", "additive": true}]}
// The header's fifth value is the class count, written from "classes".
void buildSceneConfig(const Json& source, BinaryWriter& out) {
    const Json* header = optionalMember(source, "header", "");
    if (header && (!header->IsArray() || header->Size() != 4))
        throw BuildError("header: four integers (the fifth, the class count, is written from \"classes\")");
    for (rapidjson::SizeType i = 0; i < 4; ++i)
        out.int16(header ? integer((*header)[i], at("header", i)) : 0, at("header", i));

    const Json* classes = optionalMember(source, "classes", "");
    const rapidjson::SizeType classCount = classes ? arrayOf(*classes, "classes").Size() : 0;
    // Follows the four header integers directly, which makes it the header's fifth value; nothing
    // may be written in between.
    out.uint16(classCount, "classes (count)");
    for (rapidjson::SizeType i = 0; i < classCount; ++i) {
        const Json& c = (*classes)[i];
        const std::string where = at("classes", i);
        // The stored order is flag, resKind, the two bytes, then stem, whatever the order of the
        // keys in the JSON.
        out.boolean(booleanOr(c, "flag", false, where));
        out.int8(static_cast<int>(integerOr(c, "resKind", 0, where)), at(where, "resKind"));
        const Json* bytes = optionalMember(c, "bytes", where);
        if (bytes && (!bytes->IsArray() || bytes->Size() != 2))
            throw BuildError(at(where, "bytes") + ": two bytes");
        // Both bytes are written even when "bytes" is absent, as 0 and 0, because no marker tells
        // a reader that they were left out.
        for (rapidjson::SizeType b = 0; b < 2; ++b)
            out.int8(bytes ? static_cast<int>(integer((*bytes)[b], at(where, "bytes"))) : 0,
                     at(where, "bytes"));
        // Unlike the other fields of a class, the stem has no default.
        out.string(text(member(c, "stem", where), at(where, "stem")), at(where, "stem"));
    }

    const Json* textures = optionalMember(source, "clipTextures", "");
    const rapidjson::SizeType textureCount = textures ? arrayOf(*textures, "clipTextures").Size() : 0;
    out.uint16(textureCount, "clipTextures (count)");
    for (rapidjson::SizeType i = 0; i < textureCount; ++i) {
        const std::string where = at("clipTextures", i);
        const Json& entry = arrayOf((*textures)[i], where);
        // No per-entry count is stored, so each entry must supply exactly four strings, written in
        // array order.
        if (entry.Size() != 4) throw BuildError(where + ": four strings");
        for (rapidjson::SizeType k = 0; k < 4; ++k) out.string(text(entry[k], at(where, k)), at(where, k));
    }

    const Json* images = optionalMember(source, "images", "");
    const rapidjson::SizeType imageCount = images ? arrayOf(*images, "images").Size() : 0;
    // Written with count, not with uint16 as for the two lists above; the calls are not
    // interchangeable.
    out.count(imageCount, "images (count)");
    for (rapidjson::SizeType i = 0; i < imageCount; ++i) {
        const std::string where = at("images", i);
        out.string(text(member((*images)[i], "name", where), at(where, "name")), at(where, "name"));
        out.boolean(booleanOr((*images)[i], "additive", false, where));
    }
}

}  // namespace content
