#include <cmath>
#include <map>

#include "tools/content/ContentKinds.h"

namespace content {

namespace {

struct ActionType {
    std::string name;
    std::vector<int> kinds;
};

long long hundredthsOf(const Json& value, const std::string& where) {
    if (!value.IsNumber()) throw BuildError(where + ": expected a number");
    return std::llround(value.GetDouble() * 100.0);
}

void writeNumbers(BinaryWriter& out, const Json& value, size_t n, bool scaled, const std::string& where) {
    const Json& list = arrayOf(value, where);
    if (list.Size() != n) throw BuildError(where + ": " + std::to_string(n) + " numbers expected");
    for (rapidjson::SizeType i = 0; i < n; ++i)
        out.int32(scaled ? hundredthsOf(list[i], at(where, i)) : integer(list[i], at(where, i)),
                  at(where, i));
}

void writeValue(BinaryWriter& out, int kind, const Json& value, const std::string& where) {
    switch (kind) {
        case 1:
            out.int32(integer(value, where), where);
            break;
        case 2:
            out.int16(integer(value, where), where);
            break;
        case 3:
            out.int32(hundredthsOf(value, where), where);
            break;
        case 4:
            writeNumbers(out, value, 2, false, where);
            break;
        case 5:
            writeNumbers(out, value, 2, true, where);
            break;
        case 6:
            writeNumbers(out, value, 3, false, where);
            break;
        case 7:
            out.string(text(value, where), where);
            break;
        default:
            throw BuildError(where + ": the type declares kind " + std::to_string(kind) +
                             ", which holds no value");
    }
}

int typeIdOf(const Json& value, const std::vector<ActionType>& types, const std::string& where) {
    if (value.IsString()) {
        const std::string name = text(value, where);
        for (size_t t = 0; t < types.size(); ++t)
            if (types[t].name == name) return static_cast<int>(t);
        throw BuildError(where + ": no action type \"" + name + "\"");
    }
    return static_cast<int>(integer(value, where));
}

void writeRecord(BinaryWriter& out, const Json& record, const std::vector<ActionType>& types,
                 const std::string& where) {
    const int type = typeIdOf(member(record, "type", where), types, at(where, "type"));
    out.int16(type, at(where, "type"));
    if (type < 0) return;
    static const Json empty(rapidjson::kArrayType);
    const Json* params = optionalMember(record, "params", where);
    const Json& values = params ? arrayOf(*params, at(where, "params")) : empty;
    const std::vector<int> none;
    const std::vector<int>& kinds =
        type < static_cast<int>(types.size()) ? types[static_cast<size_t>(type)].kinds : none;
    if (values.Size() > kinds.size())
        throw BuildError(at(where, "params") + ": the type declares " + std::to_string(kinds.size()) +
                         " parameters");
    out.count(values.Size(), at(where, "params"));
    for (rapidjson::SizeType i = 0; i < values.Size(); ++i)
        writeValue(out, kinds[i], values[i], at(at(where, "params"), i));
    const Json* children = optionalMember(record, "children", where);
    const Json& list = children ? arrayOf(*children, at(where, "children")) : empty;
    out.count(list.Size(), at(where, "children"));
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
        writeRecord(out, list[i], types, at(at(where, "children"), i));
}

}  // namespace

// {"types": [{"name": "sequence", "kinds": []}, {"name": "move_to", "kinds": [3, 4]}, ...],
//  "actions": [{"id": 32, "init": {"position": [0, 0], "scale": [1, 1], "rotation": [0, 0, 0],
//                                  "color": [255, 255, 255, 255]},
//               "tree": {"type": "sequence", "children": [{"type": "scale_to", "params":
//               [0.1, 1.2, 1.2]}]}}]}
// The type list is written in order (position = type id). Game actions are
// written by id from 0 to the highest id (or "count" - 1): ids nobody lists
// are entries without initial data and without a tree. A record's type is its
// id or its name; its parameter values follow the type's kinds: 1 and 2
// integers, 3 a number (stored in hundredths), 4 [x, y] integers, 5 [x, y]
// numbers (hundredths), 6 [x, y, z] integers, 7 a string.
void buildGameAction(const Json& source, BinaryWriter& out) {
    objectOf(source, "");
    std::vector<ActionType> types;
    const Json& typeList = arrayOf(member(source, "types", ""), "types");
    for (rapidjson::SizeType t = 0; t < typeList.Size(); ++t) {
        const std::string where = at("types", t);
        ActionType type;
        type.name = text(member(typeList[t], "name", where), at(where, "name"));
        const Json& kinds = arrayOf(member(typeList[t], "kinds", where), at(where, "kinds"));
        for (rapidjson::SizeType k = 0; k < kinds.Size(); ++k)
            type.kinds.push_back(static_cast<int>(integer(kinds[k], at(at(where, "kinds"), k))));
        types.push_back(std::move(type));
    }
    out.count(types.size(), "types (count)");
    for (size_t t = 0; t < types.size(); ++t) {
        out.string(types[t].name, at("types", t));
        out.count(types[t].kinds.size(), at("types", t));
        for (int kind : types[t].kinds) out.int16(kind, at("types", t));
    }

    std::map<long long, const Json*> byId;
    const Json* actionList = optionalMember(source, "actions", "");
    long long count = 0;
    if (actionList) {
        for (rapidjson::SizeType i = 0; i < arrayOf(*actionList, "actions").Size(); ++i) {
            const std::string where = at("actions", i);
            const long long id = integer(member((*actionList)[i], "id", where), at(where, "id"));
            if (id < 0) throw BuildError(at(where, "id") + ": ids start at 0");
            if (!byId.emplace(id, &(*actionList)[i]).second)
                throw BuildError(at(where, "id") + ": id " + std::to_string(id) + " listed twice");
            count = std::max(count, id + 1);
        }
    }
    count = integerOr(source, "count", count, "");
    if (!byId.empty() && byId.rbegin()->first >= count) throw BuildError("count: below the highest id");
    out.count(static_cast<size_t>(count), "actions (count)");
    for (long long id = 0; id < count; ++id) {
        auto found = byId.find(id);
        if (found == byId.end()) {
            out.int8(0, "");
            out.int16(0, "");
            continue;
        }
        const Json& action = *found->second;
        const std::string where = "actions[id " + std::to_string(id) + "]";
        const Json* init = optionalMember(action, "init", where);
        out.int8(init ? 1 : 0, where);
        if (init) {
            const std::string w = at(where, "init");
            const Json* position = optionalMember(*init, "position", w);
            const Json* scale = optionalMember(*init, "scale", w);
            const Json* rotation = optionalMember(*init, "rotation", w);
            const Json* color = optionalMember(*init, "color", w);
            const auto sized = [&](const Json* list, rapidjson::SizeType n, const char* key) {
                if (list && arrayOf(*list, at(w, key)).Size() != n)
                    throw BuildError(at(w, key) + ": " + std::to_string(n) + " numbers expected");
            };
            sized(position, 2, "position");
            sized(scale, 2, "scale");
            sized(rotation, 3, "rotation");
            for (rapidjson::SizeType i = 0; i < 2; ++i)
                out.int32(position ? integer(arrayOf(*position, at(w, "position"))[i], at(w, "position")) : 0,
                          at(w, "position"));
            for (rapidjson::SizeType i = 0; i < 2; ++i)
                out.int32(scale ? hundredthsOf(arrayOf(*scale, at(w, "scale"))[i], at(w, "scale")) : 100,
                          at(w, "scale"));
            for (rapidjson::SizeType i = 0; i < 3; ++i)
                out.int16(rotation ? integer(arrayOf(*rotation, at(w, "rotation"))[i], at(w, "rotation")) : 0,
                          at(w, "rotation"));
            long long argb = 0xFFFFFFFFLL;
            if (color) {
                const Json& c = arrayOf(*color, at(w, "color"));
                if (c.Size() != 4) throw BuildError(at(w, "color") + ": [red, green, blue, alpha]");
                long long channel[4];
                for (rapidjson::SizeType i = 0; i < 4; ++i) {
                    channel[i] = integer(c[i], at(w, "color"));
                    if (channel[i] < 0 || channel[i] > 255)
                        throw BuildError(at(w, "color") + ": channels are 0-255");
                }
                argb = (channel[3] << 24) | (channel[0] << 16) | (channel[1] << 8) | channel[2];
            }
            out.int32(static_cast<int32_t>(static_cast<uint32_t>(argb)), at(w, "color"));
        }
        const Json* tree = optionalMember(action, "tree", where);
        out.int16(tree ? 1 : 0, where);
        if (tree) writeRecord(out, *tree, types, at(where, "tree"));
    }
}

}  // namespace content
