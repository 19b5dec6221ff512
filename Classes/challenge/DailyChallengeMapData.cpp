#include "challenge/DailyChallengeMapData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include <rapidjson/reader.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"

namespace {

constexpr const char* kTag = "challenge";
constexpr int kCellCount = DailyChallengeMapData::kBoardSize * DailyChallengeMapData::kBoardSize;

// The integer of a JSON number; 0 for anything else. Non-integral numbers are
// truncated and clamped, since the editor only ever writes integers.
int intOf(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

}  // namespace

// Builds maps or shapes from the events of a JSON text, so that a file is
// read in one pass without a document tree; a document already parsed
// replays the same events. The tables grow only in `commit`, so a text that
// turns out not to be JSON adds nothing, and the warnings of what was read
// wait for it too.
//
// Every value is a scalar or the start of a container; each open container
// has a context that says what its values are. A member named twice counts
// once, the first time, as a look-up of the member by name would find it.
class DailyChallengeMapData::Reader
    : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DailyChallengeMapData::Reader> {
public:
    explicit Reader(int type) : _type(type) {}

    // --- events --------------------------------------------------------------
    bool Null() { return scalar(false, 0, nullptr, 0); }
    bool Bool(bool) { return scalar(false, 0, nullptr, 0); }
    bool Int(int i) { return scalar(true, i, nullptr, 0); }
    bool Uint(unsigned u) { return scalar(true, intOf(static_cast<double>(u)), nullptr, 0); }
    bool Int64(int64_t i) { return scalar(true, intOf(static_cast<double>(i)), nullptr, 0); }
    bool Uint64(uint64_t u) { return scalar(true, intOf(static_cast<double>(u)), nullptr, 0); }
    bool Double(double d) { return scalar(true, intOf(d), nullptr, 0); }
    bool String(const char* text, rapidjson::SizeType length, bool) { return scalar(false, 0, text, length); }
    bool StartObject() { return open(false); }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (!_contexts.empty() && _contexts.back() == Context::Map) _member = memberNamed(text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(true); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    bool tooDeep() const { return _tooDeep; }

    // Appends what was read to the tables and logs its warnings.
    void commit(DailyChallengeMapData& data) {
        for (const std::string& warning : _warnings) ENGINE_LOGW(kTag, "%s", warning.c_str());
        for (auto& map : _maps) data._maps.push_back(std::move(map));
        for (auto& solution : _solutions) data._solutions.push_back(std::move(solution));
        for (auto& block : _blocks) data._blocks.push_back(std::move(block));
    }

private:
    enum class Context : unsigned char { Root, Map, Pieces, Page, PageRow, Tangram, Shape, Ignored };
    enum Member : unsigned { kVersion, kId, kType, kMode, kPieces, kPage, kTerrain, kTangram, kOther };

    Member memberNamed(const char* text, rapidjson::SizeType length) {
        static const char* const names[] = {"version", "id",   "type",    "mode",
                                            "pieces",  "page", "terrain", "tangram"};
        const std::string_view key(text, length);
        for (unsigned m = kVersion; m < kOther; ++m) {
            if (key != names[m]) continue;
            if (_seen & (1u << m)) return kOther;
            _seen |= 1u << m;
            return static_cast<Member>(m);
        }
        return kOther;
    }

    template <typename... Args>
    void warn(const char* format, Args... args) {
        char line[160];
        std::snprintf(line, sizeof line, format, args...);
        _warnings.emplace_back(line);
    }

    // A value in the innermost context: a scalar (its integer when it is a
    // number, its text when it is a string) or the start of a container,
    // which reads as 0 where a number is wanted.
    void value(bool container, bool array, int integer, const char* text, rapidjson::SizeType length) {
        if (_contexts.empty()) {
            // Only a root array is read; and only for a table type.
            if (container)
                _contexts.push_back(array && (_type == 1 || _type == 2) ? Context::Root : Context::Ignored);
            return;
        }
        Context inner = Context::Ignored;
        switch (_contexts.back()) {
            case Context::Root:
                inner = entry(container, array);
                break;
            case Context::Map:
                inner = member(container, array, integer, text, length);
                break;
            case Context::Pieces:
                ++_pieceCount;
                if (_map->pieces.size() < static_cast<size_t>(kHolderCount)) _map->pieces.push_back(integer);
                break;
            case Context::Page:
                if (_map->page.size() == static_cast<size_t>(kBoardSize)) {
                    _pageCut = true;
                    break;
                }
                _map->page.emplace_back();
                if (container && array) {
                    _map->page.back().reserve(kBoardSize);
                    inner = Context::PageRow;
                }
                break;
            case Context::PageRow: {
                std::vector<int>& row = _map->page.back();
                if (row.size() == static_cast<size_t>(kBoardSize))
                    _pageCut = true;
                else
                    row.push_back(integer);
                break;
            }
            case Context::Tangram:
                tangramCell(integer);
                break;
            case Context::Shape:
                _shapeValues.push_back(integer);
                break;
            case Context::Ignored:
                break;
        }
        if (container) _contexts.push_back(inner);
    }

    bool scalar(bool number, int integer, const char* text, rapidjson::SizeType length) {
        value(false, false, number ? integer : 0, text, length);
        return true;
    }
    // Map files may come from the download folder: nesting is bounded as for
    // every outside JSON text, and the iterative parser keeps it off the stack.
    bool open(bool array) {
        if (_contexts.size() >= engine::kJsonMaxDepth) {
            _tooDeep = true;
            return false;
        }
        value(true, array, 0, nullptr, 0);
        return true;
    }
    bool close() {
        const Context closed = _contexts.back();
        _contexts.pop_back();
        if (closed == Context::Map) endMap();
        if (closed == Context::Shape) endShape();
        return true;
    }

    // An element of the root array: a map (type 1) or a shape (type 2).
    Context entry(bool container, bool array) {
        const unsigned n = _entries++;
        if (_type == 1) {
            if (container && !array) {
                _map = std::make_unique<MapData>();
                _solution.clear();
                _seen = 0;
                _member = kOther;
                _pieceCount = 0;
                _pageCut = false;
                _tangramCells = 0;
                return Context::Map;
            }
            // Still takes its map number, so the numbers of the maps after it stay right.
            warn("map %u is not an object: kept empty", n);
            _maps.push_back(std::make_unique<MapData>());
            _solutions.emplace_back();
            return Context::Ignored;
        }
        if (container && array) {
            _shapeValues.clear();
            return Context::Shape;
        }
        warn("shape %u is not an array: kept empty", n);
        _blocks.push_back(std::make_unique<BlockData>());
        return Context::Ignored;
    }

    Context member(bool container, bool array, int integer, const char* text, rapidjson::SizeType length) {
        switch (_member) {
            case kVersion:
                _map->version = integer;
                break;
            case kId:
                _map->id = integer;
                break;
            case kType:
                _map->type = integer;
                break;
            case kMode:
                _map->mode = integer;
                break;
            case kPieces:
                return container && array ? Context::Pieces : Context::Ignored;
            case kPage:
                return container && array ? Context::Page : Context::Ignored;
            case kTangram:
                return container && array ? Context::Tangram : Context::Ignored;
            case kTerrain:
                if (text) terrain(text, length);
                break;
            case kOther:
                break;
        }
        return Context::Ignored;
    }

    void terrain(const char* text, rapidjson::SizeType length) {
        const rapidjson::SizeType cells = std::min(length, static_cast<rapidjson::SizeType>(kCellCount));
        _map->terrain.reserve(cells);
        bool strange = false;
        for (rapidjson::SizeType i = 0; i < cells; ++i) {
            const char c = text[i];
            // A stray character must not open a board cell.
            if (c >= '0' && c <= '9') {
                _map->terrain.push_back(c - '0');
            } else {
                _map->terrain.push_back(1);
                strange = true;
            }
        }
        if (length > cells) _terrainWarning = "terrain of " + std::to_string(length) + " cells cut to 100";
        if (strange) _strangeTerrain = true;
    }

    void tangramCell(int v) {
        const int j = _tangramCells++;
        if (j >= kCellCount || v == 0) return;
        const std::pair<int, int> cell(j / kBoardSize, j % kBoardSize);
        for (BlockData& block : _solution) {
            if (block.value != v) continue;
            ++block.count;
            block.cells.push_back(cell);
            return;
        }
        _solution.push_back(BlockData{v, 1, {cell}});
    }

    void endMap() {
        const unsigned n = static_cast<unsigned>(_maps.size());
        if (_pieceCount > static_cast<unsigned>(kHolderCount))
            warn("map %u: %u pieces for %d holders; the rest ignored", n, _pieceCount, kHolderCount);
        if (_pageCut) warn("map %u: stone page larger than the board; cut to 10 x 10", n);
        if (!_terrainWarning.empty()) warn("map %u: %s", n, _terrainWarning.c_str());
        if (_strangeTerrain) warn("map %u: terrain character that is not a digit taken as outside", n);
        if (_tangramCells > kCellCount) warn("map %u: tangram cut to %d cells", n, kCellCount);
        _terrainWarning.clear();
        _strangeTerrain = false;
        _maps.push_back(std::move(_map));
        _solutions.push_back(std::move(_solution));
        _solution.clear();
    }

    void endShape() {
        const unsigned n = static_cast<unsigned>(_blocks.size());
        auto block = std::make_unique<BlockData>();
        const size_t size = _shapeValues.size();
        if (size > 0) block->value = _shapeValues[0];
        if (size > 1) block->count = _shapeValues[1];
        // Squares are (x, y) pairs after the two header numbers; an odd
        // number left at the end has no partner and is ignored.
        for (size_t k = 2; k + 1 < size; k += 2)
            block->cells.emplace_back(_shapeValues[k], _shapeValues[k + 1]);
        if (size > 2 && size % 2 != 0)
            warn("shape %u: odd number of square coordinates; the last one ignored", n);
        _blocks.push_back(std::move(block));
    }

    const int _type;
    std::vector<Context> _contexts;  // one per open container, innermost last
    bool _tooDeep = false;           // a container opened past kJsonMaxDepth
    unsigned _entries = 0;           // elements of the root array so far

    // The map being read.
    std::unique_ptr<MapData> _map;
    std::vector<BlockData> _solution;
    unsigned _seen = 0;  // bit per member already met
    Member _member = kOther;
    unsigned _pieceCount = 0;
    bool _pageCut = false;
    int _tangramCells = 0;
    std::string _terrainWarning;
    bool _strangeTerrain = false;
    // The shape being read: the integers of its elements.
    std::vector<int> _shapeValues;

    std::vector<std::unique_ptr<MapData>> _maps;
    std::vector<std::vector<BlockData>> _solutions;
    std::vector<std::unique_ptr<BlockData>> _blocks;
    std::vector<std::string> _warnings;
};

DailyChallengeMapData* DailyChallengeMapData::getinstance() {
    static DailyChallengeMapData* instance = new DailyChallengeMapData();
    return instance;
}

void DailyChallengeMapData::loadFile(const char* path, int type) {
    const std::string name = path ? path : "";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(name);
    if (fullPath.empty()) {
        ENGINE_LOGE(kTag, "LoadFile :%s Failed!", name.c_str());
        return;
    }
    const std::string text = files->getStringFromFile(fullPath);
    Reader reader(type);
    rapidjson::Reader parser;
    // The parser takes a zero byte for the end of the text, so the string's
    // own terminator serves as well as a length and costs no test of the
    // position per character. The bytes of a UTF-8 byte-order mark are
    // passed over first, each where it stands, as the library's own reader
    // of a text with a length does; offsets count from the file's start.
    size_t mark = 0;
    for (unsigned char byte : {0xEFu, 0xBBu, 0xBFu})
        if (static_cast<unsigned char>(text[mark]) == byte) ++mark;
    rapidjson::StringStream in(text.c_str() + mark);
    const rapidjson::ParseResult result = parser.Parse<rapidjson::kParseIterativeFlag>(in, reader);
    if (reader.tooDeep()) {
        ENGINE_LOGE(kTag, "%s: nested deeper than %u levels; nothing loaded", name.c_str(),
                    engine::kJsonMaxDepth);
        return;
    }
    if (result.IsError()) {
        ENGINE_LOGE(kTag, "%s: not JSON (error %d at offset %zu); nothing loaded", name.c_str(),
                    static_cast<int>(result.Code()), result.Offset() + mark);
        return;
    }
    reader.commit(*this);
}

void DailyChallengeMapData::parse(const rapidjson::Document& document, int type) {
    if (!document.IsArray() || document.Empty()) return;
    Reader reader(type);
    document.Accept(reader);
    reader.commit(*this);
}

DailyChallengeMapData::MapData* DailyChallengeMapData::getMapData(int mapNumber) {
    if (mapNumber < 0 || mapNumber >= getMapCount()) {
        ENGINE_LOGW(kTag, "map %d asked for, %d loaded", mapNumber, getMapCount());
        return nullptr;
    }
    return _maps[static_cast<size_t>(mapNumber)].get();
}

DailyChallengeMapData::BlockData* DailyChallengeMapData::getBlockData(int shapeId) {
    if (shapeId < 0 || shapeId >= getBlockCount()) {
        ENGINE_LOGW(kTag, "shape %d asked for, %d loaded", shapeId, getBlockCount());
        return nullptr;
    }
    return _blocks[static_cast<size_t>(shapeId)].get();
}

std::vector<DailyChallengeMapData::BlockData> DailyChallengeMapData::getSolution(int mapNumber) const {
    if (mapNumber < 0 || mapNumber >= static_cast<int>(_solutions.size())) return {};
    return _solutions[static_cast<size_t>(mapNumber)];
}

void DailyChallengeMapData::clear() {
    _maps.clear();
    _blocks.clear();
    _solutions.clear();
}
