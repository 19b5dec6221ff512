#pragma once

#include "tests/support/BuiltContent.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace animtest {

using testsupport::built;
using testsupport::Bytes;
using testsupport::hex;
using testsupport::LogCapture;
using testsupport::str;

}  // namespace animtest
