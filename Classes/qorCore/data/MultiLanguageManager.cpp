/*
 * Parses a binary index into tags, font lists and key indexes, then answers lookups in two steps:
 * from key to id in the index of a type, and from that id to the text of the current language. The
 * index has to be read first, since a language change accepts only tags found there. A change
 * loads the new texts, moves the current tag, runs the listeners and moves the applied tag last,
 * so the two tags can differ only while a change is under way. Lookups that find nothing hand back
 * the key or font they were given.
 */
#include "qorCore/data/MultiLanguageManager.h"

#include <algorithm>

#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {
// Smallest records, for bounding counts before anything is sized by them.
constexpr uint64_t kPairBytes = 4;       // two empty strings
constexpr uint64_t kFontListBytes = 4;   // empty tag, count
constexpr uint64_t kKeyEntryBytes = 6;   // empty key, int32 id
constexpr uint64_t kTextEntryBytes = 6;  // int32 id, empty text
}  // namespace

MultiLanguageManager::MultiLanguageManager() : _lifeToken(std::make_shared<char>(0)) {}

std::string MultiLanguageManager::textFilePath(const std::string& tag) { return "i18n/" + tag + "/data.bin"; }

bool MultiLanguageManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    return initWithStream(stream, path);
}

bool MultiLanguageManager::initWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    // Everything is read into locals and moved into the members only after the last section
    // succeeded, so a file that breaks off halfway cannot leave a mix of old and new tables.
    std::unordered_map<std::string, std::string> pairs;
    std::unordered_map<std::string, std::vector<std::string>> fonts;
    std::unordered_map<std::string, int32_t> tagIndex;
    std::map<int32_t, std::string> indexTags;
    std::map<InterpretDataType, std::map<std::string, int32_t>> keyIndexes;

    // Names the section being read, so the log line tells where a bad file stopped making sense.
    const char* what = "pairs";
    int16_t count = s.ReadJInt16();
    bool ok = !s.failed() && s.canHold(count, kPairBytes);
    for (int i = 0; ok && i < count; ++i) {
        std::string key = s.ReadStringUTF8();
        std::string value = s.ReadStringUTF8();
        // emplace keeps the first value when a key is repeated; the font lists, key indexes and
        // texts below behave the same way.
        pairs.emplace(std::move(key), std::move(value));
        ok = !s.failed();
    }
    if (ok) {
        what = "font lists";
        count = s.ReadJInt16();
        ok = !s.failed() && s.canHold(count, kFontListBytes);
        for (int i = 0; ok && i < count; ++i) {
            std::string tag = s.ReadStringUTF8();
            const int16_t k = s.ReadJInt16();
            // 2 is the size of the smallest string, an empty one, so a count larger than the
            // remaining bytes could hold is refused before the loop runs.
            ok = !s.failed() && s.canHold(k, 2);
            std::vector<std::string> list;
            for (int j = 0; ok && j < k; ++j) list.push_back(s.ReadStringUTF8());
            ok = ok && !s.failed();
            if (ok) fonts.emplace(std::move(tag), std::move(list));
        }
    }
    int16_t languages = 0;
    std::string baseTag;
    if (ok) {
        what = "language tags";
        languages = s.ReadJInt16();
        baseTag = s.ReadStringUTF8();
        // The count includes the base language, whose tag comes right after it. With 3 languages
        // two more tags follow, needing at least 4 bytes; with 0 or 1 nothing follows and the
        // check is skipped.
        ok = !s.failed() && (languages <= 1 || s.canHold(languages - 1, 2));
        if (ok) {
            tagIndex[baseTag] = 0;
            indexTags[0] = baseTag;
        }
        for (int i = 1; ok && i < languages; ++i) {
            std::string tag = s.ReadStringUTF8();
            ok = !s.failed();
            if (ok) {
                // A tag that occurs twice resolves to its later index, while _indexTags keeps both
                // positions.
                tagIndex[tag] = i;
                indexTags[i] = tag;
            }
        }
    }
    // The file carries no type numbers: the four indexes follow each other in type order, each
    // with its own 32-bit count, where the sections above use 16-bit counts.
    for (InterpretDataType type = 0; ok && type < kInterpretTypeCount; ++type) {
        what = "key indexes";
        const int32_t n = s.ReadJInt32();
        ok = !s.failed() && s.canHold(n, kKeyEntryBytes);
        std::map<std::string, int32_t>& index = keyIndexes[type];
        for (int32_t i = 0; ok && i < n; ++i) {
            std::string key = s.ReadStringUTF8();
            const int32_t id = s.ReadJInt32();
            ok = !s.failed();
            if (ok) index.emplace(std::move(key), id);
        }
    }
    if (!ok) {
        logBadFile(name, s, what, "the language tables are unchanged");
        return false;
    }
    // Nothing can fail from here on. The base language becomes current and applied, and the old
    // texts are dropped because their ids belong to the previous indexes. Listeners stay
    // registered but are not called.
    _pairs = std::move(pairs);
    _fonts = std::move(fonts);
    _tagIndex = std::move(tagIndex);
    _indexTags = std::move(indexTags);
    _keyIndexes = std::move(keyIndexes);
    _languageCount = languages;
    _baseTag = baseTag;
    _currentTag = baseTag;
    _appliedTag = baseTag;
    _currentIndex = 0;
    _texts.clear();
    return true;
}

// Replaces only the texts; the current tag and index stay as they are, so changeLanguageByTag is
// the call that makes a complete switch.
bool MultiLanguageManager::initAnotherLanguageDataWithTag(const std::string& tag) {
    // Only a tag of i18n.bin builds a path, so the path cannot be steered
    // from outside the data.
    if (_tagIndex.find(tag) == _tagIndex.end()) return false;
    const std::string path = textFilePath(tag);
    InputStream s(path);
    if (s.invalid()) {
        logLoadFileFailed(path);
        _texts.clear();
        return false;
    }
    std::map<InterpretDataType, std::map<int32_t, std::string>> texts;
    bool ok = true;
    for (InterpretDataType type = 0; ok && type < kInterpretTypeCount; ++type) {
        const int32_t n = s.ReadJInt32();
        ok = !s.failed() && s.canHold(n, kTextEntryBytes);
        std::map<int32_t, std::string>& table = texts[type];
        for (int32_t i = 0; ok && i < n; ++i) {
            const int32_t id = s.ReadJInt32();
            std::string text = s.ReadStringUTF8();
            ok = !s.failed();
            if (ok) table.emplace(id, std::move(text));
        }
    }
    if (!ok) {
        logBadFile(path, s, "texts", "no texts are loaded for this language");
        _texts.clear();
        return false;
    }
    _texts = std::move(texts);
    return true;
}

// The result of loading is ignored on purpose of the switch: the tag and index move even when the
// file is bad, and lookups then fall back to keys. The base tag takes the same path and also tries
// to read a text file, though getString does not need one at index 0.
void MultiLanguageManager::changeLanguageByTag(const std::string& tag) {
    auto it = _tagIndex.find(tag);
    if (it == _tagIndex.end()) return;
    const int32_t index = it->second;
    initAnotherLanguageDataWithTag(tag);
    _currentTag = tag;
    _currentIndex = index;
    // Copies: a listener may add or remove listeners.
    std::vector<std::function<void()>> listeners = _listeners;
    for (const auto& listener : listeners)
        if (listener) listener();
    std::map<std::string, std::function<void(const std::string&)>> keyed = _keyedListeners;
    for (const auto& entry : keyed)
        if (entry.second) entry.second(entry.first);
    // Set after the listeners, so while they run getString already gives new texts but
    // getStringBySaveMoment still gives keys if the tag differs. Reading _currentTag instead of
    // the argument keeps both tags equal when a listener itself changed the language.
    _appliedTag = _currentTag;
}

// Looks at the index alone, so it can be true for a key that has no text in the current language.
bool MultiLanguageManager::hasKey(const std::string& key, InterpretDataType type) const {
    auto index = _keyIndexes.find(type);
    return index != _keyIndexes.end() && index->second.count(key) != 0;
}

// For a key with id 7 in the index of type 1, the result is _texts[1][7]. A gap at any step
// returns false and leaves out untouched.
bool MultiLanguageManager::findText(const std::string& key, InterpretDataType type, std::string& out) const {
    auto index = _keyIndexes.find(type);
    if (index == _keyIndexes.end()) return false;
    auto id = index->second.find(key);
    if (id == index->second.end()) return false;
    auto table = _texts.find(type);
    if (table == _texts.end()) return false;
    auto text = table->second.find(id->second);
    if (text == table->second.end()) return false;
    out = text->second;
    return true;
}

std::string MultiLanguageManager::lookUp(const std::string& key, InterpretDataType type,
                                         bool searchAll) const {
    // The first type whose index knows the key decides, even when the
    // current language has no text for it: a text of another type is not a
    // translation of this one.
    std::string text;
    // Example: a key asked for with type 1 is missing there but known to types 2 and 3. Type 2
    // decides, and if it has no text for its id the key is returned, even when type 3 has one.
    if (hasKey(key, type)) return findText(key, type, text) ? text : key;
    if (searchAll) {
        for (InterpretDataType other = 0; other < kInterpretTypeCount; ++other)
            if (other != type && hasKey(key, other)) return findText(key, other, text) ? text : key;
    }
    return key;
}

std::string MultiLanguageManager::getString(const std::string& key, InterpretDataType type, bool searchAll) {
    if (_currentIndex == 0) return key;
    return lookUp(key, type, searchAll);
}

std::string MultiLanguageManager::getStringBySaveMoment(const std::string& key, InterpretDataType type,
                                                        bool searchAll) {
    // The texts held are those of the current tag; until its change is
    // complete they are not yet the ones to show.
    if (_appliedTag != _currentTag) return key;
    return getString(key, type, searchAll);
}

// Fonts are matched by position. With a base list of a.ttf, b.ttf and a current list of c.ttf and
// an empty name, a.ttf becomes c.ttf, while b.ttf stays because an empty entry means no
// replacement.
std::string MultiLanguageManager::getCurrentLanguageFontPath(const std::string& font) const {
    auto base = _fonts.find(_baseTag);
    if (base == _fonts.end()) return font;
    const std::vector<std::string>& baseList = base->second;
    const size_t position =
        static_cast<size_t>(std::find(baseList.begin(), baseList.end(), font) - baseList.begin());
    auto current = _fonts.find(_currentTag);
    if (current == _fonts.end() || position >= current->second.size()) return font;
    const std::string& replaced = current->second[position];
    return replaced.empty() ? font : replaced;
}

// Asks the tag table instead of returning _currentIndex, which is 0 even before any index was
// read; that state gives -1 here.
int32_t MultiLanguageManager::getCurrentLanguageIndex() const {
    auto it = _tagIndex.find(_currentTag);
    return it == _tagIndex.end() ? -1 : it->second;
}

// Needs a loaded text, not just a known key, so it is false for every key between reading the
// index and the first successful load of texts.
bool MultiLanguageManager::isStringExists(std::string key) const {
    std::string text;
    for (InterpretDataType type = 0; type < kInterpretTypeCount; ++type)
        if (findText(key, type, text)) return true;
    return false;
}

// Plain listeners have no key and cannot be removed singly; only clear() drops them. Use the keyed
// form for an object that may go away earlier.
void MultiLanguageManager::addLanguageChangedListener(std::function<void()> listener) {
    _listeners.push_back(std::move(listener));
}

// A key holds one listener, so setting it again replaces the former one. An empty function keeps
// its entry but is skipped when the language changes.
void MultiLanguageManager::setLanguageChangedListener(const std::string& key,
                                                      std::function<void(const std::string&)> listener) {
    _keyedListeners[key] = std::move(listener);
}

void MultiLanguageManager::removeLanguageChangedListener(const std::string& key) {
    _keyedListeners.erase(key);
}

// The life token is left alone: weak copies stay valid, because the manager itself still exists.
void MultiLanguageManager::clear() {
    _currentTag.clear();
    _appliedTag.clear();
    _baseTag.clear();
    _currentIndex = 0;
    _languageCount = 0;
    _tagIndex.clear();
    _indexTags.clear();
    _keyIndexes.clear();
    _texts.clear();
    _pairs.clear();
    _fonts.clear();
    _listeners.clear();
    _keyedListeners.clear();
}

}  // namespace kx
