#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

// Typed reads and writes of JSON values over rapidjson, and the base of records
// that read and write themselves as JSON. Every read checks the JSON kind of
// the value and leaves `out` as it was when the kind or the range is wrong, so
// a record read from outside text keeps its default for each member that does
// not fit.
namespace rapidjson {

class Utils {
public:
    using Allocator = MemoryPoolAllocator<>;

    // A record backed by JSON. `from` parses outside text and hands the root to
    // `read`; `to_string` writes the record into a fresh document.
    class Serialize {
    public:
        virtual ~Serialize() = default;
        virtual bool read(const Value& value) = 0;
        virtual bool write(Value& value, Allocator& allocator) const = 0;
        // The JSON kind of the record's text: object unless a record says array.
        virtual Type getSerializeType() const { return kObjectType; }
        virtual void setSerializeType(const Type&) {}
        virtual bool simplified() const { return false; }
        virtual bool empty() const { return false; }

        // Empty text: false, record unchanged. A parse error: false
        // (ERROR_TEXT says why). JSON null: true, record unchanged. An object
        // or array: what `read` says. Any other root: false.
        bool from(const std::string& text);
        // Compact JSON text, or "" when the record cannot be written.
        std::string to_string() const;
        operator std::string() const { return to_string(); }
    };

    // The last parse error: "(code:offset) message".
    static std::string ERROR_TEXT;

    // --- reads: true and `out` set when the value has the right kind --------
    static bool read(const Value& value, bool& out);
    // Integers fitting 32-bit signed, narrowed to the type.
    static bool read(const Value& value, signed char& out);
    static bool read(const Value& value, unsigned char& out);
    static bool read(const Value& value, short& out);
    static bool read(const Value& value, int& out);
    // Integers fitting 32-bit unsigned, narrowed.
    static bool read(const Value& value, unsigned short& out);
    static bool read(const Value& value, unsigned int& out);
    static bool read(const Value& value, long& out);           // fits 64-bit signed
    static bool read(const Value& value, unsigned long& out);  // fits 64-bit unsigned
    // Floating-point JSON numbers only: an integer such as 5 is refused.
    static bool read(const Value& value, float& out);  // and within float's range
    static bool read(const Value& value, double& out);
    static bool read(const Value& value, std::string& out);  // the text up to its first NUL

    // The first member called `name` of an object value, read as above.
    template <typename T>
    static bool read(const Value& value, const char* name, T& out) {
        if (!name || !value.IsObject()) return false;
        Value::ConstMemberIterator member = value.FindMember(name);
        if (member == value.MemberEnd()) return false;
        return read(member->value, out);
    }

    // --- writes: into an array value x is appended; any other value becomes x
    static bool write(Value& value, bool x, Allocator& allocator);
    static bool write(Value& value, short x, Allocator& allocator);
    static bool write(Value& value, unsigned short x, Allocator& allocator);
    static bool write(Value& value, int x, Allocator& allocator);
    static bool write(Value& value, unsigned int x, Allocator& allocator);
    static bool write(Value& value, long x, Allocator& allocator);
    static bool write(Value& value, unsigned long x, Allocator& allocator);
    static bool write(Value& value, float x, Allocator& allocator);  // stored as double
    static bool write(Value& value, double x, Allocator& allocator);
    static bool write(Value& value, const char* x, Allocator& allocator);  // copied; null: false
    static bool write(Value& value, const std::string& x, Allocator& allocator);

    // Adds the member `name` := x to value, which becomes an empty object
    // first unless it is one. A member of that name already there stays: the
    // records write into fresh documents, so no look-up is made.
    template <typename V, typename T>
    static bool write(V& value, const char* name, const T& x, Allocator& allocator) {
        if (!name) return false;
        if (!value.IsObject()) value.SetObject();
        Value member;
        if (!write(member, x, allocator)) return false;
        value.AddMember(Value(name, allocator), member, allocator);
        return true;
    }

    // --- text ---------------------------------------------------------------
    // Parses outside text; false with ERROR_TEXT set on a parse error.
    static bool read(const std::string& text, Document& document);
    // Compact JSON text of the value; false (out unchanged) when it cannot be
    // written (a NaN, for one).
    static bool write(std::string& out, const Value& value);
    static bool write(std::string& out, const Document& document);

    // Decimal text to a number; false (out unchanged) for null, empty or
    // non-numeric text, trailing characters and values out of range.
    static bool read_name(const char* text, int& out);
    static bool read_name(const char* text, long& out);
    static bool read_name(const char* text, long long& out);
    static bool read_name(const char* text, unsigned long& out);
    static bool read_name(const char* text, unsigned long long& out);
    static bool read_name(const char* text, std::string& out);  // a copy; null: false

    // Appends the pieces between commas: "a,,b," gives a, "", b (a final
    // comma adds no empty piece).
    static bool split(const std::string& text, std::vector<std::string>& out);
    // "[a,b]" gives a, b; false for text shorter than 3 or not in brackets.
    static bool split_name(const std::string& text, std::vector<std::string>& out);
};

}  // namespace rapidjson
