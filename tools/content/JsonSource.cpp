/*
 * Reads typed values out of a parsed JSON tree and throws BuildError, with the path of the bad
 * value, when a kind doesn't match. Callers hand that path down as `where`, and at() extends it by
 * a key or an index. The integerOr family goes through optionalMember, so the fallback covers an
 * absent key only: a present value of the wrong kind still throws.
 */
#include "tools/content/JsonSource.h"

namespace content {

std::string at(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }
std::string at(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

const Json& objectOf(const Json& value, const std::string& where) {
    if (!value.IsObject()) throw BuildError((where.empty() ? "the root" : where) + ": expected an object");
    return value;
}

const Json& member(const Json& object, const char* key, const std::string& where) {
    const Json* found = optionalMember(object, key, where);
    if (!found) throw BuildError(at(where, key) + ": missing");
    return *found;
}

const Json* optionalMember(const Json& object, const char* key, const std::string& where) {
    objectOf(object, where);
    // An explicit null in the source counts as found, so the caller gets a JSON null value here
    // and not nullptr.
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

const Json& arrayOf(const Json& value, const std::string& where) {
    if (!value.IsArray()) throw BuildError(where + ": expected an array");
    return value;
}

long long integer(const Json& value, const std::string& where) {
    // The test goes by how the number was parsed: 3 passes, while 3.0 is a double and is refused.
    if (!value.IsInt64()) throw BuildError(where + ": expected an integer");
    return value.GetInt64();
}

bool boolean(const Json& value, const std::string& where) {
    if (!value.IsBool()) throw BuildError(where + ": expected true or false");
    return value.GetBool();
}

std::string text(const Json& value, const std::string& where) {
    if (!value.IsString()) throw BuildError(where + ": expected a string");
    // Passing the length keeps a string with an embedded zero character whole.
    return std::string(value.GetString(), value.GetStringLength());
}

long long integerOr(const Json& object, const char* key, long long fallback, const std::string& where) {
    const Json* v = optionalMember(object, key, where);
    return v ? integer(*v, at(where, key)) : fallback;
}

bool booleanOr(const Json& object, const char* key, bool fallback, const std::string& where) {
    const Json* v = optionalMember(object, key, where);
    return v ? boolean(*v, at(where, key)) : fallback;
}

std::string textOr(const Json& object, const char* key, const std::string& fallback,
                   const std::string& where) {
    const Json* v = optionalMember(object, key, where);
    return v ? text(*v, at(where, key)) : fallback;
}

}  // namespace content
