#include "engine/platform/PlistReader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"

namespace engine {

namespace {

const char* const kTag = "plist";

bool isScalar(const std::string& e) {
    return e == "string" || e == "key" || e == "integer" || e == "real" || e == "date" || e == "data";
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Builds the value tree while the SAX parser reads. Containers are open on a
// stack; a finished value goes into the container on top (under the pending
// key for a dictionary), or becomes the root.
class Builder : public SAXDelegator {
public:
    explicit Builder(std::string what) : _what(std::move(what)) {}

    Value takeRoot() { return std::move(_root); }
    bool hasRoot() const { return _hasRoot; }

    void startElement(void*, const char* name, const char**) override {
        std::string e = name;
        _elements.push_back(e);
        if (_skipDepth > 0) {
            ++_skipDepth;
            return;
        }
        if (e == "plist") return;
        if (e == "dict") {
            _open.push_back(Open{Value(ValueMap()), std::string(), false});
        } else if (e == "array") {
            _open.push_back(Open{Value(ValueVector()), std::string(), false});
        } else if (isScalar(e)) {
            _scalar.clear();
        } else if (e != "true" && e != "false") {
            ENGINE_LOGW(kTag, "%s: unknown element <%s> skipped", _what.c_str(), name);
            _skipDepth = 1;
        }
    }

    void endElement(void*, const char* name) override {
        std::string e = name;
        if (!_elements.empty()) _elements.pop_back();
        if (_skipDepth > 0) {
            --_skipDepth;
            return;
        }
        if (e == "plist") return;
        if (e == "dict" || e == "array") {
            if (_open.empty()) return;
            Value v = std::move(_open.back().value);
            _open.pop_back();
            put(std::move(v));
        } else if (e == "key") {
            if (_open.empty() || _open.back().value.getType() != Value::Type::Map) {
                ENGINE_LOGW(kTag, "%s: <key>%s</key> outside a dictionary skipped", _what.c_str(),
                            _scalar.c_str());
                return;
            }
            if (_open.back().hasKey)
                ENGINE_LOGW(kTag, "%s: key \"%s\" has no value", _what.c_str(), _open.back().key.c_str());
            _open.back().key = _scalar;
            _open.back().hasKey = true;
        } else if (e == "string" || e == "date") {
            put(Value(_scalar));
        } else if (e == "data") {
            std::string packed;
            for (char c : _scalar)
                if (!std::isspace(static_cast<unsigned char>(c))) packed += c;
            put(Value(packed));
        } else if (e == "integer") {
            std::string t = trim(_scalar);
            char* end = nullptr;
            errno = 0;
            long long n = std::strtoll(t.c_str(), &end, 10);
            if (t.empty() || *end != '\0' || errno == ERANGE) {
                ENGINE_LOGW(kTag, "%s: <integer>%s</integer> is not a whole number; kept as text",
                            _what.c_str(), t.c_str());
                put(Value(t));
            } else {
                put(Value(n));
            }
        } else if (e == "real") {
            std::string t = trim(_scalar);
            char* end = nullptr;
            double d = std::strtod(t.c_str(), &end);
            if (t.empty() || *end != '\0') {
                ENGINE_LOGW(kTag, "%s: <real>%s</real> is not a number; kept as text", _what.c_str(),
                            t.c_str());
                put(Value(t));
            } else {
                put(Value(d));
            }
        } else if (e == "true") {
            put(Value(true));
        } else if (e == "false") {
            put(Value(false));
        }
    }

    void textHandler(void*, const char* text, size_t length) override {
        if (_skipDepth > 0 || _elements.empty() || !isScalar(_elements.back())) return;
        _scalar.append(text, length);
    }

private:
    struct Open {
        Value value;
        std::string key;  // the key waiting for its value (dictionaries)
        bool hasKey;
    };

    void put(Value v) {
        if (_open.empty()) {
            if (_hasRoot) {
                ENGINE_LOGW(kTag, "%s: a second root value skipped", _what.c_str());
                return;
            }
            _root = std::move(v);
            _hasRoot = true;
            return;
        }
        Open& top = _open.back();
        if (top.value.getType() == Value::Type::Vector) {
            top.value.asValueVector().push_back(std::move(v));
            return;
        }
        if (!top.hasKey) {
            ENGINE_LOGW(kTag, "%s: a dictionary value without its key skipped", _what.c_str());
            return;
        }
        top.value.asValueMap()[top.key] = std::move(v);
        top.key.clear();
        top.hasKey = false;
    }

    std::string _what;
    std::vector<std::string> _elements;  // open element names
    std::vector<Open> _open;             // open containers
    std::string _scalar;                 // text of the scalar element being read
    int _skipDepth = 0;                  // > 0 inside an unknown element
    Value _root;
    bool _hasRoot = false;
};

}  // namespace

Value PlistReader::readData(const char* data, size_t size, const std::string& what) {
    Builder builder(what);
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&builder);
    if (!parser.parse(data, size)) {
        ENGINE_LOGE(kTag, "%s cannot be read: %s", what.c_str(), parser.getLastError().c_str());
        return Value();
    }
    if (!builder.hasRoot()) ENGINE_LOGW(kTag, "%s holds no value", what.c_str());
    return builder.takeRoot();
}

Value PlistReader::readFile(const std::string& path) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        ENGINE_LOGE(kTag, "\"%s\" cannot be read (missing or empty)", path.c_str());
        return Value();
    }
    return readData(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), "\"" + path + "\"");
}

ValueMap PlistReader::readValueMapFromData(const char* data, size_t size, const std::string& what) {
    Value root = readData(data, size, what);
    if (root.getType() != Value::Type::Map) {
        if (!root.isNull()) ENGINE_LOGE(kTag, "%s: the root is not a dictionary", what.c_str());
        return ValueMap();
    }
    return std::move(root.asValueMap());
}

ValueMap PlistReader::readValueMapFromFile(const std::string& path) {
    Value root = readFile(path);
    if (root.getType() != Value::Type::Map) {
        if (!root.isNull()) ENGINE_LOGE(kTag, "\"%s\": the root is not a dictionary", path.c_str());
        return ValueMap();
    }
    return std::move(root.asValueMap());
}

ValueVector PlistReader::readValueVectorFromFile(const std::string& path) {
    Value root = readFile(path);
    if (root.getType() != Value::Type::Vector) {
        if (!root.isNull()) ENGINE_LOGE(kTag, "\"%s\": the root is not an array", path.c_str());
        return ValueVector();
    }
    return std::move(root.asValueVector());
}

}  // namespace engine
