/*
 * Converts a tagged value between kinds and hands out its list or map. The tag in _type tells
 * which field counts: Bool and Int share _int, while containers sit behind shared_ptr, so copying
 * a Value shares them. The non-const container accessors clone a shared container before returning
 * it, which keeps a later write out of the other copies.
 */
#include "engine/base/Value.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

Value::Value(ValueVector v) : _type(Type::Vector), _vector(std::make_shared<ValueVector>(std::move(v))) {}
Value::Value(ValueMap m) : _type(Type::Map), _map(std::make_shared<ValueMap>(std::move(m))) {}

bool Value::asBool() const {
    switch (_type) {
        case Type::Bool:
        case Type::Int:
            return _int != 0;
        case Type::Double:
            return _double != 0;
        case Type::String:
            // Only the exact texts "", "0" and "false" are false; "0.0" and "False" count as true.
            return !(_string.empty() || _string == "0" || _string == "false");
        default:
            return false;
    }
}

long long Value::asInt64() const {
    switch (_type) {
        case Type::Bool:
        case Type::Int:
            return _int;
        case Type::Double:
            return static_cast<long long>(_double);
        case Type::String:
            return std::strtoll(_string.c_str(), nullptr, 10);
        default:
            return 0;
    }
}

int Value::asInt() const {
    // Text goes through strtod here, not the strtoll of asInt64, so "1e3" gives 1000 here and 1
    // there.
    if (_type == Type::String) return static_cast<int>(std::strtod(_string.c_str(), nullptr));
    return static_cast<int>(asInt64());
}

double Value::asDouble() const {
    switch (_type) {
        case Type::Bool:
        case Type::Int:
            return static_cast<double>(_int);
        case Type::Double:
            return _double;
        case Type::String:
            return std::strtod(_string.c_str(), nullptr);
        default:
            return 0;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::Bool:
            return _int ? "true" : "false";
        case Type::Int:
            return std::to_string(_int);
        case Type::Double: {
            char buf[64];
            // Nine significant digits are enough to read a float back unchanged; the double 0.1
            // still prints as 0.1.
            std::snprintf(buf, sizeof buf, "%.9g", _double);
            return buf;
        }
        case Type::String:
            return _string;
        default:
            return std::string();
    }
}

namespace {
const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}
const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}
}  // namespace

const ValueVector& Value::asValueVector() const { return _vector ? *_vector : emptyVector(); }
const ValueMap& Value::asValueMap() const { return _map ? *_map : emptyMap(); }

ValueVector& Value::asValueVector() {
    // A value of another kind is replaced by an empty vector, so its old content is lost.
    if (_type != Type::Vector) *this = Value(ValueVector{});
    if (_vector.use_count() > 1) _vector = std::make_shared<ValueVector>(*_vector);
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::Map) *this = Value(ValueMap{});
    if (_map.use_count() > 1) _map = std::make_shared<ValueMap>(*_map);
    return *_map;
}

const Value& Value::operator[](const std::string& key) const {
    // Each miss returns this one static null, so the reference stays valid and lookups can be
    // chained, as in v["a"]["b"], without testing the first step.
    static const Value null;
    if (!_map) return null;
    auto it = _map->find(key);
    return it == _map->end() ? null : it->second;
}

}  // namespace engine
