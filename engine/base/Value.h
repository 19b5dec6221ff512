#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A loosely typed value, the shape property lists and similar data files are
// read into. Conversions between the scalar kinds never fail: a value of
// another kind converts the way a reader of such files expects ("3" as int is 3,
// an absent value is 0, "" or false).
class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool b) : _type(Type::Bool), _int(b ? 1 : 0) {}
    Value(int i) : _type(Type::Int), _int(i) {}
    Value(long long i) : _type(Type::Int), _int(i) {}
    Value(float f) : _type(Type::Double), _double(f) {}
    Value(double d) : _type(Type::Double), _double(d) {}
    Value(const char* s) : _type(Type::String), _string(s ? s : "") {}
    Value(std::string s) : _type(Type::String), _string(std::move(s)) {}
    Value(ValueVector v);
    Value(ValueMap m);

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::Null; }

    bool asBool() const;
    int asInt() const;
    long long asInt64() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    std::string asString() const;

    // Empty containers for values of another kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Member of a map value; a shared null value when absent or not a map.
    const Value& operator[](const std::string& key) const;

private:
    Type _type = Type::Null;
    long long _int = 0;
    double _double = 0;
    std::string _string;
    std::shared_ptr<ValueVector> _vector;
    std::shared_ptr<ValueMap> _map;
};

}  // namespace engine
