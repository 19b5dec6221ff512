#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9
// "-" "." "_" "~" (upper-case hex digits; a space becomes "%20").
std::string percentEncode(const std::string& text);

// "k1=v1&k2=v2" with keys and values percent-encoded, in the given order, so
// that no value can add a field or end one early ("bob&score=999" stays one
// value). Empty keys and values are kept as they are.
std::string buildFormBody(const HttpFormFields& fields);

}  // namespace engine
