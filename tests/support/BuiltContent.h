#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HexBytes.h"
#include "tools/content/ContentKinds.h"

namespace testsupport {

// The file the content builder writes for `kind` from `json`; a failed build
// fails the test.
inline Bytes built(const std::string& kind, const std::string& json) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(content::buildContent(kind, json, out, error)) << kind << ": " << error;
    return out;
}

// The builder's error for a source it must refuse.
inline std::string buildError(const std::string& kind, const std::string& json) {
    Bytes out;
    std::string error;
    EXPECT_FALSE(content::buildContent(kind, json, out, error)) << kind << " accepted a bad source";
    return error;
}

}  // namespace testsupport
