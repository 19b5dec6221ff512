#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/content/BinaryWriter.h"
#include "tools/content/JsonSource.h"

namespace content {

// The build functions of the sound table, the texts, the UI data, the
// tutorial data and the piece-index files (one source file each).
void buildSoundTable(const Json& source, BinaryWriter& out);
void buildLanguageIndex(const Json& source, BinaryWriter& out);
void buildLanguageTexts(const Json& source, BinaryWriter& out);
void buildUIForms(const Json& source, BinaryWriter& out);
void buildUIControls(const Json& source, BinaryWriter& out);
void buildTeachData(const Json& source, BinaryWriter& out);
void buildPieceIndex(const Json& source, BinaryWriter& out);

// A resource cut for redirection: its ".meta" and its two pieces. The
// content is split after `splitAt` bytes, and the first `head` bytes of the
// first piece are XORed with `key` (so the reader's XOR gives them back).
struct RedirectedResource {
    std::vector<unsigned char> meta;
    std::vector<unsigned char> first;
    std::vector<unsigned char> second;
};
// Throws BuildError when splitAt or head does not fit the content.
RedirectedResource splitResource(const std::vector<unsigned char>& content, size_t splitAt, unsigned char key,
                                 int head, const std::string& firstPiece, const std::string& secondPiece,
                                 unsigned char nameKey = 0x5c);

namespace iface {
// A JSON number (integer or not) as a double.
double number(const Json& value, const std::string& where);
// Value x 100, rounded: the editor's fixed point.
long long hundredths(const Json& value, const std::string& where);

// The "types" table that the UI controls and the tutorial data open with:
// each type is a name and a list of kinds, written as the name, the count and
// every kind as an int16.
struct TypeTable {
    std::vector<std::vector<int>> kinds;  // by type id
    std::map<std::string, int> ids;       // by name

    // The id a "type" value gives: a type's name, or a plain number (not
    // checked against the table). Throws BuildError for an unknown name,
    // saying "no such <noun>".
    long long idOf(const Json& value, const std::string& where, const char* noun) const;
};
// Reads and writes `source`'s "types"; the kinds of each type are listed
// under `listKey` and read by `kindOf`.
TypeTable writeTypeTable(const Json& source, const char* listKey,
                         int (*kindOf)(const Json& value, const std::string& where), BinaryWriter& out);
}  // namespace iface

}  // namespace content
