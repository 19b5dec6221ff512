/*
 * Turns JSON numbers, names and type lists into stored values, and writes the index of a resource
 * cut into two pieces. The type table is written once and afterwards resolves type names to
 * positions. The index has one shared routine, so an index described in JSON and one made by
 * splitting real content get the same field layout.
 */
#include <cmath>

#include "tools/content/InterfaceKinds.h"

namespace content {

namespace iface {
double number(const Json& value, const std::string& where) {
    if (!value.IsNumber()) throw BuildError(where + ": expected a number");
    return value.GetDouble();
}

// Rounds to the nearest integer instead of truncating: 0.29 * 100.0 lands just below 29 in a
// double, and a plain cast would store 28.
long long hundredths(const Json& value, const std::string& where) {
    return std::llround(number(value, where) * 100.0);
}

// Only strings are looked up. A number is returned as given, without a check that the table has
// such an entry.
long long TypeTable::idOf(const Json& value, const std::string& where, const char* noun) const {
    if (!value.IsString()) return integer(value, where);
    auto it = ids.find(text(value, where));
    if (it == ids.end()) throw BuildError(where + ": no such " + noun);
    return it->second;
}

// Writes while it reads: the type count, then for each type its name, the length of its list and
// one 16-bit kind per element. The returned table is filled in the same order, so kinds[i] belongs
// to the type at position i.
TypeTable writeTypeTable(const Json& source, const char* listKey,
                         int (*kindOf)(const Json& value, const std::string& where), BinaryWriter& out) {
    TypeTable table;
    const Json& types = arrayOf(member(source, "types", ""), "types");
    out.count(types.Size(), "types");
    for (rapidjson::SizeType i = 0; i < types.Size(); ++i) {
        const std::string where = at("types", i);
        const std::string name = text(member(types[i], "name", where), at(where, "name"));
        out.string(name, at(where, "name"));
        // The id is the position in "types", so reordering that list changes the ids that names
        // resolve to.
        table.ids.emplace(name, static_cast<int>(i));
        const Json& list = arrayOf(member(types[i], listKey, where), at(where, listKey));
        out.count(list.Size(), at(where, listKey));
        std::vector<int> kinds;
        for (rapidjson::SizeType j = 0; j < list.Size(); ++j) {
            kinds.push_back(kindOf(list[j], at(at(where, listKey), j)));
            out.int16(kinds.back(), at(at(where, listKey), j));
        }
        table.kinds.push_back(std::move(kinds));
    }
    return table;
}
}  // namespace iface

namespace {
// Key and head are written as they are; only the two names go through nameKey.
void writePieceIndex(BinaryWriter& out, int key, int head, const std::string& first,
                     const std::string& second, unsigned char nameKey) {
    out.int16(key, "key");
    out.int8(head, "head");
    out.scrambledString(first, nameKey, "first");
    out.scrambledString(second, nameKey, "second");
}
}  // namespace

// {"key": 90, "head": 4, "first": "pieces/a.0", "second": "pieces/a.1", "nameKey": 92}
// "key" is the 16-bit key field (its low byte unscrambles the head of the
// first piece), "head" the number of scrambled bytes, the pieces are paths
// relative to the asset root; "nameKey" (default 92) scrambles the names.
void buildPieceIndex(const Json& source, BinaryWriter& out) {
    const long long key = integer(member(source, "key", ""), "key");
    const long long head = integer(member(source, "head", ""), "head");
    const long long nameKey = integerOr(source, "nameKey", 0x5c, "");
    // Tested before the narrowing cast below, which would otherwise turn 348 into 92 without an
    // error.
    if (nameKey < 0 || nameKey > 255)
        throw BuildError("nameKey: " + std::to_string(nameKey) + " is not a byte");
    if (head < -128 || head > 127)
        throw BuildError("head: " + std::to_string(head) + " does not fit a signed byte");
    writePieceIndex(out, static_cast<int>(key), static_cast<int>(head),
                    text(member(source, "first", ""), "first"), text(member(source, "second", ""), "second"),
                    static_cast<unsigned char>(nameKey));
}

// Bytes before splitAt go to the first piece and the rest to the second; a split at 0 or at the
// full size leaves one piece empty. The index is built in a writer of its own and returned as
// meta.
RedirectedResource splitResource(const std::vector<unsigned char>& content, size_t splitAt, unsigned char key,
                                 int head, const std::string& firstPiece, const std::string& secondPiece,
                                 unsigned char nameKey) {
    if (splitAt > content.size()) throw BuildError("split: past the end of the content");
    if (head > 127 || head < -128) throw BuildError("head: does not fit a signed byte");
    // The loop below indexes the first piece without a bounds check, so a split at 3 with a head
    // of 4 has to stop here. A zero or negative head scrambles nothing but is still stored in the
    // index.
    if (head > 0 && static_cast<size_t>(head) > splitAt)
        throw BuildError("head: longer than the first piece");
    RedirectedResource r;
    r.first.assign(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(splitAt));
    r.second.assign(content.begin() + static_cast<std::ptrdiff_t>(splitAt), content.end());
    // XOR is its own inverse, so the same key restores the bytes: 0x41 with key 0x5a becomes 0x1b,
    // and 0x1b becomes 0x41 again.
    for (int i = 0; i < head; ++i) r.first[static_cast<size_t>(i)] ^= key;
    BinaryWriter meta;
    writePieceIndex(meta, key, head, firstPiece, secondPiece, nameKey);
    r.meta = std::move(meta.bytes());
    return r;
}

}  // namespace content
