#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// Reads XML property lists (the <plist> format of atlases, particle effects
// and similar data files) into Values:
//
//   <dict>     ValueMap (keys from <key>; a later duplicate key wins)
//   <array>    ValueVector
//   <string>   string (entities decoded; an empty element gives "")
//   <integer>  int (64 bits; text that is not a whole number is kept as a string)
//   <real>     double
//   <true/>, <false/>  bool
//   <date>     its text, as a string
//   <data>     its base64 text with the white space removed, as a string
//
// The root is the one value inside <plist>, or a bare <dict> / <array>.
// Faults are logged with the file's name and never thrown: markup that is
// not well formed gives a null Value; misplaced pieces (a value without its
// key, an unknown element) are skipped with a warning and the rest is kept.
class PlistReader {
public:
    // The root value; null when the file is missing or not well formed.
    // Read through FileUtils (search roots, delegate).
    static Value readFile(const std::string& path);
    // `what` names the source in log lines.
    static Value readData(const char* data, size_t size, const std::string& what = "property list");

    // The root dictionary; empty (with a log line) when the file cannot be
    // read or its root is not a dictionary.
    static ValueMap readValueMapFromFile(const std::string& path);
    static ValueMap readValueMapFromData(const char* data, size_t size,
                                         const std::string& what = "property list");
    // The root array; empty when there is none.
    static ValueVector readValueVectorFromFile(const std::string& path);
};

}  // namespace engine
