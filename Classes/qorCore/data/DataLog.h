#pragma once

#include <string>

namespace kx {

class InputStream;

// The log tag of the data loaders.
constexpr const char* kDataLogTag = "data";

// The line every loader logs for a file it cannot read at all (missing or
// empty): "LoadFile :<path> Failed!".
void logLoadFileFailed(const std::string& path);

// The one line a loader logs for a truncated or malformed file: which file,
// what was being read, the byte offset the reader reached, and what the
// loader kept.
void logBadFile(const std::string& path, const InputStream& stream, const char* what, const char* kept);

}  // namespace kx
