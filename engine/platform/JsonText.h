#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace engine {

// The deepest nesting of arrays and objects a JSON text may have: far past
// any document the game reads, and shallow enough for code that walks or
// copies the tree recursively (rapidjson's own copy and writer do).
constexpr unsigned kJsonMaxDepth = 512;

// Parses JSON text into `doc` with rapidjson's iterative parser, whose
// nesting lives on the heap, so no text can overflow the call stack; meant
// for every text that comes from outside (HTTP replies, remote
// configuration), and fine for packaged files. A text that is not JSON, or
// is nested deeper than kJsonMaxDepth, returns false with `doc` left null
// and `error` (when given) saying what went wrong and at which byte.
bool parseJsonText(const char* text, size_t length, rapidjson::Document& doc, std::string* error = nullptr);
bool parseJsonText(const std::string& text, rapidjson::Document& doc, std::string* error = nullptr);

}  // namespace engine
