#include "tools/content/InterfaceKinds.h"

namespace content {

namespace {
constexpr int kInterpretTypes = 4;

// The pairs of one interpretation type ("0" to "3") of a "keys" or "texts"
// object; an absent type has none.
const Json* typeSection(const Json* sections, int type, const std::string& where) {
    if (!sections) return nullptr;
    const std::string name = std::to_string(type);
    const Json* section = optionalMember(*sections, name.c_str(), where);
    return section ? &arrayOf(*section, at(where, name.c_str())) : nullptr;
}

void checkTypes(const Json* sections, const std::string& where) {
    if (!sections) return;
    for (auto m = objectOf(*sections, where).MemberBegin(); m != sections->MemberEnd(); ++m) {
        const std::string name(m->name.GetString(), m->name.GetStringLength());
        if (name != "0" && name != "1" && name != "2" && name != "3")
            throw BuildError(at(where, name.c_str()) + ": the interpretation types are 0 to 3");
    }
}

const Json& pairAt(const Json& list, rapidjson::SizeType i, const std::string& where) {
    const Json& pair = arrayOf(list[i], at(where, i));
    if (pair.Size() != 2) throw BuildError(at(where, i) + ": expected a pair");
    return pair;
}
}  // namespace

// {"pairs": [["key", "value"]],
//  "fonts": [{"tag": "en", "files": ["fonts/a.ttf"]}],
//  "languages": ["en", "fr"],
//  "keys": {"1": [["Play", 1], ["Score", 2]]}}
// The first language is the base language, whose texts are the keys.
// "keys" holds the key index of each interpretation type "0" to "3" (absent
// types are empty): text key and text id.
void buildLanguageIndex(const Json& source, BinaryWriter& out) {
    const Json* pairs = optionalMember(source, "pairs", "");
    out.count(pairs ? arrayOf(*pairs, "pairs").Size() : 0, "pairs");
    for (rapidjson::SizeType i = 0; pairs && i < pairs->Size(); ++i) {
        const Json& pair = pairAt(*pairs, i, "pairs");
        out.string(text(pair[0], at(at("pairs", i), size_t{0})), at("pairs", i));
        out.string(text(pair[1], at(at("pairs", i), size_t{1})), at("pairs", i));
    }
    const Json* fonts = optionalMember(source, "fonts", "");
    out.count(fonts ? arrayOf(*fonts, "fonts").Size() : 0, "fonts");
    for (rapidjson::SizeType i = 0; fonts && i < fonts->Size(); ++i) {
        const std::string where = at("fonts", i);
        out.string(text(member((*fonts)[i], "tag", where), at(where, "tag")), at(where, "tag"));
        const Json& files = arrayOf(member((*fonts)[i], "files", where), at(where, "files"));
        out.count(files.Size(), at(where, "files"));
        for (rapidjson::SizeType j = 0; j < files.Size(); ++j)
            out.string(text(files[j], at(at(where, "files"), j)), at(at(where, "files"), j));
    }
    const Json& languages = arrayOf(member(source, "languages", ""), "languages");
    if (languages.Empty()) throw BuildError("languages: the base language is required");
    out.count(languages.Size(), "languages");
    for (rapidjson::SizeType i = 0; i < languages.Size(); ++i)
        out.string(text(languages[i], at("languages", i)), at("languages", i));
    const Json* keys = optionalMember(source, "keys", "");
    checkTypes(keys, "keys");
    for (int type = 0; type < kInterpretTypes; ++type) {
        const std::string where = at("keys", std::to_string(type).c_str());
        const Json* list = typeSection(keys, type, "keys");
        out.int32(list ? list->Size() : 0, where);
        for (rapidjson::SizeType i = 0; list && i < list->Size(); ++i) {
            const Json& pair = pairAt(*list, i, where);
            out.string(text(pair[0], at(at(where, i), size_t{0})), at(where, i));
            out.int32(integer(pair[1], at(at(where, i), size_t{1})), at(where, i));
        }
    }
}

// {"texts": {"1": [[1, "Jouer"], [2, "Score"]]}}: the texts of one language
// by interpretation type, text id and text. A source without "texts" but
// with the "keys" of an index source gives the base language's file: each
// id's text is its key.
void buildLanguageTexts(const Json& source, BinaryWriter& out) {
    const Json* texts = optionalMember(source, "texts", "");
    const bool fromKeys = !texts;
    const Json* sections = fromKeys ? optionalMember(source, "keys", "") : texts;
    const char* name = fromKeys ? "keys" : "texts";
    checkTypes(sections, name);
    for (int type = 0; type < kInterpretTypes; ++type) {
        const std::string where = at(name, std::to_string(type).c_str());
        const Json* list = typeSection(sections, type, name);
        out.int32(list ? list->Size() : 0, where);
        for (rapidjson::SizeType i = 0; list && i < list->Size(); ++i) {
            const Json& pair = pairAt(*list, i, where);
            const Json& id = pair[fromKeys ? 1 : 0];
            const Json& value = pair[fromKeys ? 0 : 1];
            out.int32(integer(id, at(where, i)), at(where, i));
            out.string(text(value, at(where, i)), at(where, i));
        }
    }
}

}  // namespace content
