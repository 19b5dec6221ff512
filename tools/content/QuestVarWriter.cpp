#include "tools/content/ContentKinds.h"

namespace content {

// {"count": 3, "variables": [{"index": 0, "kind": 2}, ...]}
// "count" (the number of variables) defaults to the number of records; each
// record sets the kind of one variable.
void buildQuestVar(const Json& source, BinaryWriter& out) {
    const Json& vars = arrayOf(member(source, "variables", ""), "variables");
    const long long count = integerOr(source, "count", vars.Size(), "");
    out.int16(count, "count");
    if (count < 0 || static_cast<long long>(vars.Size()) != count)
        throw BuildError("count: the file holds one record per variable; " + std::to_string(vars.Size()) +
                         " records for " + std::to_string(count) + " variables");
    for (rapidjson::SizeType i = 0; i < vars.Size(); ++i) {
        const std::string where = at("variables", i);
        const long long index = integer(member(vars[i], "index", where), at(where, "index"));
        if (index < 0 || index >= count) throw BuildError(at(where, "index") + ": outside the variables");
        out.int8(static_cast<int>(index), at(where, "index"));
        out.int8(static_cast<int>(integer(member(vars[i], "kind", where), at(where, "kind"))),
                 at(where, "kind"));
    }
}

}  // namespace content
