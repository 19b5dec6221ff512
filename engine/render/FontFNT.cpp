/*
 * Reads bitmap fonts in the BMFont text form and answers glyph, advance and kerning queries from
 * them. Loading goes in one direction: the text is parsed into a configuration, the page images it
 * names are loaded through the texture cache, and each glyph is then checked against the real size
 * of its page. A failure at any of these steps gives no font and one log line from here. Page
 * paths are kept so that a texture that has become invalid can be loaded again later.
 */
#include "engine/render/FontFNT.h"

#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
constexpr const char* kTag = "text";

struct Field {
    std::string key, value;
};

// Counting the carriage return as a space lets files with Windows line ends parse the same way.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// "tag key=value key="quoted value" ..."; false on an unterminated quote.
bool splitLine(const std::string& line, std::string* tag, std::vector<Field>* fields) {
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < n && !isSpace(line[i])) ++i;
    *tag = line.substr(start, i - start);
    // The caller reuses the vector from line to line, so old fields must go.
    fields->clear();
    while (i < n) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) break;
        start = i;
        while (i < n && !isSpace(line[i]) && line[i] != '=') ++i;
        Field f;
        f.key = line.substr(start, i - start);
        // A word without "=" is skipped; it is neither a field nor an error.
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                // Quotes let a value hold spaces, as in file="my font.png". There is no escape
                // character: the next quote ends the value.
                size_t close = line.find('"', i + 1);
                if (close == std::string::npos) return false;
                f.value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                start = i;
                while (i < n && !isSpace(line[i])) ++i;
                f.value = line.substr(start, i - start);
            }
            fields->push_back(std::move(f));
        }
    }
    return true;
}

// Accepts a value only if the whole string is a decimal number, so "12px" is refused, and leaves
// the output alone on failure. The limit of a billion either way lets callers cast to int and
// negate without overflow.
bool toInt(const std::string& s, long* out) {
    if (s.empty()) return false;
    // strtol sets errno on overflow but does not clear it, so an old error would look like a new
    // one.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str() || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
    *out = v;
    return true;
}

// Keeps the trailing slash: "fonts/a.fnt" gives "fonts/". A bare name gives an empty string, so
// the result can be put in front of a file name either way.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

// Goes through the text line by line, then checks what can only be known at the end, such as
// whether each glyph's page exists. The result is built in a local and moved out last, so a failed
// parse leaves the caller's configuration unchanged.
bool FntConfig::parse(const std::string& text, FntConfig* out, std::string* error) {
    FntConfig config;
    std::string why;
    auto fail = [&](int line, const std::string& what) {
        if (error) *error = (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what;
        return false;
    };
    if (text.compare(0, 3, "BMF") == 0) return fail(0, "the binary form is not read; use the text form");

    bool haveCommon = false;
    // Stays -1 if no count is declared; the number of page lines is then used.
    long declaredPages = -1;
    std::unordered_map<long, std::string> pages;
    std::string tag;
    std::vector<Field> fields;
    size_t pos = 0;
    int lineNo = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!splitLine(line, &tag, &fields)) return fail(lineNo, "a quoted value is not closed");
        if (tag.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // Reads a number field; absent fields keep `*v`.
        auto number = [&](const char* key, long* v, bool required) {
            // The first field with the key decides. A malformed value fails even for an optional
            // field; only an absent one falls back to the default.
            for (const Field& f : fields) {
                if (f.key != key) continue;
                if (!toInt(f.value, v)) {
                    why = std::string("\"") + key + "=" + f.value + "\" is not a number";
                    return false;
                }
                return true;
            }
            if (required) why = std::string("\"") + tag + "\" has no \"" + key + "\"";
            return !required;
        };
        if (tag == "info") {
            long size = 0;
            if (!number("size", &size, false)) return fail(lineNo, why);
            // BMFont writes a negative size when it was matched to the character height, so -32
            // counts as 32.
            config.fontSize = static_cast<int>(size < 0 ? -size : size);
        } else if (tag == "common") {
            long lineHeight = 0, base = -1, scaleW = 0, scaleH = 0;
            if (!number("lineHeight", &lineHeight, true) || !number("base", &base, false) ||
                !number("scaleW", &scaleW, false) || !number("scaleH", &scaleH, false) ||
                !number("pages", &declaredPages, false))
                return fail(lineNo, why);
            // Layout advances by this height, and getOriginalFontSize() falls back to it, so zero
            // is refused.
            if (lineHeight <= 0)
                return fail(lineNo, "the line height " + std::to_string(lineHeight) + " is not positive");
            config.lineHeight = static_cast<int>(lineHeight);
            // Without a usable base, the baseline is put at the bottom of the line.
            config.base = static_cast<int>(base < 0 ? lineHeight : base);
            config.scaleW = static_cast<int>(scaleW);
            config.scaleH = static_cast<int>(scaleH);
            haveCommon = true;
        } else if (tag == "page") {
            long id = -1;
            if (!number("id", &id, true)) return fail(lineNo, why);
            std::string file;
            for (const Field& f : fields)
                if (f.key == "file") file = f.value;
            if (file.empty()) return fail(lineNo, "page " + std::to_string(id) + " names no file");
            if (id < 0 || id > 255) return fail(lineNo, "page id " + std::to_string(id) + " is out of range");
            // A repeated id replaces the earlier file and does not add to the count of listed
            // pages.
            pages[id] = file;
        } else if (tag == "char") {
            long id = -1, x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, adv = 0, page = 0;
            if (!number("id", &id, true) || !number("x", &x, false) || !number("y", &y, false) ||
                !number("width", &w, false) || !number("height", &h, false) ||
                !number("xoffset", &ox, false) || !number("yoffset", &oy, false) ||
                !number("xadvance", &adv, false) || !number("page", &page, false))
                return fail(lineNo, why);
            // 0x10FFFF is the last Unicode code point.
            if (id < 0 || id > 0x10FFFF)
                return fail(lineNo, "glyph id " + std::to_string(id) + " is not a character");
            if (w < 0 || h < 0 || x < 0 || y < 0)
                return fail(lineNo, "glyph " + std::to_string(id) + " has a negative position or size");
            FntChar c;
            c.x = static_cast<int>(x);
            c.y = static_cast<int>(y);
            c.width = static_cast<int>(w);
            c.height = static_cast<int>(h);
            c.xoffset = static_cast<int>(ox);
            c.yoffset = static_cast<int>(oy);
            c.xadvance = static_cast<int>(adv);
            c.page = static_cast<int>(page);
            // If a glyph is listed twice, the later line wins.
            config.chars[static_cast<char32_t>(id)] = c;
        } else if (tag == "kerning") {
            long first = 0, second = 0, amount = 0;
            if (!number("first", &first, true) || !number("second", &second, true) ||
                !number("amount", &amount, false))
                return fail(lineNo, why);
            // A pair with a negative id is skipped without failing the font, as it cannot match a
            // character.
            if (first >= 0 && second >= 0)
                config.kernings[(uint64_t(first) << 32) | uint64_t(second)] = static_cast<int>(amount);
        }
        // Tags not handled above are ignored. The last line may lack a line feed, and the loop
        // ends here once it is done.
        if (end == text.size()) break;
    }

    if (!haveCommon) return fail(0, "there is no \"common\" line with the line height");
    const long listed = static_cast<long>(pages.size());
    const long pageCount = declaredPages >= 0 ? declaredPages : listed;
    if (pageCount < 1) return fail(0, "the font has no page");
    // The declared count is only a claim: the list is sized from the page
    // lines there are (at most 256 ids), so a huge "pages=" allocates nothing.
    if (pageCount > listed) {
        // Finds the first gap for the message: with 3 pages declared and ids 0 and 2 listed, it
        // names page 1.
        long missing = 0;
        while (pages.count(missing)) ++missing;
        return fail(0, "page " + std::to_string(missing) + " has no file (" + std::to_string(pageCount) +
                           " pages declared, " + std::to_string(listed) + " listed)");
    }
    // Catches the opposite case: with one page declared and ids 0 and 1 listed, page 1 is refused.
    for (const auto& p : pages)
        if (p.first >= pageCount)
            return fail(0, "page id " + std::to_string(p.first) + " is beyond the " +
                               std::to_string(pageCount) + " pages declared");
    // The count is now no larger than the number of listed pages, which bounds this allocation.
    config.pageFiles.resize(static_cast<size_t>(pageCount));
    for (long i = 0; i < pageCount; ++i) {
        auto it = pages.find(i);
        if (it == pages.end()) return fail(0, "page " + std::to_string(i) + " has no file");
        config.pageFiles[static_cast<size_t>(i)] = it->second;
    }
    // Checked only now because page lines may follow the glyphs that use them. load() relies on it
    // when it indexes the page sizes by glyph page.
    for (const auto& c : config.chars)
        if (c.second.page < 0 || c.second.page >= pageCount)
            return fail(0, "glyph " + std::to_string(uint32_t(c.first)) + " is on page " +
                               std::to_string(c.second.page) + ", which does not exist");
    *out = std::move(config);
    return true;
}

FontFNT* FontFNT::create(const std::string& fntFile, const Vec2& imageOffset) {
    auto* font = new FontFNT();
    if (!font->load(fntFile, imageOffset)) {
        // The font is not yet in the autorelease pool, so it is deleted directly; pages already
        // loaded are let go with it.
        delete font;
        return nullptr;
    }
    font->autorelease();
    return font;
}

// Stops at the first problem and may leave the object half filled, so it must be discarded after
// false, as create() does.
bool FontFNT::load(const std::string& fntFile, const Vec2& imageOffset) {
    if (fntFile.empty()) {
        ENGINE_LOGE(kTag, "no bitmap font file given");
        return false;
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (full.empty()) {
        ENGINE_LOGE(kTag, "bitmap font \"%s\" not found", fntFile.c_str());
        return false;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(full);
    std::string error;
    if (text.empty()) {
        ENGINE_LOGE(kTag, "bitmap font \"%s\" is malformed: the file is empty", fntFile.c_str());
        return false;
    }
    if (!FntConfig::parse(text, &_config, &error)) {
        ENGINE_LOGE(kTag, "bitmap font \"%s\" is malformed: %s", fntFile.c_str(), error.c_str());
        return false;
    }
    _file = full;
    _imageOffset = imageOffset;
    const std::string dir = directoryOf(full);
    for (const std::string& page : _config.pageFiles) {
        // Page names are relative to the folder of the font file, not to the search paths.
        std::string path = FileUtils::isAbsolutePath(page) ? page : dir + page;
        Texture2D* texture = TextureCache::getInstance()->addImage(path);
        if (!texture) {
            ENGINE_LOGE(kTag, "bitmap font \"%s\": page image \"%s\" could not be loaded", fntFile.c_str(),
                        page.c_str());
            return false;
        }
        // The three lists grow together and share the page number as index.
        _pagePaths.push_back(path);
        _pages.emplace_back(texture);
        // Kept separately so that getPageSize() needs no live texture.
        _pageSizes.push_back(texture->getContentSizeInPixels());
    }
    for (const auto& entry : _config.chars) {
        const FntChar& c = entry.second;
        const Size& page = _pageSizes[static_cast<size_t>(c.page)];
        const float right = imageOffset.x + c.x + c.width, bottom = imageOffset.y + c.y + c.height;
        // Glyphs without area, such as a space, draw nothing and may lie anywhere. For the others
        // the image offset counts: with an offset of 10, a glyph 20 wide at x 240 ends at 270 and
        // is refused on a 256 page.
        if (c.width > 0 && c.height > 0 && (right > page.width || bottom > page.height)) {
            ENGINE_LOGE(kTag, "bitmap font \"%s\" is malformed: glyph %u lies outside its %gx%g page",
                        fntFile.c_str(), static_cast<unsigned>(entry.first), page.width, page.height);
            return false;
        }
    }
    return true;
}

// The pointer leads into the font's own table, so it is valid only while the font lives.
const FntChar* FontFNT::getChar(char32_t code) const {
    auto it = _config.chars.find(code);
    return it == _config.chars.end() ? nullptr : &it->second;
}

float FontFNT::getOriginalFontSize() const {
    // A file without a usable size in its "info" line falls back to the line height, which parse()
    // guarantees to be positive.
    return static_cast<float>(_config.fontSize > 0 ? _config.fontSize : _config.lineHeight);
}

float FontFNT::getAdvance(char32_t code) {
    const FntChar* c = getChar(code);
    return c ? static_cast<float>(c->xadvance) : 0.0f;
}

float FontFNT::getKerning(char32_t left, char32_t right) {
    auto it = _config.kernings.find((uint64_t(left) << 32) | uint64_t(right));
    // A pair that is not listed needs no adjustment.
    return it == _config.kernings.end() ? 0.0f : static_cast<float>(it->second);
}

Texture2D* FontFNT::getPageTexture(int page) {
    if (page < 0 || page >= getPageCount()) return nullptr;
    RefPtr<Texture2D>& texture = _pages[static_cast<size_t>(page)];
    // A texture can become invalid after loading, so it is fetched again by its stored path. If
    // that fails the slot is left empty, and the next call tries once more.
    if (!texture || !texture->isValid()) {
        texture.reset(TextureCache::getInstance()->addImage(_pagePaths[static_cast<size_t>(page)]));
        if (!texture) return nullptr;
    }
    return texture.get();
}

Size FontFNT::getPageSize(int page) const {
    // Gives the size measured at load time, even while the texture is invalid.
    return page >= 0 && page < getPageCount() ? _pageSizes[static_cast<size_t>(page)] : Size::ZERO;
}

}  // namespace engine
