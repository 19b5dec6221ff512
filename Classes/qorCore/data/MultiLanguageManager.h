#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx {

class InputStream;

// Turns the editor's text keys (the texts of the base language) into the
// texts of the current language, and swaps fonts by language.
//
// "i18n/i18n.bin" holds the language tags, a font list per tag and four
// indexes (one per interpretation type) from text key to text id; each
// language's "i18n/<tag>/data.bin" holds its texts by id. Only one
// language's texts are held at a time. While the base language (index 0) is
// current, texts are shown as they are.
//
// Reached through SingletonT<MultiLanguageManager>; main thread only.
class MultiLanguageManager {
public:
    // Which of the four key indexes and text tables a text belongs to.
    using InterpretDataType = int32_t;
    static constexpr int kInterpretTypeCount = 4;

    MultiLanguageManager();

    // Reads the tags, fonts and key indexes. A missing or empty file logs
    // "LoadFile :<path> Failed!", a truncated or malformed one logs one line;
    // both leave the tables as they were and return false.
    bool initWithFile(const std::string& path);
    bool initWithStream(InputStream& stream, const std::string& name);

    // Makes a known tag current: loads its texts, switches tag and index,
    // then calls the change listeners. An unknown tag changes nothing. When
    // the tag's text file cannot be read, its texts are empty, so texts show
    // as their keys rather than in the previous language.
    void changeLanguageByTag(const std::string& tag);
    // Loads the texts of a known tag into the current texts; false (texts
    // emptied, one log line) when the file is missing or damaged, false
    // (nothing changed) for an unknown tag.
    bool initAnotherLanguageDataWithTag(const std::string& tag);

    // The text of the key in the current language: the key itself while the
    // base language is current, and whenever no text exists for it (a
    // missing translation shows the key, not a blank). With searchAll the
    // other types are tried in the order 0 to 3 when `type`'s index lacks
    // the key; the first index that holds it decides.
    // Returned by value, so a temporary key cannot leave a dangling result.
    std::string getString(const std::string& key, InterpretDataType type = 1, bool searchAll = true);
    // The current language's font at the position `font` holds in the base
    // language's list; `font` itself when there is no such entry.
    std::string getCurrentLanguageFontPath(const std::string& font) const;
    // getString as of the last completed language change; the key while
    // that change has not yet been applied.
    std::string getStringBySaveMoment(const std::string& key, InterpretDataType type = 1,
                                      bool searchAll = true);

    // The index of the current tag; -1 when the current tag is not known.
    int32_t getCurrentLanguageIndex() const;
    const std::unordered_map<std::string, int32_t>& getExistLanguageTag() const { return _tagIndex; }
    bool isStringExists(std::string key) const;

    const std::string& getCurrentLanguageTag() const { return _currentTag; }
    const std::string& getAppliedLanguageTag() const { return _appliedTag; }
    const std::string& getBaseLanguageTag() const { return _baseTag; }
    int32_t getLanguageCount() const { return _languageCount; }
    // The pair table of the file; nothing in the game consults it.
    const std::unordered_map<std::string, std::string>& getPairs() const { return _pairs; }
    // "i18n/<tag>/data.bin".
    static std::string textFilePath(const std::string& tag);

    // Listeners of language changes: called after the switch, the plain ones
    // in the order added, then the keyed ones in key order with their key.
    void addLanguageChangedListener(std::function<void()> listener);
    void setLanguageChangedListener(const std::string& key, std::function<void(const std::string&)> listener);
    void removeLanguageChangedListener(const std::string& key);

    // A token that expires when the manager goes; deferred work keeps a weak copy.
    std::weak_ptr<void> lifeToken() const { return _lifeToken; }

    // Back to the construction state (no tags, no texts, no listeners).
    void clear();

private:
    bool hasKey(const std::string& key, InterpretDataType type) const;
    // The text of `key` in table `type`: true with `out` set when the key
    // has an id and the current language a text for it.
    bool findText(const std::string& key, InterpretDataType type, std::string& out) const;
    std::string lookUp(const std::string& key, InterpretDataType type, bool searchAll) const;

    std::string _currentTag;
    std::string _appliedTag;  // the current tag as of the end of the last change
    std::string _baseTag;
    int32_t _currentIndex = 0;  // 0 is the base language
    int32_t _languageCount = 0;
    std::unordered_map<std::string, int32_t> _tagIndex;
    std::map<int32_t, std::string> _indexTags;
    std::map<InterpretDataType, std::map<std::string, int32_t>> _keyIndexes;  // type -> key -> id
    std::map<InterpretDataType, std::map<int32_t, std::string>> _texts;       // type -> id -> text
    std::unordered_map<std::string, std::string> _pairs;
    std::unordered_map<std::string, std::vector<std::string>> _fonts;  // tag -> font files
    std::vector<std::function<void()>> _listeners;
    std::map<std::string, std::function<void(const std::string&)>> _keyedListeners;
    std::shared_ptr<char> _lifeToken;
};

}  // namespace kx
