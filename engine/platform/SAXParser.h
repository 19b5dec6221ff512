#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Receives what the SAX parser reads, in document order. `ctx` is the parser
// that calls (a SAXParser*), so one delegate can serve several parsers.
//
// `attributes` is a null-terminated list of name, value pairs:
//     attributes[0] name, attributes[1] value, attributes[2] name, ..., null.
// Text between tags comes as one call per run: the parser gathers the pieces
// the underlying reader hands out (it splits at buffer ends, entities and
// character references) and delivers the run whole when the next tag starts
// or ends. `text` is not null-terminated; `length` bytes of UTF-8.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    virtual void startElement(void* ctx, const char* name, const char** attributes) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* text, size_t length) = 0;
};

// An event-driven XML reader (expat underneath). Markup is never fetched from
// elsewhere: external entities and DTDs are not loaded.
//
//     SAXParser parser;
//     parser.init("UTF-8");
//     parser.setDelegator(&visitor);
//     bool ok = parser.parse(xml.data(), xml.size());
//
// A document that is not well formed stops the parse at the fault with one log
// line (where and what) and parse() returns false; what was reported before
// the fault stays reported. A parser can be used for any number of documents.
class SAXParser {
public:
    SAXParser();
    ~SAXParser();
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    // "UTF-8" (also for null or empty): a document is read in the encoding it
    // declares, UTF-8 without a declaration. "UTF-16", "ISO-8859-1" and
    // "US-ASCII" read every document in that encoding, whatever it declares.
    // An unknown name logs a line, keeps UTF-8 and returns false.
    bool init(const char* encoding);
    // Not owned; null stops reporting.
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }
    SAXDelegator* getDelegator() const { return _delegator; }

    bool parse(const char* xmlData, size_t dataLength);
    bool parse(const std::string& xml) { return parse(xml.data(), xml.size()); }
    // Reads the file through FileUtils (search roots, delegate); a missing
    // file logs a line and returns false.
    bool parseFile(const std::string& filename);

    // The message and position of the last fault; empty after a good parse.
    const std::string& getLastError() const { return _lastError; }

    // Called by the reader's callbacks; not part of the interface for users.
    struct Callbacks;

private:
    bool parseNamed(const char* xmlData, size_t dataLength, const std::string& what);
    void flushText();

    SAXDelegator* _delegator = nullptr;
    std::string _encoding = "UTF-8";
    std::string _text;  // the run of text gathered since the last tag
    std::string _lastError;
};

}  // namespace engine
