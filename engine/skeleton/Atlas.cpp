/*
 * Turns atlas text into an Atlas of pages and regions whose texture coordinates are ready to draw
 * with. createFromFile reads the file and hands its text to createFromText, which walks the lines,
 * leaves each attribute to an AtlasParser, then checks the regions, settles page sizes and
 * textures, and computes coordinates last. That order matters, because coordinates are divided by
 * a page size that the loaded image may replace. The parser keeps the first error and a tally of
 * skipped input: an error drops the whole atlas with one log line, while skipped input costs only
 * a warning.
 */
#include "engine/skeleton/Atlas.h"

#include <cerrno>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine::skeleton {

namespace {

constexpr const char* kTag = "skeleton";

// Stripping '\r' as well lets files with CRLF line ends parse, since the line loop cuts only at
// '\n'. A string of blanks gives an empty one.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Empty fields are kept, so "1,2," gives three fields and "" gives one; parseInts relies on this
// to refuse a stray comma.
std::vector<std::string> splitFields(const std::string& value) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        out.push_back(
            trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

bool parseInt(const std::string& s, int* out) {
    if (s.empty()) return false;
    // strtol reports overflow through errno and does not clear it, so an older value would look
    // like a failure here.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // *end must be the terminator, which refuses "12px" and "abc". The range is checked while v is
    // still a long, so the cast cannot lose bits, and later sums such as x + packedW stay far
    // inside int.
    if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
    *out = static_cast<int>(v);
    return true;
}

bool parseFloat(const std::string& s, float* out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || *end != '\0') return false;
    *out = v;
    return true;
}

// Exactly `count` integers separated by commas.
bool parseInts(const std::string& value, size_t count, int* out) {
    std::vector<std::string> fields = splitFields(value);
    if (fields.size() != count) return false;
    // A bad field leaves the earlier ones already written to out, so callers may use out only
    // after true.
    for (size_t i = 0; i < count; ++i)
        if (!parseInt(fields[i], &out[i])) return false;
    return true;
}

// The match is exact and case-sensitive; an unknown name leaves *out alone and makes pageAttribute
// fail.
bool parseFormat(const std::string& s, PixelFormat* out) {
    static const std::map<std::string, PixelFormat> kFormats = {
        {"RGBA8888", PixelFormat::RGBA8888},  {"RGB888", PixelFormat::RGB888},
        {"RGBA4444", PixelFormat::RGBA4444},  {"RGB565", PixelFormat::RGB565},
        {"Alpha", PixelFormat::A8},           {"Intensity", PixelFormat::I8},
        {"LuminanceAlpha", PixelFormat::AI88}};
    auto it = kFormats.find(s);
    if (it == kFormats.end()) return false;
    *out = it->second;
    return true;
}

bool parseFilter(const std::string& s, uint32_t* out) {
    static const std::map<std::string, uint32_t> kFilters = {
        {"Nearest", gl::NEAREST},
        {"Linear", gl::LINEAR},
        {"MipMap", gl::LINEAR_MIPMAP_LINEAR},
        {"MipMapNearestNearest", gl::NEAREST_MIPMAP_NEAREST},
        {"MipMapLinearNearest", gl::LINEAR_MIPMAP_NEAREST},
        {"MipMapNearestLinear", gl::NEAREST_MIPMAP_LINEAR},
        {"MipMapLinearLinear", gl::LINEAR_MIPMAP_LINEAR}};
    auto it = kFilters.find(s);
    if (it == kFilters.end()) return false;
    *out = it->second;
    return true;
}

bool isMipmapFilter(uint32_t f) { return f != gl::NEAREST && f != gl::LINEAR; }

// What a region line block said, before the page size is known.
struct RegionFields {
    // Zero is a valid coordinate or size, so presence needs its own flag rather than a test of the
    // value.
    bool hasXY = false, hasSize = false, hasOrig = false;
};

// Applies one key and value at a time to the page or region passed in. It holds no position in the
// text; createFromText tracks that.
class AtlasParser {
public:
    AtlasParser(const std::string& what) : _what(what) {}

    bool fail(int line, const std::string& message) {
        if (_error.empty()) _error = (line > 0 ? "line " + std::to_string(line) + ": " : "") + message;
        return false;
    }
    const std::string& error() const { return _error; }
    void skip(const std::string& what) { ++_skipped[what]; }
    // Three regions with a "split" line give: 3 x region attribute "split". Entries come sorted by
    // their text, not in file order.
    std::string skippedSummary() const {
        std::string s;
        for (const auto& e : _skipped) {
            if (!s.empty()) s += ", ";
            s += std::to_string(e.second) + " x " + e.first;
        }
        return s;
    }

    // Returns false only for a known key with a bad value; an unknown key is tallied and reading
    // goes on.
    bool pageAttribute(int line, AtlasPage& page, const std::string& key, const std::string& value,
                       bool* hasSize) {
        if (key == "size") {
            int wh[2];
            // Zero is refused because the page size later divides the texture coordinates.
            if (!parseInts(value, 2, wh) || wh[0] <= 0 || wh[1] <= 0)
                return fail(line, "bad page size \"" + value + "\"");
            page.width = wh[0];
            page.height = wh[1];
            *hasSize = true;
        } else if (key == "format") {
            if (!parseFormat(value, &page.format)) return fail(line, "unknown page format \"" + value + "\"");
        } else if (key == "filter") {
            std::vector<std::string> f = splitFields(value);
            if (f.size() != 2 || !parseFilter(f[0], &page.minFilter) || !parseFilter(f[1], &page.magFilter))
                return fail(line, "bad page filter \"" + value + "\"");
            // Magnification never uses mipmaps.
            if (isMipmapFilter(page.magFilter)) page.magFilter = gl::LINEAR;
        } else if (key == "repeat") {
            page.wrapS = (value == "x" || value == "xy") ? gl::REPEAT : gl::CLAMP_TO_EDGE;
            page.wrapT = (value == "y" || value == "xy") ? gl::REPEAT : gl::CLAMP_TO_EDGE;
            // A wrong word has already set clamping above, which makes no difference because the
            // failure drops the whole atlas.
            if (value != "none" && value != "x" && value != "y" && value != "xy")
                return fail(line, "bad page repeat \"" + value + "\"");
        } else {
            skip("page attribute \"" + key + "\"");
        }
        return true;
    }

    bool regionAttribute(int line, AtlasRegion& region, RegionFields& fields, const std::string& key,
                         const std::string& value) {
        int v[4];
        if (key == "rotate") {
            if (value == "true") {
                region.degrees = 90;
            } else if (value == "false") {
                region.degrees = 0;
            } else {
                int degrees = 0;
                if (!parseInt(value, &degrees)) return fail(line, "bad rotate \"" + value + "\"");
                // A value of 180 is tallied as skipped and treated as 0, so degrees ends up as 0
                // or 90 and nothing else.
                if (degrees != 0 && degrees != 90) {
                    skip("rotation by " + value + " degrees");
                    degrees = 0;
                }
                region.degrees = degrees;
            }
            // Derived from degrees in one place, so the two agree even when the key is repeated.
            region.rotate = region.degrees == 90;
        } else if (key == "xy") {
            if (!parseInts(value, 2, v)) return fail(line, "bad xy \"" + value + "\"");
            region.x = v[0];
            region.y = v[1];
            fields.hasXY = true;
        } else if (key == "size") {
            // Unlike a page, a region may be 0 wide or high; only negative sizes are refused.
            if (!parseInts(value, 2, v) || v[0] < 0 || v[1] < 0)
                return fail(line, "bad size \"" + value + "\"");
            region.width = v[0];
            region.height = v[1];
            fields.hasSize = true;
        } else if (key == "bounds") {
            // One key that does the work of xy and size together, hence both flags.
            if (!parseInts(value, 4, v) || v[2] < 0 || v[3] < 0)
                return fail(line, "bad bounds \"" + value + "\"");
            region.x = v[0];
            region.y = v[1];
            region.width = v[2];
            region.height = v[3];
            fields.hasXY = fields.hasSize = true;
        } else if (key == "orig") {
            if (!parseInts(value, 2, v) || v[0] < 0 || v[1] < 0)
                return fail(line, "bad orig \"" + value + "\"");
            region.originalWidth = v[0];
            region.originalHeight = v[1];
            fields.hasOrig = true;
        } else if (key == "offset") {
            // This key takes fractions and leaves the original size alone, while "offsets" takes
            // whole numbers and sets both.
            std::vector<std::string> f = splitFields(value);
            if (f.size() != 2 || !parseFloat(f[0], &region.offsetX) || !parseFloat(f[1], &region.offsetY))
                return fail(line, "bad offset \"" + value + "\"");
        } else if (key == "offsets") {
            if (!parseInts(value, 4, v) || v[2] < 0 || v[3] < 0)
                return fail(line, "bad offsets \"" + value + "\"");
            region.offsetX = static_cast<float>(v[0]);
            region.offsetY = static_cast<float>(v[1]);
            region.originalWidth = v[2];
            region.originalHeight = v[3];
            fields.hasOrig = true;
        } else if (key == "index") {
            if (!parseInt(value, &region.index)) return fail(line, "bad index \"" + value + "\"");
        } else {
            // Nine-slice splits and pads mean nothing to a region attachment.
            skip("region attribute \"" + key + "\"");
        }
        return true;
    }

private:
    std::string _what;
    std::string _error;
    std::map<std::string, int> _skipped;
};

}  // namespace

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& path, bool loadTextures) {
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        ENGINE_LOGE(kTag, "atlas \"%s\": file not found", path.c_str());
        return nullptr;
    }
    std::string text = files->getStringFromFile(path);
    if (text.empty()) {
        ENGINE_LOGE(kTag, "atlas \"%s\": the file is empty", path.c_str());
        return nullptr;
    }
    size_t slash = path.rfind('/');
    // The slash is kept so that a page name can be appended as it is; a bare file name gives an
    // empty directory.
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::unique_ptr<Atlas> atlas = createFromText(text, directory, loadTextures, path);
    if (atlas) atlas->_path = path;
    return atlas;
}

std::unique_ptr<Atlas> Atlas::createFromText(const std::string& text, const std::string& directory,
                                             bool loadTextures, const std::string& what) {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<Atlas> atlas(new Atlas());
    AtlasParser parser(what);

    // These point at the objects, not into the vectors, so they and region->page stay valid when
    // the vectors grow.
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    // Matched by index with _pages and _regions: each push to one of those needs its push here, or
    // the checks below read the wrong entry.
    std::vector<bool> pageHasSize;
    std::vector<RegionFields> regionFields;
    std::vector<int> regionLines;

    bool ok = true;
    size_t start = 0;
    int lineNo = 0;
    while (ok && start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = trim(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        // One past the end stops the loop after the last line. Text ending in '\n' yields one
        // more, empty line, which does no harm.
        start = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++lineNo;

        if (line.empty()) {  // a blank line ends the page
            page = nullptr;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        // The first line after a blank one must name a page, so a colon here means an attribute
        // without an owner.
        if (!page) {
            if (colon != std::string::npos) {
                ok = parser.fail(lineNo, "expected a page image name, got \"" + line + "\"");
                break;
            }
            atlas->_pages.push_back(std::make_unique<AtlasPage>());
            page = atlas->_pages.back().get();
            page->name = line;
            page->textureKey = directory + line;
            pageHasSize.push_back(false);
            region = nullptr;
            continue;
        }
        // Inside a page, a line without a colon starts a region; attributes belong to the page
        // until the first region appears.
        if (colon == std::string::npos) {
            atlas->_regions.push_back(std::make_unique<AtlasRegion>());
            region = atlas->_regions.back().get();
            region->name = line;
            region->page = page;
            regionFields.emplace_back();
            regionLines.push_back(lineNo);
            continue;
        }
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        if (!region) {
            // A std::vector<bool> element has no bool address to pass, so the flag goes through a
            // local and back.
            bool hasSize = pageHasSize.back();
            ok = parser.pageAttribute(lineNo, *page, key, value, &hasSize);
            pageHasSize.back() = hasSize;
        } else {
            ok = parser.regionAttribute(lineNo, *region, regionFields.back(), key, value);
        }
    }
    if (ok && atlas->_pages.empty()) ok = parser.fail(0, "no page");

    // Checked only after the whole text is read, since a region's keys may come in any order.
    for (size_t i = 0; ok && i < atlas->_regions.size(); ++i) {
        AtlasRegion& r = *atlas->_regions[i];
        const RegionFields& f = regionFields[i];
        if (!f.hasXY || !f.hasSize)
            ok = parser.fail(regionLines[i], "region \"" + r.name + "\" lacks its " +
                                                 (f.hasXY ? "size" : "xy") + " (truncated file?)");
        // Without an original size the picture counts as untrimmed, so the stored size stands for
        // both.
        if (!f.hasOrig) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
    }

    // Images are loaded only once the text has passed, so a malformed atlas does not touch the
    // texture cache.
    for (size_t i = 0; ok && i < atlas->_pages.size(); ++i) {
        AtlasPage& p = *atlas->_pages[i];
        if (loadTextures) {
            Texture2D* texture = TextureCache::getInstance()->addImage(p.textureKey);
            if (!texture) {
                ok = parser.fail(0, "page image \"" + p.textureKey + "\" cannot be loaded");
                break;
            }
            p.texture.reset(texture);
            TexParams params;
            params.minFilter = p.minFilter;
            params.magFilter = p.magFilter;
            params.wrapS = p.wrapS;
            params.wrapT = p.wrapT;
            // A mipmap filter on a texture without mipmap levels cannot be sampled properly in
            // OpenGL, so the levels are made before the filter is set.
            if (isMipmapFilter(p.minFilter) && !texture->hasMipmaps()) texture->generateMipmap();
            texture->setTexParameters(params);
            // Coordinates are relative to the texture actually drawn.
            if (pageHasSize[i] &&
                (p.width != texture->getPixelsWide() || p.height != texture->getPixelsHigh()))
                ENGINE_LOGW(kTag, "atlas \"%s\": page \"%s\" says %dx%d, its image is %dx%d", what.c_str(),
                            p.name.c_str(), p.width, p.height, texture->getPixelsWide(),
                            texture->getPixelsHigh());
            p.width = texture->getPixelsWide();
            p.height = texture->getPixelsHigh();
        } else if (!pageHasSize[i]) {
            ok = parser.fail(0, "page \"" + p.name + "\" has no size");
        }
    }

    if (!ok) {
        ENGINE_LOGE(kTag, "atlas \"%s\": %s", what.c_str(), parser.error().c_str());
        return nullptr;
    }

    // A rotated region swaps its sides in the page. With width 30, height 50 at 10,20 in a 100x200
    // page, the block is 50x30, giving u 0.1, v 0.1, u2 0.6, v2 0.25.
    for (auto& r : atlas->_regions) {
        const float w = static_cast<float>(r->page->width), h = static_cast<float>(r->page->height);
        const int packedW = r->rotate ? r->height : r->width;
        const int packedH = r->rotate ? r->width : r->height;
        r->u = r->x / w;
        r->v = r->y / h;
        r->u2 = (r->x + packedW) / w;
        r->v2 = (r->y + packedH) / h;
        r->texture = r->page->texture;
    }

    std::string skipped = parser.skippedSummary();
    if (!skipped.empty())
        ENGINE_LOGW(kTag, "atlas \"%s\": skipped %s (not supported)", what.c_str(), skipped.c_str());
    return atlas;
}

// Linear scan with an exact comparison; keep the result rather than searching every frame.
AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const auto& r : _regions)
        if (r->name == name) return r.get();
    return nullptr;
}

// Changes the texture objects themselves, so anything else drawing with them is affected too.
// Pages loaded without textures are passed over.
void Atlas::setAliasTexParameters() {
    for (auto& p : _pages)
        if (p->texture) p->texture->setAliasTexParameters();
}

void Atlas::setAntiAliasTexParameters() {
    for (auto& p : _pages)
        if (p->texture) p->texture->setAntiAliasTexParameters();
}

}  // namespace engine::skeleton
