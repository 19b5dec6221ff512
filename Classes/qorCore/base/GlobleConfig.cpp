#include "qorCore/base/GlobleConfig.h"

#include <cstdio>
#include <vector>

namespace kx {

std::string GlobleConfig::format(const std::string& pattern, const std::string& stem) {
    // The patterns are our own constants with exactly one "%s"; the stem is
    // only ever passed as an argument, never as the format.
    int n = std::snprintf(nullptr, 0, pattern.c_str(), stem.c_str());
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), pattern.c_str(), stem.c_str());
    return std::string(buf.data(), static_cast<size_t>(n));
}

}  // namespace kx
