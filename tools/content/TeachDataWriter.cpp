#include <map>

#include "tools/content/InterfaceKinds.h"

namespace content {

namespace {
int elementKind(const Json& value, const std::string& where) {
    static const std::map<std::string, int> names = {{"int", 1},   {"string", 2},    {"rect", 3},
                                                     {"float", 4}, {"animation", 5}, {"short", 6},
                                                     {"vec2", 7},  {"list", 8}};
    if (value.IsString()) {
        auto it = names.find(text(value, where));
        if (it == names.end())
            throw BuildError(where +
                             ": an element kind is int, string, rect, float, animation, short, vec2 or list");
        return it->second;
    }
    return static_cast<int>(integer(value, where));
}

void ints(BinaryWriter& out, const Json& value, size_t count, bool wide, bool scaled,
          const std::string& where) {
    if (arrayOf(value, where).Size() != count)
        throw BuildError(where + ": " + std::to_string(count) + " numbers expected");
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        const std::string place = at(where, i);
        const long long v = scaled ? iface::hundredths(value[i], place) : integer(value[i], place);
        if (wide) {
            out.int32(v, place);
        } else {
            out.int16(v, place);
        }
    }
}

void writeValue(BinaryWriter& out, int kind, const Json& value, const std::string& where) {
    switch (kind) {
        case 1:
            out.int32(integer(value, where), where);
            break;
        case 2:
            out.string(text(value, where), where);
            break;
        case 3:
            ints(out, value, 4, true, false, where);
            break;
        case 4:
            out.int32(iface::hundredths(value, where), where);
            break;
        case 5:
            ints(out, value, 2, false, false, where);
            break;
        case 6:
        case 8:
            out.int16(integer(value, where), where);
            break;
        case 7:
            ints(out, value, 2, true, true, where);
            break;
        default:
            if (!value.IsNull()) throw BuildError(where + ": this position carries no value; use null");
            break;
    }
}
}  // namespace

// {"types": [{"name": "tip", "elements": ["string", "rect", "vec2", "list"]}],
//  "teaches": [{"steps": [{"type": "tip", "values": ["Drag here", [0, 0, 200, 80], [1.5, -2], 1]}]}]}
// A type is named or given by id. Values follow the type's elements: int,
// short and list (an int16 switch or action id) as integers, string as text,
// rect as [x, y, width, height] integers, float as a number (written x 100),
// animation as [UI animation id, action id], vec2 as [x, y] numbers
// (each written x 100). "count" may give more positions than values; the
// extra positions carry nothing, so they must lie past the type's elements
// or be of a kind that carries no data.
void buildTeachData(const Json& source, BinaryWriter& out) {
    const iface::TypeTable types = iface::writeTypeTable(source, "elements", elementKind, out);
    const std::vector<std::vector<int>>& kindsOf = types.kinds;
    const Json& teaches = arrayOf(member(source, "teaches", ""), "teaches");
    out.count(teaches.Size(), "teaches");
    for (rapidjson::SizeType t = 0; t < teaches.Size(); ++t) {
        const std::string where = at("teaches", t);
        const Json& steps = arrayOf(member(teaches[t], "steps", where), at(where, "steps"));
        out.count(steps.Size(), at(where, "steps"));
        for (rapidjson::SizeType s = 0; s < steps.Size(); ++s) {
            const std::string place = at(at(where, "steps"), s);
            const long long typeId =
                types.idOf(member(steps[s], "type", place), at(place, "type"), "teach type");
            if (typeId < 0 || typeId >= static_cast<long long>(kindsOf.size()))
                throw BuildError(at(place, "type") + ": no such teach type");
            const std::vector<int>& kinds = kindsOf[static_cast<size_t>(typeId)];
            const Json* values = optionalMember(steps[s], "values", place);
            const size_t n = values ? arrayOf(*values, at(place, "values")).Size() : 0;
            const long long count = integerOr(steps[s], "count", static_cast<long long>(n), place);
            if (count < static_cast<long long>(n))
                throw BuildError(at(place, "count") + ": fewer than the values");
            // The reader takes bytes for every position of the count that the
            // type gives a kind of 1 to 8, so a position without a value must
            // lie past the type's elements or be of a kind that carries nothing.
            for (long long v = static_cast<long long>(n);
                 v < count && v < static_cast<long long>(kinds.size()); ++v)
                if (kinds[static_cast<size_t>(v)] >= 1 && kinds[static_cast<size_t>(v)] <= 8)
                    throw BuildError(at(place, "count") + ": position " + std::to_string(v) +
                                     " of the type carries a value; give it in \"values\"");
            out.int16(typeId, at(place, "type"));
            out.int16(count, at(place, "count"));
            for (size_t v = 0; v < n; ++v) {
                const std::string at_v = at(at(place, "values"), v);
                const Json& value = (*values)[static_cast<rapidjson::SizeType>(v)];
                if (v >= kinds.size()) {
                    if (!value.IsNull()) throw BuildError(at_v + ": past the type's elements; use null");
                    continue;
                }
                writeValue(out, kinds[v], value, at_v);
            }
        }
    }
}

}  // namespace content
