#include "engine/platform/SAXParser.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
const char* const kTag = "sax";
}

struct SAXParser::Callbacks {
    static void XMLCALL start(void* user, const XML_Char* name, const XML_Char** attributes) {
        auto* self = static_cast<SAXParser*>(user);
        self->flushText();
        if (self->_delegator) self->_delegator->startElement(self, name, attributes);
    }
    static void XMLCALL end(void* user, const XML_Char* name) {
        auto* self = static_cast<SAXParser*>(user);
        self->flushText();
        if (self->_delegator) self->_delegator->endElement(self, name);
    }
    static void XMLCALL text(void* user, const XML_Char* s, int length) {
        auto* self = static_cast<SAXParser*>(user);
        if (length > 0) self->_text.append(s, static_cast<size_t>(length));
    }
};

SAXParser::SAXParser() = default;
SAXParser::~SAXParser() = default;

bool SAXParser::init(const char* encoding) {
    std::string e = encoding && *encoding ? encoding : "UTF-8";
    std::string upper = e;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper != "UTF-8" && upper != "UTF-16" && upper != "ISO-8859-1" && upper != "US-ASCII") {
        ENGINE_LOGE(kTag, "unknown encoding \"%s\"; UTF-8 is assumed", e.c_str());
        _encoding = "UTF-8";
        return false;
    }
    _encoding = upper;
    return true;
}

void SAXParser::flushText() {
    if (_text.empty()) return;
    // Moved out first: the delegate may start another parse with this parser.
    std::string run;
    run.swap(_text);
    if (_delegator) _delegator->textHandler(this, run.data(), run.size());
}

bool SAXParser::parse(const char* xmlData, size_t dataLength) {
    return parseNamed(xmlData, dataLength, "XML");
}

bool SAXParser::parseNamed(const char* xmlData, size_t dataLength, const std::string& what) {
    _lastError.clear();
    _text.clear();
    if (!xmlData) dataLength = 0;
    // Without a forced encoding the reader follows the document's declaration.
    XML_Parser parser = XML_ParserCreate(_encoding == "UTF-8" ? nullptr : _encoding.c_str());
    if (!parser) {
        _lastError = "out of memory";
        ENGINE_LOGE(kTag, "cannot create an XML parser");
        return false;
    }
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &Callbacks::start, &Callbacks::end);
    XML_SetCharacterDataHandler(parser, &Callbacks::text);
    // Nothing outside the document is read: no external entities, no DTD files.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    // expat takes int lengths; a larger document goes in pieces.
    constexpr size_t kChunk = static_cast<size_t>(INT_MAX / 2);
    bool ok = true;
    size_t offset = 0;
    do {
        size_t n = std::min(kChunk, dataLength - offset);
        bool last = offset + n == dataLength;
        if (XML_Parse(parser, xmlData ? xmlData + offset : "", static_cast<int>(n), last ? 1 : 0) ==
            XML_STATUS_ERROR) {
            ok = false;
            break;
        }
        offset += n;
    } while (offset < dataLength);

    if (ok) {
        flushText();
    } else {
        char where[64];
        std::snprintf(where, sizeof where, "line %lu, column %lu",
                      static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                      static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)) + 1);
        _lastError = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at " + where;
        _text.clear();
        ENGINE_LOGE(kTag, "%s is not well formed: %s", what.c_str(), _lastError.c_str());
    }
    XML_ParserFree(parser);
    return ok;
}

bool SAXParser::parseFile(const std::string& filename) {
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    if (data.isNull()) {
        _lastError = "cannot read " + filename;
        ENGINE_LOGE(kTag, "cannot read XML file \"%s\"", filename.c_str());
        return false;
    }
    return parseNamed(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), "\"" + filename + "\"");
}

}  // namespace engine
