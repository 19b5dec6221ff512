/*
 * Encodes each key and value separately, then adds bare "=" and "&" around them, so in the body
 * those two bytes are only ever separators.
 */
#include "engine/platform/HttpForm.h"

namespace engine {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // A negative char would index before kHex; as unsigned, byte 0xE9 gives 14 and 9, hence
        // "%E9".
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string buildFormBody(const HttpFormFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Even an empty pair leaves "=" in out, so every later field gets its "&".
        if (!out.empty()) out.push_back('&');
        out += percentEncode(key);
        out.push_back('=');
        out += percentEncode(value);
    }
    return out;
}

}  // namespace engine
