#include "engine/platform/JsonText.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {

namespace {

// Hands the reader's events to the document, refusing to open a level past
// the limit; the reader then stops with a termination error at that byte.
struct DepthLimitedHandler {
    rapidjson::Document& doc;
    unsigned depth = 0;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return ++depth <= kJsonMaxDepth && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth;
        return doc.EndObject(members);
    }
    bool StartArray() { return ++depth <= kJsonMaxDepth && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth;
        return doc.EndArray(elements);
    }
};

}  // namespace

bool parseJsonText(const char* text, size_t length, rapidjson::Document& doc, std::string* error) {
    rapidjson::ParseResult result;
    bool tooDeep = false;
    // Populate hands the generator the document as handler, and takes the
    // root value off the document's stack only when the generator succeeds.
    auto generate = [&](rapidjson::Document& target) {
        DepthLimitedHandler handler{target};
        rapidjson::MemoryStream bytes(text ? text : "", text ? length : 0);
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(in, handler);
        tooDeep = handler.depth > kJsonMaxDepth;
        return !result.IsError();
    };
    doc.SetNull();
    doc.Populate(generate);
    if (!result.IsError()) return true;
    if (error) {
        *error = tooDeep ? "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels"
                         : std::string(rapidjson::GetParseError_En(result.Code()));
        *error += " at byte " + std::to_string(result.Offset());
    }
    return false;
}

bool parseJsonText(const std::string& text, rapidjson::Document& doc, std::string* error) {
    return parseJsonText(text.data(), text.size(), doc, error);
}

}  // namespace engine
