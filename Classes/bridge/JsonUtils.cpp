/*
 * Converts between rapidjson values, JSON text and plain C++ types, reporting success as a bool.
 * The value reads check the JSON type first and leave the output untouched when it does not fit;
 * the value writes append to an array or replace anything else. Serialize builds on both: from
 * parses text and hands the document to the record's own read, and to_string lets the record fill
 * a document and then prints it.
 */
#include "bridge/JsonUtils.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace rapidjson {

// Set when parsing text fails and not cleared by a later success, so it means something only right
// after a failed parse.
std::string Utils::ERROR_TEXT;

namespace {

using Allocator = Utils::Allocator;

// IsInt holds for integers within 32 signed bits, so 3000000000 and 1.0 are both refused.
template <typename T>
bool readSigned32(const Value& value, T& out) {
    if (!value.IsInt()) return false;
    out = static_cast<T>(value.GetInt());
    return true;
}

// Accepts integers from 0 to 4294967295; a negative number is refused.
template <typename T>
bool readUnsigned32(const Value& value, T& out) {
    if (!value.IsUint()) return false;
    out = static_cast<T>(value.GetUint());
    return true;
}

// An array takes x as a new element; any other value becomes x.
bool put(Value& value, Value& x, Allocator& allocator) {
    // Writing 2 to the array [1] gives [1,2], while writing 2 to a value holding 1 leaves just 2.
    // Both branches move x, as rapidjson does on PushBack and assignment, so x is null afterwards.
    if (value.IsArray()) {
        value.PushBack(x, allocator);
    } else {
        value = x;
    }
    return true;
}

template <typename X>
bool putNumber(Value& value, X x, Allocator& allocator) {
    Value v(x);
    return put(value, v, allocator);
}

// Decimal text to T through the widest type of its signedness; the whole text
// must be the number.
template <typename T>
bool readDecimal(const char* text, T& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtoll and strtoull set errno on overflow but do not reset it on success; an ERANGE left by
    // an earlier call would refuse a good number.
    errno = 0;
    if (std::numeric_limits<T>::is_signed) {
        const long long v = std::strtoll(text, &end, 10);
        // end must reach the closing zero, so "12x" fails, and a text without digits leaves end at
        // its start.
        if (errno == ERANGE || *end != '\0' || end == text) return false;
        // The parse is 64 bits wide, so a narrower T needs its own limits: "2147483648" parses but
        // is refused for a 32-bit int.
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(v);
    } else {
        // strtoull takes "-1" as a huge number: a sign is not a number here.
        if (std::strchr(text, '-')) return false;
        const unsigned long long v = std::strtoull(text, &end, 10);
        if (errno == ERANGE || *end != '\0' || end == text) return false;
        if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
    }
    return true;
}

}  // namespace

// --- reads -----------------------------------------------------------------------

bool Utils::read(const Value& value, bool& out) {
    if (!value.IsBool()) return false;
    out = value.GetBool();
    return true;
}

bool Utils::read(const Value& value, signed char& out) { return readSigned32(value, out); }
bool Utils::read(const Value& value, unsigned char& out) { return readSigned32(value, out); }
bool Utils::read(const Value& value, short& out) { return readSigned32(value, out); }
bool Utils::read(const Value& value, int& out) { return readSigned32(value, out); }
bool Utils::read(const Value& value, unsigned short& out) { return readUnsigned32(value, out); }
bool Utils::read(const Value& value, unsigned int& out) { return readUnsigned32(value, out); }

bool Utils::read(const Value& value, long& out) {
    if (!value.IsInt64()) return false;
    out = static_cast<long>(value.GetInt64());
    return true;
}

bool Utils::read(const Value& value, unsigned long& out) {
    if (!value.IsUint64()) return false;
    out = static_cast<unsigned long>(value.GetUint64());
    return true;
}

// IsDouble is false for a number held as an integer, so 3 is refused and 3.0 is read.
bool Utils::read(const Value& value, float& out) {
    if (!value.IsDouble()) return false;
    const double d = value.GetDouble();
    // Written as a negated <= so that NaN, for which every such comparison is false, is refused
    // too. A number such as 1e39 is beyond float, and converting it would be undefined.
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Utils::read(const Value& value, double& out) {
    if (!value.IsDouble()) return false;
    out = value.GetDouble();
    return true;
}

bool Utils::read(const Value& value, std::string& out) {
    if (!value.IsString()) return false;
    out = value.GetString();
    return true;
}

// --- writes ----------------------------------------------------------------------

bool Utils::write(Value& value, bool x, Allocator& allocator) { return putNumber(value, x, allocator); }
bool Utils::write(Value& value, short x, Allocator& allocator) {
    return putNumber(value, static_cast<int>(x), allocator);
}
bool Utils::write(Value& value, unsigned short x, Allocator& allocator) {
    return putNumber(value, static_cast<unsigned>(x), allocator);
}
bool Utils::write(Value& value, int x, Allocator& allocator) { return putNumber(value, x, allocator); }
bool Utils::write(Value& value, unsigned int x, Allocator& allocator) {
    return putNumber(value, x, allocator);
}
// long is a different type from int64_t on some platforms; the cast selects one exact Value
// constructor on all of them.
bool Utils::write(Value& value, long x, Allocator& allocator) {
    return putNumber(value, static_cast<int64_t>(x), allocator);
}
bool Utils::write(Value& value, unsigned long x, Allocator& allocator) {
    return putNumber(value, static_cast<uint64_t>(x), allocator);
}
bool Utils::write(Value& value, float x, Allocator& allocator) {
    return putNumber(value, static_cast<double>(x), allocator);
}
bool Utils::write(Value& value, double x, Allocator& allocator) { return putNumber(value, x, allocator); }

bool Utils::write(Value& value, const char* x, Allocator& allocator) {
    if (!x) return false;
    // Passing the allocator makes the Value copy the characters, so the caller's text may go away
    // after the call.
    Value v(x, static_cast<SizeType>(std::strlen(x)), allocator);
    return put(value, v, allocator);
}

bool Utils::write(Value& value, const std::string& x, Allocator& allocator) {
    Value v(x.c_str(), static_cast<SizeType>(x.size()), allocator);
    return put(value, v, allocator);
}

// --- text ------------------------------------------------------------------------

bool Utils::read(const std::string& text, Document& document) {
    // Outside text may nest without bound: the iterative parser keeps its
    // state on the heap, not on the call stack.
    document.Parse<kParseIterativeFlag>(text.c_str(), text.size());
    if (!document.HasParseError()) return true;
    const ParseErrorCode code = document.GetParseError();
    // The form is "(code:offset) message"; an empty text gives "(1:0) The document is empty."
    ERROR_TEXT = "(" + std::to_string(static_cast<int>(code)) + ":" +
                 std::to_string(document.GetErrorOffset()) + ") " + GetParseError_En(code);
    return false;
}

bool Utils::write(std::string& out, const Value& value) {
    StringBuffer buffer;
    Writer<StringBuffer> writer(buffer);
    // The default writer refuses NaN and infinity. Printing into a buffer first means that out
    // keeps its old text on such a failure.
    if (!value.Accept(writer)) return false;
    out.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

bool Utils::write(std::string& out, const Document& document) {
    // The cast selects the Value overload; without it this function would call itself without end.
    return write(out, static_cast<const Value&>(document));
}

bool Utils::read_name(const char* text, int& out) { return readDecimal(text, out); }
bool Utils::read_name(const char* text, long& out) { return readDecimal(text, out); }
bool Utils::read_name(const char* text, long long& out) { return readDecimal(text, out); }
bool Utils::read_name(const char* text, unsigned long& out) { return readDecimal(text, out); }
bool Utils::read_name(const char* text, unsigned long long& out) { return readDecimal(text, out); }

bool Utils::read_name(const char* text, std::string& out) {
    if (!text) return false;
    out = text;
    return true;
}

// Pieces are added to what out already holds. Empty pieces between commas are kept, but one after
// the last comma is not: "a,,b," gives "a", "" and "b", and an empty text gives nothing.
bool Utils::split(const std::string& text, std::vector<std::string>& out) {
    std::string piece;
    for (char c : text) {
        if (c == ',') {
            out.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) out.push_back(piece);
    return true;
}

bool Utils::split_name(const std::string& text, std::vector<std::string>& out) {
    // At least one character must stand between the brackets, so "[]" is refused. "[a,b]" has size
    // 5, and substr(1, 3) passes "a,b" on.
    if (text.size() < 3 || text.front() != '[' || text.back() != ']') return false;
    return split(text.substr(1, text.size() - 2), out);
}

// --- records ---------------------------------------------------------------------

bool Utils::Serialize::from(const std::string& text) {
    if (text.empty()) return false;
    Document document;
    // The qualifier is needed, since a plain read inside Serialize finds the record's own member.
    if (!Utils::read(text, document)) return false;
    // JSON null counts as success but does not reach the record's read, so its fields stay as they
    // were. A bare number, string or bool is refused below without setting ERROR_TEXT.
    if (document.IsNull()) return true;
    if (document.IsObject() || document.IsArray()) return read(document);
    return false;
}

std::string Utils::Serialize::to_string() const {
    Document document;
    // A new document is null. An array record needs it turned into an array first, so that its
    // writes append instead of replacing one another. An empty result means that a write failed.
    if (getSerializeType() == kArrayType) document.SetArray();
    if (!write(document, document.GetAllocator())) return std::string();
    std::string out;
    if (!Utils::write(out, document)) return std::string();
    return out;
}

}  // namespace rapidjson
