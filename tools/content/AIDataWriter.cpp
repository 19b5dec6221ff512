/*
 * Turns a JSON description of conditions, actions and typed states into a binary stream.
 * buildAIData() writes both definition lists first and keeps them in maps, then walks types,
 * states and blocks, writing each count before its items. Records carry no kind tags in the
 * output, so their layout rests on the definitions: writeRecord() looks up the id and checks the
 * values against the kinds listed there. The path of the current item is passed down for error
 * messages. A mismatch with a definition throws BuildError, by which time earlier data has already
 * gone to the writer.
 */
#include <map>
#include <vector>

#include "tools/content/ContentKinds.h"

namespace content {

namespace {

using Defs = std::map<long long, std::vector<long long>>;

// {"id": 1, "kinds": [0, 1, 5]}
void writeDefs(const Json* list, const char* name, Defs& defs, BinaryWriter& out) {
    // A missing list counts as empty and still writes its 0.
    const rapidjson::SizeType n = list ? arrayOf(*list, name).Size() : 0;
    out.count(n, name);
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        const std::string where = at(name, i);
        const long long id = integer(member((*list)[i], "id", where), at(where, "id"));
        const Json& kinds = arrayOf(member((*list)[i], "kinds", where), at(where, "kinds"));
        out.int16(id, at(where, "id"));
        out.count(kinds.Size(), at(where, "kinds"));
        std::vector<long long>& def = defs[id];
        // A repeated id starts over: both entries are written, but records are checked against the
        // last one.
        def.clear();
        for (rapidjson::SizeType k = 0; k < kinds.Size(); ++k) {
            def.push_back(integer(kinds[k], at(at(where, "kinds"), k)));
            out.int16(def.back(), at(at(where, "kinds"), k));
        }
    }
}

// One value per kind of the record's definition: an integer for 0, 2, 4; a
// string for 1, 3; [a, b] for 5; a list for 6; null for any other kind.
void writeRecord(const Json& record, const Defs& defs, const std::string& where, BinaryWriter& out) {
    const long long id = integer(member(record, "id", where), at(where, "id"));
    out.int16(id, at(where, "id"));
    auto def = defs.find(id);
    if (def == defs.end()) throw BuildError(at(where, "id") + ": no definition " + std::to_string(id));
    const Json* values = optionalMember(record, "values", where);
    const rapidjson::SizeType n = values ? arrayOf(*values, at(where, "values")).Size() : 0;
    // Example: with kinds [0, 1, 5], the values [7, "go", [3, 4]] write an int32, a string and two
    // int32s after the id. A left-out "values" counts as zero values and passes only for a
    // definition without kinds.
    if (n != def->second.size())
        throw BuildError(at(where, "values") + ": the definition has " + std::to_string(def->second.size()) +
                         " values");
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        const Json& v = (*values)[i];
        const std::string vw = at(at(where, "values"), i);
        switch (def->second[i]) {
            case 0:
                out.int32(integer(v, vw), vw);
                break;
            case 2:
            case 4:
                out.int16(integer(v, vw), vw);
                break;
            case 1:
            case 3:
                out.string(text(v, vw), vw);
                break;
            case 5:
                // Size and element access on a rapidjson value need an array, so the type is
                // tested first.
                if (!v.IsArray() || v.Size() != 2) throw BuildError(vw + ": two integers");
                out.int32(integer(v[0], vw), vw);
                out.int32(integer(v[1], vw), vw);
                break;
            case 6:
                arrayOf(v, vw);
                out.int32(v.Size(), vw);
                for (rapidjson::SizeType k = 0; k < v.Size(); ++k) out.int32(integer(v[k], at(vw, k)), vw);
                break;
            default:
                // The null keeps later values lined up with their kinds, although nothing is
                // written for it.
                if (!v.IsNull()) throw BuildError(vw + ": this kind holds nothing; write null");
                break;
        }
    }
}

const Json* listOr(const Json& object, const char* key, const std::string& where) {
    const Json* list = optionalMember(object, key, where);
    // A present member passes through arrayOf here, so callers need only test for null before
    // using Size or an index.
    if (list) arrayOf(*list, at(where, key));
    return list;
}

}  // namespace

// {"conditions": [defs], "actions": [defs],
//  "types": [{"name": "...", "states": [{"name": "...", "blocks": [
//      {"conditions": [{"flag": 1, "id": 1, "values": [...]}],
//       "firstActions": [{"id": 2, "values": [...]}], "secondActions": [...]}]}]}]}
void buildAIData(const Json& source, BinaryWriter& out) {
    // Separate maps let a condition and an action share an id. Both must be filled before the
    // first writeRecord call, which throws on an id it cannot find.
    Defs conds, actions;
    writeDefs(listOr(source, "conditions", ""), "conditions", conds, out);
    writeDefs(listOr(source, "actions", ""), "actions", actions, out);
    const Json* types = listOr(source, "types", "");
    out.count(types ? types->Size() : 0, "types");
    for (rapidjson::SizeType t = 0; types && t < types->Size(); ++t) {
        const std::string tw = at("types", t);
        out.string(textOr((*types)[t], "name", "", tw), at(tw, "name"));
        const Json* states = listOr((*types)[t], "states", tw);
        out.count(states ? states->Size() : 0, at(tw, "states"));
        for (rapidjson::SizeType s = 0; states && s < states->Size(); ++s) {
            const std::string sw = at(at(tw, "states"), s);
            out.string(textOr((*states)[s], "name", "", sw), at(sw, "name"));
            const Json* blocks = listOr((*states)[s], "blocks", sw);
            out.count(blocks ? blocks->Size() : 0, at(sw, "blocks"));
            for (rapidjson::SizeType b = 0; blocks && b < blocks->Size(); ++b) {
                const std::string bw = at(at(sw, "blocks"), b);
                const Json* c = listOr((*blocks)[b], "conditions", bw);
                const Json* a1 = listOr((*blocks)[b], "firstActions", bw);
                const Json* a2 = listOr((*blocks)[b], "secondActions", bw);
                // All three counts go out together before the block's records, so the three lists
                // are fetched first.
                out.count(c ? c->Size() : 0, at(bw, "conditions"));
                out.count(a1 ? a1->Size() : 0, at(bw, "firstActions"));
                out.count(a2 ? a2->Size() : 0, at(bw, "secondActions"));
                for (rapidjson::SizeType i = 0; c && i < c->Size(); ++i) {
                    const std::string cw = at(at(bw, "conditions"), i);
                    // The flag byte precedes the record for conditions only; actions start
                    // straight with their id.
                    out.int8(static_cast<int>(integerOr((*c)[i], "flag", 0, cw)), at(cw, "flag"));
                    writeRecord((*c)[i], conds, cw, out);
                }
                for (rapidjson::SizeType i = 0; a1 && i < a1->Size(); ++i)
                    writeRecord((*a1)[i], actions, at(at(bw, "firstActions"), i), out);
                // Both action lists are checked against the same definitions.
                for (rapidjson::SizeType i = 0; a2 && i < a2->Size(); ++i)
                    writeRecord((*a2)[i], actions, at(at(bw, "secondActions"), i), out);
            }
        }
    }
}

}  // namespace content
