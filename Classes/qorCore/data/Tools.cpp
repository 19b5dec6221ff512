#include "qorCore/data/Tools.h"

namespace kx {

namespace {
template <typename T>
T readNumber(const std::string& text) {
    std::istringstream in(text);
    T value{};
    if (!(in >> value)) return T{};
    return value;
}
}  // namespace

int Tools::toInt(const std::string& text) { return readNumber<int>(text); }
unsigned int Tools::toUInt(const std::string& text) { return readNumber<unsigned int>(text); }
unsigned long long Tools::toUInt64(const std::string& text) { return readNumber<unsigned long long>(text); }
float Tools::toFloat(const std::string& text) { return readNumber<float>(text); }

std::vector<std::string> Tools::split(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    split(text, separators, out);
    return out;
}

void Tools::split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (separators.find(text[i]) == std::string::npos) continue;
        out.push_back(text.substr(begin, i - begin));
        begin = i + 1;
    }
    out.push_back(text.substr(begin));
}

void Tools::split(std::string& text, const std::string& separators, std::vector<std::string>& out) {
    split(static_cast<const std::string&>(text), separators, out);
}

}  // namespace kx
