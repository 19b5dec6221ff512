/*
 * Turns the readable JSON for UI forms and for the controls on them into two binary layouts, one
 * per public function. A form element becomes a block of numbers: defaults first, then named
 * members, then raw positions laid over both. A control is encoded by the slot kinds of its type,
 * so the type table is read and written before the controls that refer to it. Bytes go to the
 * writer while the source is walked, and a bad value throws BuildError with its place, so output
 * left behind by a throw is incomplete.
 */
#include <cstdlib>
#include <map>

#include "tools/content/InterfaceKinds.h"

namespace content {

namespace {
constexpr int kBlockValues = 25;
// Positions 0 to 21 go out for an element of any kind; 22 to 24 follow just for the kind below.
constexpr int kStoredValues = 22;
constexpr int kKindWithExtraValues = 3;

// Block values set by name: the value's position and how many follow.
struct NamedValues {
    const char* name;
    // first + count must stay within kBlockValues, since writeElement indexes the block with them
    // unchecked; "ani3" ends exactly at the limit, 22 + 3 = 25.
    int first;
    int count;
};
// Positions 6, 8, 13 and 14 have no name here and are reached through "values". The ranges don't
// overlap, so the order of the entries doesn't matter.
const NamedValues kNamedValues[] = {
    {"kind", 0, 1},      {"z", 1, 1},     {"ani1", 2, 3},   {"align", 5, 1},
    {"hidden", 7, 1},    {"rect", 9, 4},  {"scale", 15, 2}, {"adapt", 17, 1},
    {"dissolve", 18, 1}, {"ani2", 19, 3}, {"ani3", 22, 3},
};

// Defaults: no animation (-1), no alignment (-1), full scale (100).
std::vector<long long> defaultBlock() {
    std::vector<long long> v(kBlockValues, 0);
    // 2 to 4 are "ani1", 5 is "align", and 19 to 24 are "ani2" and "ani3"; keep this list in step
    // with kNamedValues.
    for (int i : {2, 3, 4, 5, 19, 20, 21, 22, 23, 24}) v[static_cast<size_t>(i)] = -1;
    v[15] = v[16] = 100;
    return v;
}

// Fills a complete block in memory before writing any of its numbers, because later members may
// override earlier ones and the length depends on the final value 0.
void writeElement(const Json& element, BinaryWriter& out, const std::string& where) {
    out.string(text(member(element, "name", where), at(where, "name")), at(where, "name"));
    out.string(textOr(element, "father", "", where), at(where, "father"));
    std::vector<long long> values = defaultBlock();
    for (const NamedValues& named : kNamedValues) {
        const Json* v = optionalMember(element, named.name, where);
        if (!v) continue;
        const std::string place = at(where, named.name);
        // A single value is given as a plain integer, not as an array of one.
        if (named.count == 1) {
            values[static_cast<size_t>(named.first)] = integer(*v, place);
            continue;
        }
        // A short array is refused, so a group never ends up part given and part default.
        if (arrayOf(*v, place).Size() != static_cast<rapidjson::SizeType>(named.count))
            throw BuildError(place + ": " + std::to_string(named.count) + " values expected");
        // For example "rect": [10, 20, 200, 60] fills positions 9 to 12 in that order.
        for (int i = 0; i < named.count; ++i)
            values[static_cast<size_t>(named.first + i)] =
                integer((*v)[static_cast<rapidjson::SizeType>(i)], at(place, static_cast<size_t>(i)));
    }
    // "values": {"6": 12}: any position by number.
    if (const Json* raw = optionalMember(element, "values", where)) {
        for (auto m = objectOf(*raw, at(where, "values")).MemberBegin(); m != raw->MemberEnd(); ++m) {
            const std::string key(m->name.GetString(), m->name.GetStringLength());
            const std::string place = at(at(where, "values"), key.c_str());
            char* end = nullptr;
            // strtol stops at the first character that isn't part of a number, so "6x" leaves end
            // on the x and is refused. An empty key would leave end on the terminator and read as
            // 0, hence the separate test for it. A number too large for long comes back as the
            // largest long and fails the range test.
            const long position = std::strtol(key.c_str(), &end, 10);
            if (key.empty() || *end != '\0' || position < 0 || position >= kBlockValues)
                throw BuildError(place + ": a block value position is 0 to 24");
            // Runs after the named members, so {"0": 3} here wins over "kind".
            values[static_cast<size_t>(position)] = integer(m->value, place);
        }
    }
    // Read after both passes, so the kind counts whether it came from "kind" or from position 0 of
    // "values".
    const bool extra = values[0] == kKindWithExtraValues;
    if (!extra && optionalMember(element, "ani3", where))
        throw BuildError(at(where, "ani3") + ": only elements of kind 3 carry values 22 to 24");
    // The length is not stored: 25 or 22 numbers follow depending on the first one, which a reader
    // has already seen when it gets to position 22.
    const int written = extra ? kBlockValues : kStoredValues;
    for (int i = 0; i < written; ++i) out.int16(values[static_cast<size_t>(i)], at(where, "values"));
}

// Writes four bytes, highest first: 258 becomes 0, 0, 1, 2. The long long parameter holds the full
// unsigned range and still shows a negative input as negative.
void writeUInt32(BinaryWriter& out, long long value, const std::string& where) {
    // Must come before the casts, which keep just the low 8 bits of each shift: 4294967296 would
    // otherwise be written as 0.
    if (value < 0 || value > 0xffffffffLL)
        throw BuildError(where + ": " + std::to_string(value) + " does not fit an unsigned 32-bit value");
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
        static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    out.raw(bytes, 4);
}

// Passed to writeTypeTable to turn a slot's name into its number. The numbers must match the
// switch in buildUIControls, and they differ from the teach data's, where int is 1 and string is
// 2.
int slotKind(const Json& value, const std::string& where) {
    static const std::map<std::string, int> names = {{"string", 1}, {"int", 2},   {"short", 3},
                                                     {"uint", 4},   {"float", 5}, {"short2", 6}};
    if (value.IsString()) {
        auto it = names.find(text(value, where));
        if (it == names.end())
            throw BuildError(where + ": a slot kind is string, int, short, uint, float or short2");
        return it->second;
    }
    // A number passes without a range check, which lets a type declare a slot of a kind outside 1
    // to 6, one that carries no value.
    return static_cast<int>(integer(value, where));
}
}  // namespace

// {"animations": ["ui_pop"],
//  "second": [{"values": [1, 2], "text": "..."}],
//  "forms": [{"name": "hud", "elements": [
//      {"name": "hud", "rect": [0, 0, 720, 1280]},
//      {"name": "score", "father": "", "kind": 0, "z": 2, "rect": [10, 20, 200, 60],
//       "align": 3, "adapt": 1, "ani1": [0, 1, 0], "values": {"6": 5}}]}]}
// Element 0 is the form's own block. Unset values: animations and alignment
// -1, scale 100, the rest 0. "ani3" (values 22 to 24) is only for kind 3.
void buildUIForms(const Json& source, BinaryWriter& out) {
    const Json* animations = optionalMember(source, "animations", "");
    // An absent list is still written, as a count of 0, so the sections after it keep their place
    // in the layout.
    out.count(animations ? arrayOf(*animations, "animations").Size() : 0, "animations");
    for (rapidjson::SizeType i = 0; animations && i < animations->Size(); ++i)
        out.string(text((*animations)[i], at("animations", i)), at("animations", i));

    const Json* second = optionalMember(source, "second", "");
    out.count(second ? arrayOf(*second, "second").Size() : 0, "second");
    for (rapidjson::SizeType i = 0; second && i < second->Size(); ++i) {
        const std::string where = at("second", i);
        const Json* values = optionalMember((*second)[i], "values", where);
        out.count(values ? arrayOf(*values, at(where, "values")).Size() : 0, at(where, "values"));
        for (rapidjson::SizeType j = 0; values && j < values->Size(); ++j)
            out.int16(integer((*values)[j], at(at(where, "values"), j)), at(at(where, "values"), j));
        out.string(textOr((*second)[i], "text", "", where), at(where, "text"));
    }

    const Json& forms = arrayOf(member(source, "forms", ""), "forms");
    out.count(forms.Size(), "forms");
    for (rapidjson::SizeType i = 0; i < forms.Size(); ++i) {
        const std::string where = at("forms", i);
        const Json& elements = arrayOf(member(forms[i], "elements", where), at(where, "elements"));
        // Here the element count goes before the form's name; buildUIControls writes the name
        // first and then its count.
        out.count(elements.Size(), at(where, "elements"));
        out.string(text(member(forms[i], "name", where), at(where, "name")), at(where, "name"));
        for (rapidjson::SizeType j = 0; j < elements.Size(); ++j)
            writeElement(elements[j], out, at(at(where, "elements"), j));
    }
}

// {"types": [{"name": "button", "slots": ["string", "int", "float"]}],
//  "forms": [{"name": "hud", "controls": [
//      {"element": "play", "type": "button", "values": ["btn.png", 3, 1.5]},
//      {"element": "deco", "type": -1}]}]}
// A type is named or given by id; -1 (or any negative id) writes a control
// without a record. Values follow the type's slots (fewer are allowed):
// strings, integers, and floats written as value x 100. A slot of any other
// kind carries nothing: its value must be null.
void buildUIControls(const Json& source, BinaryWriter& out) {
    // Writes the type table and keeps the slot kinds of each type, indexed by type id, for
    // encoding the controls below.
    const iface::TypeTable types = iface::writeTypeTable(source, "slots", slotKind, out);
    const std::vector<std::vector<int>>& slotsOf = types.kinds;

    const Json& forms = arrayOf(member(source, "forms", ""), "forms");
    out.count(forms.Size(), "forms");
    for (rapidjson::SizeType i = 0; i < forms.Size(); ++i) {
        const std::string where = at("forms", i);
        out.string(text(member(forms[i], "name", where), at(where, "name")), at(where, "name"));
        const Json& controls = arrayOf(member(forms[i], "controls", where), at(where, "controls"));
        out.count(controls.Size(), at(where, "controls"));
        for (rapidjson::SizeType j = 0; j < controls.Size(); ++j) {
            const std::string place = at(at(where, "controls"), j);
            const Json& control = controls[j];
            out.string(text(member(control, "element", place), at(place, "element")), at(place, "element"));
            const long long typeId =
                types.idOf(member(control, "type", place), at(place, "type"), "control type");
            out.int16(typeId, at(place, "type"));
            // The negative id is already written and is the whole record: no value count follows,
            // and the next control starts right after it.
            if (typeId < 0) continue;
            if (typeId >= static_cast<long long>(slotsOf.size()))
                throw BuildError(at(place, "type") + ": no such control type");
            const std::vector<int>& kinds = slotsOf[static_cast<size_t>(typeId)];
            const Json* values = optionalMember(control, "values", place);
            const rapidjson::SizeType n = values ? arrayOf(*values, at(place, "values")).Size() : 0;
            // Also keeps kinds[v] in range in the loop below.
            if (n > kinds.size())
                throw BuildError(at(place, "values") + ": more values than the type has slots");
            // The count lets a control stop before its type's last slot. With slots string, int
            // and float, ["btn.png", 3, 1.5] writes 3, the string, then 3 and 150 as 32-bit
            // integers.
            out.count(n, at(place, "values"));
            for (rapidjson::SizeType v = 0; v < n; ++v) {
                const std::string at_v = at(at(place, "values"), v);
                const Json& value = (*values)[v];
                switch (kinds[v]) {
                    case 1:
                        out.string(text(value, at_v), at_v);
                        break;
                    case 2:
                        out.int32(integer(value, at_v), at_v);
                        break;
                    case 3:
                    case 6:
                        out.int16(integer(value, at_v), at_v);
                        break;
                    case 4:
                        writeUInt32(out, integer(value, at_v), at_v);
                        break;
                    case 5:
                        out.int32(iface::hundredths(value, at_v), at_v);
                        break;
                    default:
                        // The null writes no bytes but is part of the count, which keeps the
                        // values after it lined up with their slots.
                        if (!value.IsNull())
                            throw BuildError(at_v + ": this slot carries no value; use null");
                        break;
                }
            }
        }
    }
}

}  // namespace content
