#pragma once

#include "tests/support/BuiltContent.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace data2test {

using testsupport::asText;
using testsupport::buildError;
using testsupport::built;
using testsupport::Bytes;
using testsupport::hex;
using testsupport::hexByte;
using testsupport::LogCapture;
using testsupport::str;

}  // namespace data2test
