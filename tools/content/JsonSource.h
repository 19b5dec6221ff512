#pragma once

#include <rapidjson/document.h>

#include <string>

#include "tools/content/BinaryWriter.h"

namespace content {

// Reads of a JSON source that name the place of a bad value in the error:
// "tables[2].rows[5][1]: expected an integer".
using Json = rapidjson::Value;

std::string at(const std::string& where, const char* key);
std::string at(const std::string& where, size_t index);

const Json& member(const Json& object, const char* key, const std::string& where);
// The member, or null when the object has none.
const Json* optionalMember(const Json& object, const char* key, const std::string& where);
const Json& arrayOf(const Json& value, const std::string& where);
const Json& objectOf(const Json& value, const std::string& where);

long long integer(const Json& value, const std::string& where);
bool boolean(const Json& value, const std::string& where);
std::string text(const Json& value, const std::string& where);

long long integerOr(const Json& object, const char* key, long long fallback, const std::string& where);
bool booleanOr(const Json& object, const char* key, bool fallback, const std::string& where);
std::string textOr(const Json& object, const char* key, const std::string& fallback,
                   const std::string& where);

}  // namespace content
