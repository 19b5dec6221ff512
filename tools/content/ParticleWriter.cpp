/*
 * Serialises two kinds of JSON source, a particle export and flyer data, into a BinaryWriter. The
 * output carries no keys for its fields, so the sequence of writer calls is the layout: an absent
 * optional member still writes its fallback, and an absent list writes a length of 0. ParticleFile
 * fixes the version first and then writes section after section, with version tests choosing which
 * fields exist. Writing the groups also collects the parameter sets found inside emitters, which
 * the parameter set section writes later. Checks run while writing, so a BuildError can come after
 * earlier fields have gone out.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/content/ContentKinds.h"

namespace content {

namespace {

// The timeline types by name; a source may also give the number.
const std::map<std::string, int>& timeLineTypes() {
    // The lambda runs on the first call only; later calls return the same map.
    static const std::map<std::string, int> types = [] {
        // The position in this list is the type number: ParticleCount is 0, Life 1, LifeVar 2 and
        // so on up to BurstInterval, 65. Inserting or moving a name renumbers the ones after it
        // and changes the output of sources that use names, so a new name belongs at the end.
        const char* names[] = {"ParticleCount",     "Life",
                               "LifeVar",           "Angle",
                               "AngleVar",          "GravityX",
                               "GravityY",          "Speed",
                               "SpeedVar",          "SpeedFactor",
                               "ZoneWidth",         "ZoneHeight",
                               "RadialAccel",       "RadialAccelVar",
                               "TangentialAccel",   "TangentialAccelVar",
                               "RadialAccelFactor", "TangentialAccelFactor",
                               "StartRadius",       "StartRadiusVar",
                               "EndRadius",         "EndRadiusVar",
                               "RotatePerSecond",   "RotatePerSecondVar",
                               "StartSize",         "StartSizeVar",
                               "EndSize",           "EndSizeVar",
                               "SizeFactor",        "StartWidth",
                               "StartWidthVar",     "EndWidth",
                               "EndWidthVar",       "WidthFactor",
                               "StartHeight",       "StartHeightVar",
                               "EndHeight",         "EndHeightVar",
                               "HeightFactor",      "StartSpin",
                               "StartSpinVar",      "EndSpin",
                               "EndSpinVar",        "StartRed",
                               "StartGreen",        "StartBlue",
                               "StartAlpha",        "StartRedVar",
                               "StartGreenVar",     "StartBlueVar",
                               "StartAlphaVar",     "EndRed",
                               "EndGreen",          "EndBlue",
                               "EndAlpha",          "EndRedVar",
                               "EndGreenVar",       "EndBlueVar",
                               "EndAlphaVar",       "BaseRotation",
                               "BaseRotationVar",   "AlphaOverLife",
                               "FanHalfAngle",      "FanJitter",
                               "DirectionTurn",     "BurstInterval"};
        std::map<std::string, int> m;
        for (int i = 0; i < static_cast<int>(sizeof names / sizeof names[0]); ++i) m[names[i]] = i;
        return m;
    }();
    return types;
}

// Takes whole and fractional numbers alike, so 1 and 1.0 give the same output, where integer()
// would refuse the second.
double numberOf(const Json& value, const std::string& where) {
    if (!value.IsNumber()) throw BuildError(where + ": expected a number");
    return value.GetDouble();
}

// The editor's decimal float: the fewest decimals (up to 6) that hold the
// value exactly, as long as the mantissa fits.
void decimalOf(BinaryWriter& out, double value, const std::string& where) {
    // A NaN would make the comparisons below false and reach llround, whose result is then
    // unspecified, so it has to be stopped here.
    if (!std::isfinite(value)) throw BuildError(where + ": not a finite number");
    int exponent = 0;
    double scaled = value;
    // Scales by ten until the number is whole within a relative tolerance of 1e-7, which absorbs
    // binary rounding noise. 0.25 goes 0.25, 2.5, 25 and ends as mantissa 25 with exponent 2; 5
    // stops at once with exponent 0; 1/3 never becomes whole and ends at the six-decimal limit as
    // 333333 with exponent 6. The last condition refuses a step that would take the mantissa to
    // the 32-bit limit.
    while (exponent < 6 && std::fabs(scaled - std::round(scaled)) > 1e-7 * std::max(1.0, std::fabs(scaled)) &&
           std::fabs(scaled * 10) < 2147483647.0) {
        scaled *= 10;
        ++exponent;
    }
    // The loop doesn't scale past the limit, so a value that fails here was too large from the
    // start, such as 3000000000.
    if (std::fabs(scaled) > 2147483647.0) throw BuildError(where + ": too large for the decimal float");
    out.decimal(exponent, std::llround(scaled), where);
}

// Writes one decimal whether or not the key exists, so a record keeps the same number of fields
// for each source. The fallback goes through the same conversion as a given value.
void f(BinaryWriter& out, const Json& object, const char* key, double fallback, const std::string& where) {
    const Json* v = optionalMember(object, key, where);
    decimalOf(out, v ? numberOf(*v, at(where, key)) : fallback, at(where, key));
}

// [x, y, z] (missing: zeros).
void triple(BinaryWriter& out, const Json& object, const char* key, const std::string& where) {
    // The length is checked before anything is written, so the indexing below stays in range. An
    // absent key writes three zero decimals, the same output as [0, 0, 0].
    const Json* v = optionalMember(object, key, where);
    const std::string place = at(where, key);
    if (v && (!v->IsArray() || v->Size() != 3)) throw BuildError(place + ": [x, y, z]");
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        decimalOf(out, v ? numberOf((*v)[i], at(place, i)) : 0, place);
}

// Returns nullptr for an absent list and throws for a member that isn't an array. It is used
// together with sizeOf: a null list has size 0, so the loops below don't run and the pointer isn't
// dereferenced.
const Json* listOf(const Json& object, const char* key, const std::string& where) {
    const Json* v = optionalMember(object, key, where);
    return v ? &arrayOf(*v, at(where, key)) : nullptr;
}

rapidjson::SizeType sizeOf(const Json* list) { return list ? list->Size() : 0; }

void flag(BinaryWriter& out, const Json& object, const char* key, bool fallback, const std::string& where) {
    out.boolean(booleanOr(object, key, fallback, where));
}

// Unlike flag and f, this takes no fallback: an absent key writes 0.
void byte(BinaryWriter& out, const Json& object, const char* key, const std::string& where) {
    out.int8(static_cast<int>(integerOr(object, key, 0, where)), at(where, key));
}

// Holds the state of one export: the source, the writer, the version and the inline parameter
// sets. Use an object for a single write() call, because writeGroups appends to _inline and
// nothing empties it; a second call would write the inline sets twice.
class ParticleFile {
public:
    ParticleFile(const Json& source, BinaryWriter& out) : _src(source), _out(out) {
        // The version decides the layout, so it is read and checked before the first field is
        // written. A source without one gets 106, the layout with all the sections.
        _v = static_cast<int>(integerOr(source, "version", 106, ""));
        if (_v < 100 || _v > 106) throw BuildError("version: 100 to 106");
    }

    // The order of these calls is the order of the sections in the output. Version 101, for
    // example, gives the version, groups, parameter sets and zones, without tag, atlases, clips,
    // dynamics or paths. A section added for a newer version needs its own test here, or the
    // layout of the older versions shifts.
    void write() {
        _out.int16(_v, "version");
        if (_v >= 105) _out.string(textOr(_src, "tag", "", ""), "tag");
        if (_v >= 106) writeAtlases();
        // Has to run before writeParameterSets, which counts and writes the sets that this call
        // gathers in _inline.
        writeGroups();
        writeParameterSets();
        if (_v >= 101) writeZones();
        if (_v >= 102) {
            writeClips();
            writeDynamics();
        }
        if (_v >= 103) writePaths();
    }

private:
    // {"name", "image", "frames": {"key": [[x, y, width, height], ...]}}
    // x and width are signed 16-bit values, y and height unsigned.
    void writeAtlases() {
        const Json* atlases = listOf(_src, "atlases", "");
        _out.int32(sizeOf(atlases), "atlases");
        for (rapidjson::SizeType i = 0; i < sizeOf(atlases); ++i) {
            const Json& a = (*atlases)[i];
            const std::string where = at("atlases", i);
            _out.string(text(member(a, "name", where), at(where, "name")), at(where, "name"));
            _out.string(textOr(a, "image", "", where), at(where, "image"));
            const Json* frames = optionalMember(a, "frames", where);
            // MemberCount and the member iterators require an object, so the kind is checked
            // before either is used.
            if (frames) objectOf(*frames, at(where, "frames"));
            _out.int32(frames ? frames->MemberCount() : 0, at(where, "frames"));
            // The zero length just written is the whole record of an atlas without frames.
            if (!frames) continue;
            for (auto m = frames->MemberBegin(); m != frames->MemberEnd(); ++m) {
                // A frame key may hold characters that a C string would cut off, so its stored
                // length is used for the text written; the place in the error message uses the C
                // string.
                const std::string key(m->name.GetString(), m->name.GetStringLength());
                const std::string place = at(at(where, "frames"), key.c_str());
                _out.string(key, place);
                const Json& rects = arrayOf(m->value, place);
                _out.int32(rects.Size(), place);
                for (rapidjson::SizeType r = 0; r < rects.Size(); ++r) {
                    const Json& rect = arrayOf(rects[r], at(place, r));
                    if (rect.Size() != 4) throw BuildError(at(place, r) + ": [x, y, width, height]");
                    long long v[4];
                    for (rapidjson::SizeType k = 0; k < 4; ++k) v[k] = integer(rect[k], at(at(place, r), k));
                    // Packs two 16-bit halves into one 32-bit word, the signed value in the upper
                    // half. The pair 16 and 32 gives 16 * 65536 + 32 = 1048608. With x = -1 and y
                    // = 2 the shift drops the extra sign bits and leaves 0xFFFF0002. The range
                    // test keeps either half from spilling into the other.
                    auto word = [&](long long high, long long low) {
                        if (high < -32768 || high > 32767 || low < 0 || low > 65535)
                            throw BuildError(at(place, r) +
                                             ": x and width are -32768..32767, y and height 0..65535");
                        const uint32_t w = (static_cast<uint32_t>(high) << 16) | static_cast<uint32_t>(low);
                        _out.int32(static_cast<int32_t>(w), at(place, r));
                    };
                    // A rectangle is two words, x with y first and then width with height.
                    word(v[0], v[1]);
                    word(v[2], v[3]);
                }
            }
        }
    }

    // {"name", "x", "y", "z", "path", "layers": [{"name", "x", "y", "z", "path",
    //  "emitters": [{"name", "x", "y", "z", "path", "params": {...}, "children": [...]}]}]}
    // "path" is the motion path. An emitter's "params" is its parameter set,
    // written under the emitter's path.
    void writeGroups() {
        const Json* groups = listOf(_src, "groups", "");
        _out.int32(sizeOf(groups), "groups");
        for (rapidjson::SizeType i = 0; i < sizeOf(groups); ++i) {
            const Json& g = (*groups)[i];
            const std::string where = at("groups", i);
            // Kept in a variable because the group's name is also the first part of the path of
            // each emitter below it.
            const std::string name = text(member(g, "name", where), at(where, "name"));
            _out.string(name, at(where, "name"));
            _out.string(textOr(g, "alias", "", where), at(where, "alias"));
            f(_out, g, "x", 0, where);
            f(_out, g, "y", 0, where);
            // z goes through integerOr, so 1.5 is refused here, while x and y above accept
            // fractions.
            _out.int32(integerOr(g, "z", 0, where), at(where, "z"));
            if (_v >= 103) _out.string(textOr(g, "path", "", where), at(where, "path"));
            const Json* layers = listOf(g, "layers", where);
            _out.int32(sizeOf(layers), at(where, "layers"));
            for (rapidjson::SizeType k = 0; k < sizeOf(layers); ++k) {
                const Json& l = (*layers)[k];
                const std::string lw = at(at(where, "layers"), k);
                const std::string layerName = text(member(l, "name", lw), at(lw, "name"));
                _out.string(layerName, at(lw, "name"));
                _out.string(textOr(l, "alias", "", lw), at(lw, "alias"));
                f(_out, l, "x", 0, lw);
                f(_out, l, "y", 0, lw);
                _out.int32(integerOr(l, "z", 0, lw), at(lw, "z"));
                if (_v >= 103) _out.string(textOr(l, "path", "", lw), at(lw, "path"));
                // The emitter paths are built from the names, not from the aliases or the "path"
                // members. Group "fire" with layer "core" passes on fire\core.
                writeEmitters(listOf(l, "emitters", lw), name + "\\" + layerName, at(lw, "emitters"));
            }
        }
    }

    // Writes a list of emitters depth first: the length, then for each emitter its own fields
    // followed by the complete list of its children. A leaf writes a child length of 0, which ends
    // the recursion.
    void writeEmitters(const Json* emitters, const std::string& parentPath, const std::string& where) {
        _out.int32(sizeOf(emitters), where);
        for (rapidjson::SizeType i = 0; i < sizeOf(emitters); ++i) {
            const Json& e = (*emitters)[i];
            const std::string ew = at(where, i);
            const std::string name = text(member(e, "name", ew), at(ew, "name"));
            // Adds this emitter's name to the path of its parent. Under fire\core, emitter "spark"
            // becomes fire\core\spark, and its child "tail" becomes fire\core\spark\tail.
            const std::string path = parentPath + "\\" + name;
            _out.string(name, at(ew, "name"));
            f(_out, e, "x", 0, ew);
            f(_out, e, "y", 0, ew);
            _out.int32(integerOr(e, "z", 0, ew), at(ew, "z"));
            if (_v >= 103) _out.string(textOr(e, "path", "", ew), at(ew, "path"));
            // Nothing is written for "params" at this point. The entry only points into the source
            // tree, and is queued before the children are visited, so a parent's set comes out
            // ahead of the sets of its children.
            if (const Json* params = optionalMember(e, "params", ew))
                _inline.push_back({&objectOf(*params, at(ew, "params")), name, path, at(ew, "params")});
            writeEmitters(listOf(e, "children", ew), path, at(ew, "children"));
        }
    }

    // Writes the events of a parameter set, each as type, percent, group, int, float and sound.
    // The events of a motion path segment have no percent and store their integer differently, so
    // writePaths has its own loop for them.
    void writeEvents(const Json& set, const char* key, const std::string& where) {
        const Json* events = listOf(set, key, where);
        _out.int32(sizeOf(events), at(where, key));
        for (rapidjson::SizeType i = 0; i < sizeOf(events); ++i) {
            const Json& e = (*events)[i];
            const std::string ew = at(at(where, key), i);
            _out.int32(integerOr(e, "type", 0, ew), at(ew, "type"));
            f(_out, e, "percent", 0, ew);
            _out.string(textOr(e, "group", "", ew), at(ew, "group"));
            _out.int32(integerOr(e, "int", 0, ew), at(ew, "int"));
            f(_out, e, "float", 0, ew);
            _out.string(textOr(e, "sound", "", ew), at(ew, "sound"));
        }
    }

    // Resolves a type given as a name, as a number or as digits in a string. The digits matter for
    // the object form of "timelines", where the type is a JSON key and so can't be a number: {"1":
    // [...]} means the same as {"Life": [...]}.
    int timeLineType(const Json& value, const std::string& where) {
        if (value.IsString()) {
            const std::string name = text(value, where);
            auto found = timeLineTypes().find(name);
            if (found != timeLineTypes().end()) return found->second;
            char* end = nullptr;
            const long n = std::strtol(name.c_str(), &end, 10);
            // The whole string has to be consumed: "12" gives 12, while "12a" stops at the letter
            // and falls through to the error. An empty string also leaves end at the terminator,
            // so it needs the separate test.
            if (!name.empty() && *end == '\0') return static_cast<int>(n);
            throw BuildError(where + ": unknown timeline type \"" + name + "\"");
        }
        return static_cast<int>(integer(value, where));
    }

    // A timeline: [[percent, value], ...] or {"points": [...], "range": [low, high]}.
    void writeTimeLine(int type, const Json& value, const std::string& where) {
        _out.int16(type, at(where, "type"));
        // In the short form the value is itself the list of points and has no range; in the object
        // form both come from its members, and "points" is required.
        const Json* points = &value;
        const Json* range = nullptr;
        if (value.IsObject()) {
            points = &member(value, "points", where);
            range = optionalMember(value, "range", where);
            if (range && (!range->IsArray() || range->Size() != 2))
                throw BuildError(at(where, "range") + ": [low, high]");
        }
        // The range comes before the points and is written in both forms. Without one, two zeros
        // go out, so an absent range and [0, 0] can't be told apart in the output.
        decimalOf(_out, range ? numberOf((*range)[0], at(where, "range")) : 0, at(where, "range"));
        decimalOf(_out, range ? numberOf((*range)[1], at(where, "range")) : 0, at(where, "range"));
        const Json& list = arrayOf(*points, at(where, "points"));
        _out.int32(list.Size(), at(where, "points"));
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const Json& p = arrayOf(list[i], at(at(where, "points"), i));
            // A point is exactly two numbers, and both are indexed below.
            if (p.Size() != 2) throw BuildError(at(at(where, "points"), i) + ": [percent, value]");
            decimalOf(_out, numberOf(p[0], at(where, "points")), at(where, "points"));
            decimalOf(_out, numberOf(p[1], at(where, "points")), at(where, "points"));
        }
    }

    // {"name", "path", "motionPath", "texture", "packed", "deathGroup",
    //  "customZone", "rotationIsDir", "loop", "mode", "positionType", "total",
    //  "duration", "repeat", "zoneShape", "outline", "autoRemove",
    //  "separateSize", "blend": [src, dst], "continuous", "colorMode",
    //  "shareStartColor", "shareStartSize", "constantSize", "fan",
    //  "inheritAngle", "inheritSpeed", "inheritColor", "dynamicTexture",
    //  "emitterEvents", "particleEvents",
    //  "timelines": {"Life": [[0, 1], [100, 1]], ...} or [{"type", "points", "range"}]}
    void writeParameterSet(const Json& s, const std::string& name, const std::string& path,
                           const std::string& where) {
        // The name and path passed in are fallbacks. For a set inside an emitter they are the
        // emitter's name and its full path, so "params" needs neither member but may override
        // both. "path" here is that name path; the motion path is the separate "motionPath".
        _out.string(textOr(s, "name", name, where), at(where, "name"));
        _out.string(textOr(s, "path", path, where), at(where, "path"));
        _out.string(textOr(s, "motionPath", "", where), at(where, "motionPath"));
        _out.string(textOr(s, "texture", "", where), at(where, "texture"));
        if (_v >= 106) _out.string(textOr(s, "packed", "", where), at(where, "packed"));
        _out.string(textOr(s, "deathGroup", "", where), at(where, "deathGroup"));
        if (_v >= 101) _out.string(textOr(s, "customZone", "", where), at(where, "customZone"));
        flag(_out, s, "rotationIsDir", false, where);
        flag(_out, s, "loop", true, where);
        byte(_out, s, "mode", where);
        byte(_out, s, "positionType", where);
        _out.int32(integerOr(s, "total", 1, where), at(where, "total"));
        f(_out, s, "duration", 1, where);
        _out.int32(integerOr(s, "repeat", 1, where), at(where, "repeat"));
        byte(_out, s, "zoneShape", where);
        flag(_out, s, "outline", false, where);
        flag(_out, s, "autoRemove", false, where);
        flag(_out, s, "separateSize", false, where);
        // The defaults apply as a pair: a given "blend" has to hold both numbers. JSON has no
        // hexadecimal, so a source that spells out the default writes [1, 771], as 0x0303 is 3 *
        // 256 + 3.
        long long src = 1, dst = 0x0303;
        if (const Json* blend = optionalMember(s, "blend", where)) {
            if (!blend->IsArray() || blend->Size() != 2)
                throw BuildError(at(where, "blend") + ": [source, destination]");
            src = integer((*blend)[0], at(where, "blend"));
            dst = integer((*blend)[1], at(where, "blend"));
        }
        _out.uint16(src, at(where, "blend"));
        _out.uint16(dst, at(where, "blend"));
        flag(_out, s, "continuous", true, where);
        // The version tests are nested, so a field for 105 stands before one for 102 in the
        // output. Version 103 writes colorMode, dynamicTexture and both event lists but not the
        // seven flags.
        if (_v >= 101) {
            byte(_out, s, "colorMode", where);
            // The flags go out in the order of this list, so reordering the keys changes the
            // layout.
            if (_v >= 105)
                for (const char* key : {"shareStartColor", "shareStartSize", "constantSize", "fan",
                                        "inheritAngle", "inheritSpeed", "inheritColor"})
                    flag(_out, s, key, false, where);
            if (_v >= 102) {
                _out.string(textOr(s, "dynamicTexture", "", where), at(where, "dynamicTexture"));
                writeEvents(s, "emitterEvents", where);
                writeEvents(s, "particleEvents", where);
            }
        }
        // Three forms are accepted: no timelines, an object keyed by type, or an array whose
        // entries name their type. All write a length followed by the timelines in source order.
        const Json* lines = optionalMember(s, "timelines", where);
        const std::string lw = at(where, "timelines");
        if (!lines) {
            _out.count(0, lw);
        } else if (lines->IsObject()) {
            _out.count(lines->MemberCount(), lw);
            for (auto m = lines->MemberBegin(); m != lines->MemberEnd(); ++m) {
                const std::string place = at(lw, m->name.GetString());
                // The member's name is a JSON string value, so it can go to timeLineType like a
                // "type" member does.
                writeTimeLine(timeLineType(m->name, place), m->value, place);
            }
        } else {
            const Json& list = arrayOf(*lines, lw);
            _out.count(list.Size(), lw);
            // Each entry is an object here, since member() requires one. writeTimeLine therefore
            // takes its object form and asks for "points"; the bare list of pairs works only in
            // the keyed form.
            for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
                writeTimeLine(timeLineType(member(list[i], "type", at(lw, i)), at(at(lw, i), "type")),
                              list[i], at(lw, i));
        }
    }

    void writeParameterSets() {
        const Json* explicitSets = listOf(_src, "parameterSets", "");
        // The length covers both sources of sets and goes out ahead of them. With 2 explicit sets
        // and 3 emitters that have "params" it is 5, which is why _inline has to be complete by
        // now.
        _out.int32(sizeOf(explicitSets) + _inline.size(), "parameter sets");
        for (rapidjson::SizeType i = 0; i < sizeOf(explicitSets); ++i) {
            const Json& s = objectOf((*explicitSets)[i], at("parameterSets", i));
            const std::string where = at("parameterSets", i);
            // An explicit set belongs to no emitter that could supply defaults, so its name and
            // path are required.
            writeParameterSet(s, text(member(s, "name", where), at(where, "name")),
                              text(member(s, "path", where), at(where, "path")), where);
        }
        // Inline sets follow the explicit ones, in the order the emitters were visited.
        for (const Inline& set : _inline) writeParameterSet(*set.source, set.name, set.path, set.where);
    }

    // {"name", "anchor": [x, y], "points": [[x, y], ...]}; x and y 0..65535.
    void writeZones() {
        const Json* zones = listOf(_src, "zones", "");
        _out.count(sizeOf(zones), "zones");
        for (rapidjson::SizeType i = 0; i < sizeOf(zones); ++i) {
            const Json& z = (*zones)[i];
            const std::string where = at("zones", i);
            _out.string(text(member(z, "name", where), at(where, "name")), at(where, "name"));
            const Json* anchor = optionalMember(z, "anchor", where);
            // A given anchor has to hold both coordinates; an absent one is written as 0, 0.
            if (anchor && (!anchor->IsArray() || anchor->Size() != 2))
                throw BuildError(at(where, "anchor") + ": [x, y]");
            _out.int16(anchor ? integer((*anchor)[0], at(where, "anchor")) : 0, at(where, "anchor"));
            _out.int16(anchor ? integer((*anchor)[1], at(where, "anchor")) : 0, at(where, "anchor"));
            const Json* points = listOf(z, "points", where);
            _out.int32(sizeOf(points), at(where, "points"));
            for (rapidjson::SizeType k = 0; k < sizeOf(points); ++k) {
                const std::string place = at(at(where, "points"), k);
                const Json& p = arrayOf((*points)[k], place);
                if (p.Size() != 2) throw BuildError(place + ": [x, y]");
                const long long x = integer(p[0], place), y = integer(p[1], place);
                // Each coordinate has to fit its 16 bits: a larger y would run into the half that
                // holds x, and a larger x would lose its top bits in the shift.
                if (x < 0 || x > 65535 || y < 0 || y > 65535)
                    throw BuildError(place + ": x and y are 0..65535");
                // The editor copies these words from memory: little-endian.
                const uint32_t word = (static_cast<uint32_t>(x) << 16) | static_cast<uint32_t>(y);
                // Lowest byte first. The point [1, 2] packs to 0x00010002 and is written as the
                // bytes 02 00 01 00. The explicit shifts give the same bytes on a host of either
                // byte order.
                const unsigned char bytes[4] = {
                    static_cast<unsigned char>(word & 0xff), static_cast<unsigned char>((word >> 8) & 0xff),
                    static_cast<unsigned char>((word >> 16) & 0xff), static_cast<unsigned char>(word >> 24)};
                _out.raw(bytes, 4);
            }
        }
    }

    // {"name", "image", "columns", "rows"}
    void writeClips() {
        // Each clip needs a name; without "columns" and "rows" it is written as a grid of one by
        // one.
        const Json* clips = listOf(_src, "clips", "");
        _out.count(sizeOf(clips), "clips");
        for (rapidjson::SizeType i = 0; i < sizeOf(clips); ++i) {
            const Json& c = (*clips)[i];
            const std::string where = at("clips", i);
            _out.string(text(member(c, "name", where), at(where, "name")), at(where, "name"));
            _out.string(textOr(c, "image", "", where), at(where, "image"));
            _out.int32(integerOr(c, "columns", 1, where), at(where, "columns"));
            _out.int32(integerOr(c, "rows", 1, where), at(where, "rows"));
        }
    }

    // {"name", "clip", "playMode", "randomStart", "steps": [[frame, hold], ...]}
    void writeDynamics() {
        // Each record ends with its own list of steps, so its length varies and the steps can't be
        // moved out of this loop. Without "steps" a length of 0 is written.
        const Json* dynamics = listOf(_src, "dynamics", "");
        _out.count(sizeOf(dynamics), "dynamics");
        for (rapidjson::SizeType i = 0; i < sizeOf(dynamics); ++i) {
            const Json& d = (*dynamics)[i];
            const std::string where = at("dynamics", i);
            _out.string(text(member(d, "name", where), at(where, "name")), at(where, "name"));
            _out.string(textOr(d, "clip", "", where), at(where, "clip"));
            byte(_out, d, "playMode", where);
            flag(_out, d, "randomStart", false, where);
            const Json* steps = listOf(d, "steps", where);
            _out.int32(sizeOf(steps), at(where, "steps"));
            for (rapidjson::SizeType k = 0; k < sizeOf(steps); ++k) {
                const std::string place = at(at(where, "steps"), k);
                const Json& s = arrayOf((*steps)[k], place);
                // Both halves of a step are required, as there is no default for the hold.
                if (s.Size() != 2) throw BuildError(place + ": [frame, hold]");
                _out.int16(integer(s[0], place), place);
                _out.int16(integer(s[1], place), place);
            }
        }
    }

    // Writes the rotation or scale block of a segment: two flags, a byte and two triples. The
    // block has no marker for being absent, so a missing key writes the same fields with their
    // defaults.
    void writeTransform(const Json& segment, const char* key, const std::string& where) {
        // An empty object stands in for a missing block, so the readers below find no members and
        // use their fallbacks. It is a named local because `block` may refer to it until the end
        // of the method.
        const Json none(rapidjson::kObjectType);
        const Json* t = optionalMember(segment, key, where);
        const Json& block = t ? objectOf(*t, at(where, key)) : none;
        const std::string bw = at(where, key);
        flag(_out, block, "relative", false, bw);
        flag(_out, block, "enabled", false, bw);
        byte(_out, block, "ease", bw);
        triple(_out, block, "value", bw);
        triple(_out, block, "spread", bw);
    }

    // {"name", "offset": [x, y, z], "spread": [x, y, z], "loop", "repeat",
    //  "ease", "rebuild", "segments": [{"kind", "duration", "durationSpread",
    //  "ease", "end", "endSpread", "control1", "control1Spread", "control2",
    //  "control2Spread", "rotation": {"relative", "enabled", "ease", "value",
    //  "spread"}, "scale": {...}, "skew": {"relative", "enabled", "ease",
    //  "value": [x, y], "spread": [x, y]}, "events": [{"type", "group", "int",
    //  "float", "sound"}]}]}
    void writePaths() {
        const Json* paths = listOf(_src, "paths", "");
        _out.count(sizeOf(paths), "paths");
        for (rapidjson::SizeType i = 0; i < sizeOf(paths); ++i) {
            const Json& p = (*paths)[i];
            const std::string where = at("paths", i);
            _out.string(text(member(p, "name", where), at(where, "name")), at(where, "name"));
            triple(_out, p, "offset", where);
            triple(_out, p, "spread", where);
            flag(_out, p, "loop", false, where);
            _out.int32(integerOr(p, "repeat", 1, where), at(where, "repeat"));
            byte(_out, p, "ease", where);
            // The section itself starts at version 103 but this flag at 104, so a 103 file goes
            // straight from the ease byte to the segments.
            if (_v >= 104) flag(_out, p, "rebuild", false, where);
            const Json* segments = listOf(p, "segments", where);
            _out.int32(sizeOf(segments), at(where, "segments"));
            for (rapidjson::SizeType k = 0; k < sizeOf(segments); ++k) {
                // Checks the segment once, before its fields are read; `where` names its place,
                // such as paths[0].segments[2].
                const Json& s = objectOf((*segments)[k], at(at(where, "segments"), k));
                const std::string sw = at(at(where, "segments"), k);
                byte(_out, s, "kind", sw);
                f(_out, s, "duration", 1, sw);
                f(_out, s, "durationSpread", 0, sw);
                byte(_out, s, "ease", sw);
                // Six triples in this fixed order, 18 decimals in all. They are written whatever
                // the segment's kind is, so control points that a source omits come out as zeros.
                for (const char* key :
                     {"end", "endSpread", "control1", "control1Spread", "control2", "control2Spread"})
                    triple(_out, s, key, sw);
                writeTransform(s, "rotation", sw);
                writeTransform(s, "scale", sw);
                // The skew block has the same shape as rotation and scale except that value and
                // spread have two components, not three. writeTransform writes triples, so it
                // can't be used here.
                const Json none(rapidjson::kObjectType);
                const Json* skew = optionalMember(s, "skew", sw);
                const Json& block = skew ? objectOf(*skew, at(sw, "skew")) : none;
                const std::string kw = at(sw, "skew");
                flag(_out, block, "relative", false, kw);
                flag(_out, block, "enabled", false, kw);
                byte(_out, block, "ease", kw);
                for (const char* key : {"value", "spread"}) {
                    const Json* v = optionalMember(block, key, kw);
                    // The length test guards the indexing in the loop below; an absent pair writes
                    // two zeros.
                    if (v && (!v->IsArray() || v->Size() != 2)) throw BuildError(at(kw, key) + ": [x, y]");
                    for (rapidjson::SizeType c = 0; c < 2; ++c)
                        decimalOf(_out, v ? numberOf((*v)[c], at(kw, key)) : 0, at(kw, key));
                }
                const Json* events = listOf(s, "events", sw);
                _out.count(sizeOf(events), at(sw, "events"));
                // The fields here are type, group, int, float and sound. The integer goes out as
                // raw bytes rather than through int32, so this loop and writeEvents can't share
                // code without changing the layout.
                for (rapidjson::SizeType e = 0; e < sizeOf(events); ++e) {
                    const Json& ev = (*events)[e];
                    const std::string ew = at(at(sw, "events"), e);
                    _out.int32(integerOr(ev, "type", 0, ew), at(ew, "type"));
                    _out.string(textOr(ev, "group", "", ew), at(ew, "group"));
                    // Little-endian, as the editor wrote this one integer.
                    const uint32_t v =
                        static_cast<uint32_t>(static_cast<int32_t>(integerOr(ev, "int", 0, ew)));
                    // Lowest byte first: 258 is written as 02 01 00 00. Converting to unsigned
                    // first makes the shifts well defined for negative numbers, so -1 gives four
                    // ff bytes.
                    const unsigned char bytes[4] = {
                        static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 8) & 0xff),
                        static_cast<unsigned char>((v >> 16) & 0xff), static_cast<unsigned char>(v >> 24)};
                    _out.raw(bytes, 4);
                    f(_out, ev, "float", 0, ew);
                    _out.string(textOr(ev, "sound", "", ew), at(ew, "sound"));
                }
            }
        }
    }

    // A parameter set waiting for its section. The name and path are the emitter's, used where the
    // set gives none, and `where` keeps the place under "groups", so an error points at the
    // emitter and not at an entry of "parameterSets".
    struct Inline {
        const Json* source;
        std::string name, path, where;
    };

    // Neither the source nor the writer is copied, and _inline also points into the source, so
    // both have to outlive the object.
    const Json& _src;
    BinaryWriter& _out;
    int _v = 106;
    std::vector<Inline> _inline;  // parameter sets given inside emitter records
};

}  // namespace

// The editor's particle export ("ParticleEx/particle.bin"):
// {"version": 106, "tag": "", "atlases": [...], "groups": [...],
//  "parameterSets": [...], "zones": [...], "clips": [...], "dynamics": [...],
//  "paths": [...]}
// Each list is described above its writer; the parts a version lacks are left
// out as the reader expects.
void buildParticleData(const Json& source, BinaryWriter& out) {
    objectOf(source, "");
    // The constructor checks the version, so a source with an unsupported one fails before a
    // single field is written.
    ParticleFile(source, out).write();
}

// The flyer data ("Scene/flyer.bin"):
// {"heads": [[[a, b, c], ...], ...], "groups": [[{"name": "", "values": [17 integers]}, ...], ...]}
void buildFlyerData(const Json& source, BinaryWriter& out) {
    // Both lists are optional, and a missing one is written as length 0. Each holds lists of its
    // own, so a length comes before the outer and before the inner entries.
    const Json* heads = listOf(source, "heads", "");
    out.count(sizeOf(heads), "heads");
    for (rapidjson::SizeType i = 0; i < sizeOf(heads); ++i) {
        const Json& entry = arrayOf((*heads)[i], at("heads", i));
        out.count(entry.Size(), at("heads", i));
        for (rapidjson::SizeType k = 0; k < entry.Size(); ++k) {
            const Json& t = arrayOf(entry[k], at(at("heads", i), k));
            // An entry has no length of its own in the output, so exactly three integers are
            // required for the next entry to start at the right place.
            if (t.Size() != 3) throw BuildError(at(at("heads", i), k) + ": three integers");
            for (rapidjson::SizeType c = 0; c < 3; ++c)
                out.int16(integer(t[c], at(at("heads", i), k)), "heads");
        }
    }
    const Json* groups = listOf(source, "groups", "");
    out.count(sizeOf(groups), "groups");
    for (rapidjson::SizeType i = 0; i < sizeOf(groups); ++i) {
        const Json& units = arrayOf((*groups)[i], at("groups", i));
        out.count(units.Size(), at("groups", i));
        for (rapidjson::SizeType k = 0; k < units.Size(); ++k) {
            const std::string where = at(at("groups", i), k);
            const Json& u = units[k];
            const Json& values = arrayOf(member(u, "values", where), at(where, "values"));
            // The count is fixed and isn't written, and the code below indexes 0 to 16 without
            // further tests.
            if (values.Size() != 17) throw BuildError(at(where, "values") + ": seventeen integers");
            // The name sits between the first value and the other sixteen: values[0], name, then
            // values[1] to values[16]. Writing all the values in one loop would change the layout.
            out.int16(integer(values[0], at(where, "values")), at(where, "values"));
            out.string(textOr(u, "name", "", where), at(where, "name"));
            for (rapidjson::SizeType c = 1; c < 17; ++c)
                out.int16(integer(values[c], at(at(where, "values"), c)), at(where, "values"));
        }
    }
}

}  // namespace content
