/*
 * Serialises a clip animation from its JSON source into one sequential binary stream, in a fixed
 * order of sections. Nested lists are flattened: frames and actions are written as separate
 * columns of attributes, child counts and start indices, followed by one table holding all their
 * elements or sequences. Nothing is patched afterwards, so totals are gathered by walking the
 * source before the children are written, and each walk must visit them in the same order. A value
 * that does not fit throws BuildError and leaves the bytes written so far in `out`.
 */
#include <cstdlib>

#include "tools/content/ContentKinds.h"

namespace content {

namespace {

// Counts the clip file stores in one unsigned byte.
void byteCount(BinaryWriter& out, size_t n, const std::string& where) {
    // Tested while still a size_t, because the cast to int below could narrow a huge count into
    // range.
    if (n > 255) throw BuildError(where + ": at most 255");
    out.uint8(static_cast<int>(n), where);
}

// Treats an absent list as an empty one, so callers can write a count of 0 without a special case.
// The fallback is static because a reference to it is returned.
const Json& arrayOr(const Json& object, const char* key, const std::string& where) {
    static const Json empty(rapidjson::kArrayType);
    const Json* v = optionalMember(object, key, where);
    return v ? arrayOf(*v, at(where, key)) : empty;
}

// Writes the values without a count in front. A reader has to know the length already, so a list
// of another size is refused rather than shifting everything after it.
void int16List(BinaryWriter& out, const Json& list, size_t expected, const std::string& where) {
    if (arrayOf(list, where).Size() != expected)
        throw BuildError(where + ": " + std::to_string(expected) + " values expected");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
        out.int16(integer(list[i], at(where, i)), at(where, i));
}

// An ARGB colour: an integer or a hex text "AARRGGBB".
long long argbOf(const Json& value, const std::string& where) {
    if (value.IsString()) {
        const std::string hex = text(value, where);
        char* end = nullptr;
        const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
        if (hex.size() != 8 || *end) throw BuildError(where + ": a colour is eight hex digits AARRGGBB");
        // Reinterprets the 32 bits as signed, since `int32` refuses anything above INT32_MAX.
        // "FFFFFFFF" becomes -1 and "80FF0000" becomes -2130771968; the four bytes written are the
        // same as the hex digits.
        return static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
    return integer(value, where);
}

// Turns a factor into a whole number of hundredths, rounding halves away from zero. The cast drops
// the fraction, so the half is added on the value's own side: 1.5 gives 150, and -0.336 gives
// -33.6 - 0.5 = -34.1, thus -34.
long long hundredths(const Json& value, const std::string& where) {
    if (!value.IsNumber()) throw BuildError(where + ": expected a number");
    const double v = value.GetDouble() * 100.0;
    return static_cast<long long>(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

// {"kind": 0,
//  "images": [{"name": "coin.png", "suits": ["coin_gold"]}],
//  "pieces": [{"image": 0, "rect": [x, y, w, h]}],
//  "blockA": {"bytes": [..], "values": [.. one more than bytes ..]},   (absent: none)
//  "blockB": [int32 ...],
//  "frames": [{"collision": 0, "attack": 0,
//              "elements": [{"transform": 0, "piece": 0, "x": 0, "y": 0, "style": -1, "e": [0, 0, 0]}]}],
//  "actions": [{"flag": 0, "sequences": [{"base": [0, 0, 0, 0], "duration": 3, "frame": 0, "sound": -1,
//               "s": [0, 0], "custom": [[key, value]], "zones": [[key, x, y, w, h]]}]}],
//  "collisionBoxes": [[x1, y1, x2, y2]], "attackBoxes": [[x1, y1, x2, y2]],
//  "blockC": [[5 bytes]],
//  "styles": [{"rotation": 0, "scaleX": 1.0, "scaleY": 1.0, "color": "FFFFFFFF"}]}
// Element and sequence tables and the start offsets are laid out from the
// frames and actions in order.
void buildClipAnimation(const Json& source, BinaryWriter& out) {
    objectOf(source, "");
    out.int8(static_cast<int>(integerOr(source, "kind", 0, "")), "kind");

    const Json& images = arrayOr(source, "images", "");
    byteCount(out, images.Size(), "images");
    for (rapidjson::SizeType i = 0; i < images.Size(); ++i) {
        const std::string where = at("images", i);
        out.string(text(member(images[i], "name", where), at(where, "name")), at(where, "name"));
        const Json& suits = arrayOr(images[i], "suits", where);
        // This count is stored as a signed byte, hence 127 here and not the 255 of `byteCount`.
        if (suits.Size() > 127) throw BuildError(at(where, "suits") + ": at most 127");
        out.int8(static_cast<int>(suits.Size()), at(where, "suits"));
        for (rapidjson::SizeType k = 0; k < suits.Size(); ++k)
            out.string(text(suits[k], at(at(where, "suits"), k)), at(at(where, "suits"), k));
    }

    const Json& pieces = arrayOr(source, "pieces", "");
    // Unlike most counts in this file this one is unsigned and may reach 65535.
    out.uint16(pieces.Size(), "pieces (count)");
    for (rapidjson::SizeType i = 0; i < pieces.Size(); ++i) {
        const std::string where = at("pieces", i);
        out.uint8(static_cast<int>(integer(member(pieces[i], "image", where), at(where, "image"))),
                  at(where, "image"));
        int16List(out, member(pieces[i], "rect", where), 4, at(where, "rect"));
    }

    // A present block is a count n, n bytes and n + 1 values, so an empty "bytes" list still needs
    // one value.
    if (const Json* a = optionalMember(source, "blockA", "")) {
        const Json& bytes = arrayOr(*a, "bytes", "blockA");
        out.count(bytes.Size(), "blockA (count)");
        for (rapidjson::SizeType i = 0; i < bytes.Size(); ++i)
            out.uint8(static_cast<int>(integer(bytes[i], at("blockA.bytes", i))), at("blockA.bytes", i));
        int16List(out, member(*a, "values", "blockA"), bytes.Size() + 1, "blockA.values");
    } else {
        // Stands where the count would be. A real count is never negative, so -1 tells an absent
        // block from an empty one.
        out.int16(-1, "blockA");
    }
    const Json& blockB = arrayOr(source, "blockB", "");
    out.count(blockB.Size(), "blockB (count)");
    for (rapidjson::SizeType i = 0; i < blockB.Size(); ++i)
        out.int32(integer(blockB[i], at("blockB", i)), "blockB");

    const Json& frames = arrayOr(source, "frames", "");
    out.count(frames.Size(), "frames (count)");
    // Three passes over the frames follow, each writing one column for all frames: the collision
    // and attack bytes, the element counts, and the element starts.
    for (rapidjson::SizeType f = 0; f < frames.Size(); ++f) {
        const std::string where = at("frames", f);
        out.uint8(static_cast<int>(integerOr(frames[f], "collision", 0, where)), at(where, "collision"));
        out.uint8(static_cast<int>(integerOr(frames[f], "attack", 0, where)), at(where, "attack"));
    }
    for (rapidjson::SizeType f = 0; f < frames.Size(); ++f)
        byteCount(out, arrayOr(frames[f], "elements", at("frames", f)).Size(),
                  at(at("frames", f), "elements"));
    size_t elementCount = 0;
    // Runs one step past the last frame to write the total as a closing entry. Frames with 2 and 3
    // elements give 0, 2, 5, so frame f owns the elements from start[f] up to, not including,
    // start[f + 1]. Without frames a single 0 is written.
    for (rapidjson::SizeType f = 0; f <= frames.Size(); ++f) {
        out.uint16(static_cast<long long>(elementCount), "frames (element start)");
        if (f < frames.Size()) elementCount += arrayOr(frames[f], "elements", at("frames", f)).Size();
    }

    // The starts above index this table, so elements must follow in frame order, then in list
    // order. Each record takes 15 bytes: one for the transform and seven 16-bit values.
    out.count(elementCount, "elements (count)");
    for (rapidjson::SizeType f = 0; f < frames.Size(); ++f) {
        const Json& elements = arrayOr(frames[f], "elements", at("frames", f));
        for (rapidjson::SizeType i = 0; i < elements.Size(); ++i) {
            const Json& e = elements[i];
            const std::string where = at(at(at("frames", f), "elements"), i);
            out.int8(static_cast<int>(integerOr(e, "transform", 0, where)), at(where, "transform"));
            out.int16(integer(member(e, "piece", where), at(where, "piece")), at(where, "piece"));
            out.int16(integerOr(e, "x", 0, where), at(where, "x"));
            out.int16(integerOr(e, "y", 0, where), at(where, "y"));
            const Json* extra = optionalMember(e, "e", where);
            // Yields 0 for all three positions when "e" is absent. The length is tested on every
            // call, before the index is used.
            const auto extraAt = [&](rapidjson::SizeType k) -> long long {
                if (!extra) return 0;
                if (arrayOf(*extra, at(where, "e")).Size() != 3)
                    throw BuildError(at(where, "e") + ": three values");
                return integer((*extra)[k], at(at(where, "e"), k));
            };
            out.int16(extraAt(0), at(where, "e"));
            out.int16(extraAt(1), at(where, "e"));
            // The style sits between the second and third value of "e", which is why the three are
            // written singly and not through `int16List`.
            out.int16(integerOr(e, "style", -1, where), at(where, "style"));
            out.int16(extraAt(2), at(where, "e"));
        }
    }

    const Json& actions = arrayOr(source, "actions", "");
    out.count(actions.Size(), "actions (count)");
    // Actions are laid out like frames: a column of flags, one of sequence counts and one of
    // starts.
    for (rapidjson::SizeType a = 0; a < actions.Size(); ++a)
        out.int8(static_cast<int>(integerOr(actions[a], "flag", 0, at("actions", a))),
                 at(at("actions", a), "flag"));
    for (rapidjson::SizeType a = 0; a < actions.Size(); ++a)
        byteCount(out, arrayOr(actions[a], "sequences", at("actions", a)).Size(),
                  at(at("actions", a), "sequences"));
    size_t sequenceCount = 0;
    // Again one entry more than there are actions: 1 and 3 sequences give 0, 1, 4. The starts
    // count sequences, not bytes, and are signed here, so a start above 32767 is refused.
    for (rapidjson::SizeType a = 0; a <= actions.Size(); ++a) {
        out.int16(static_cast<long long>(sequenceCount), "actions (sequence start)");
        if (a < actions.Size()) sequenceCount += arrayOr(actions[a], "sequences", at("actions", a)).Size();
    }

    out.count(sequenceCount, "sequences (count)");
    // Sequence records vary in length: 21 bytes without custom pairs and zones, plus 4 for each
    // pair and 10 for each zone. A reader can reach a later one only by going through those before
    // it.
    for (rapidjson::SizeType a = 0; a < actions.Size(); ++a) {
        const Json& sequences = arrayOr(actions[a], "sequences", at("actions", a));
        for (rapidjson::SizeType i = 0; i < sequences.Size(); ++i) {
            const Json& q = sequences[i];
            const std::string where = at(at(at("actions", a), "sequences"), i);
            if (const Json* base = optionalMember(q, "base", where)) {
                int16List(out, *base, 4, at(where, "base"));
            } else {
                // Absent values are still written as zeros, because no flag in the stream marks
                // them as missing.
                for (int k = 0; k < 4; ++k) out.int16(0, at(where, "base"));
            }
            out.uint8(static_cast<int>(integerOr(q, "duration", 1, where)), at(where, "duration"));
            out.int16(integerOr(q, "frame", 0, where), at(where, "frame"));
            out.int16(integerOr(q, "sound", -1, where), at(where, "sound"));
            if (const Json* s = optionalMember(q, "s", where)) {
                int16List(out, *s, 2, at(where, "s"));
            } else {
                out.int16(0, where);
                out.int16(0, where);
            }
            const Json& custom = arrayOr(q, "custom", where);
            out.count(custom.Size(), at(where, "custom"));
            for (rapidjson::SizeType k = 0; k < custom.Size(); ++k)
                int16List(out, custom[k], 2, at(at(where, "custom"), k));
            const Json& zones = arrayOr(q, "zones", where);
            out.count(zones.Size(), at(where, "zones"));
            for (rapidjson::SizeType k = 0; k < zones.Size(); ++k)
                int16List(out, zones[k], 5, at(at(where, "zones"), k));
        }
    }

    const Json& collisions = arrayOr(source, "collisionBoxes", "");
    const Json& attacks = arrayOr(source, "attackBoxes", "");
    // Both counts come before either list of boxes, so the two lists cannot be written as two
    // independent blocks.
    out.count(collisions.Size(), "collisionBoxes (count)");
    out.count(attacks.Size(), "attackBoxes (count)");
    for (rapidjson::SizeType i = 0; i < collisions.Size(); ++i)
        int16List(out, collisions[i], 4, at("collisionBoxes", i));
    for (rapidjson::SizeType i = 0; i < attacks.Size(); ++i)
        int16List(out, attacks[i], 4, at("attackBoxes", i));

    const Json& blockC = arrayOr(source, "blockC", "");
    out.count(blockC.Size(), "blockC (count)");
    for (rapidjson::SizeType i = 0; i < blockC.Size(); ++i) {
        const Json& bytes = arrayOf(blockC[i], at("blockC", i));
        // The entries carry no length of their own; the fixed five bytes are what separates one
        // from the next.
        if (bytes.Size() != 5) throw BuildError(at("blockC", i) + ": five bytes");
        for (rapidjson::SizeType k = 0; k < 5; ++k)
            out.uint8(static_cast<int>(integer(bytes[k], at(at("blockC", i), k))), at("blockC", i));
    }

    const Json& styles = arrayOr(source, "styles", "");
    out.count(styles.Size(), "styles (count)");
    for (rapidjson::SizeType i = 0; i < styles.Size(); ++i) {
        const Json& st = styles[i];
        const std::string where = at("styles", i);
        out.int16(integerOr(st, "rotation", 0, where), at(where, "rotation"));
        const Json* sx = optionalMember(st, "scaleX", where);
        const Json* sy = optionalMember(st, "scaleY", where);
        // The defaults are already in stored form: 100 is a scale of 1.0, and -1 below has the
        // same bits as the colour "FFFFFFFF". A style is 14 bytes in all.
        out.int32(sx ? hundredths(*sx, at(where, "scaleX")) : 100, at(where, "scaleX"));
        out.int32(sy ? hundredths(*sy, at(where, "scaleY")) : 100, at(where, "scaleY"));
        const Json* color = optionalMember(st, "color", where);
        out.int32(color ? argbOf(*color, at(where, "color")) : -1, at(where, "color"));
    }
}

}  // namespace content
