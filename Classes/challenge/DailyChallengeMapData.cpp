#include "challenge/DailyChallengeMapData.h"

#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"

namespace {

constexpr const char* kTag = "challenge";
constexpr int kCellCount = DailyChallengeMapData::kBoardSize * DailyChallengeMapData::kBoardSize;

// The integer of a JSON number; 0 for anything else. Non-integral numbers are
// truncated and clamped, since the editor only ever writes integers.
int intOf(const rapidjson::Value& v) {
    if (v.IsInt()) return v.GetInt();
    if (!v.IsNumber()) return 0;
    const double d = v.GetDouble();
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

int intMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? 0 : intOf(it->value);
}

// The member when it is an array; null when it is missing or of another type.
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

}  // namespace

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
    rapidjson::Document document;
    std::string error;
    if (!engine::parseJsonText(text, document, &error)) {
        ENGINE_LOGE(kTag, "%s: not JSON (%s); nothing loaded", name.c_str(), error.c_str());
        return;
    }
    parse(document, type);
}

void DailyChallengeMapData::parse(const rapidjson::Document& document, int type) {
    if (!document.IsArray() || document.Empty()) return;
    if (type == 1) parseMaps(document);
    if (type == 2) parseShapes(document);
}

void DailyChallengeMapData::parseMaps(const rapidjson::Value& root) {
    for (rapidjson::SizeType n = 0; n < root.Size(); ++n) {
        const rapidjson::Value& entry = root[n];
        auto map = std::make_unique<MapData>();
        std::vector<BlockData> solution;
        if (!entry.IsObject()) {
            // Still takes its map number, so the numbers of the maps after it stay right.
            ENGINE_LOGW(kTag, "map %u is not an object: kept empty", n);
            _maps.push_back(std::move(map));
            _solutions.push_back(std::move(solution));
            continue;
        }
        map->version = intMember(entry, "version");
        map->id = intMember(entry, "id");
        map->type = intMember(entry, "type");
        map->mode = intMember(entry, "mode");

        if (const rapidjson::Value* pieces = arrayMember(entry, "pieces")) {
            for (rapidjson::SizeType i = 0; i < pieces->Size(); ++i) {
                if (map->pieces.size() == static_cast<size_t>(kHolderCount)) {
                    ENGINE_LOGW(kTag, "map %u: %u pieces for %d holders; the rest ignored", n, pieces->Size(),
                                kHolderCount);
                    break;
                }
                map->pieces.push_back(intOf((*pieces)[i]));
            }
        }

        if (const rapidjson::Value* page = arrayMember(entry, "page")) {
            bool cut = page->Size() > static_cast<rapidjson::SizeType>(kBoardSize);
            for (rapidjson::SizeType r = 0;
                 r < page->Size() && r < static_cast<rapidjson::SizeType>(kBoardSize); ++r) {
                std::vector<int> row;
                const rapidjson::Value& cells = (*page)[r];
                if (cells.IsArray()) {
                    for (rapidjson::SizeType c = 0; c < cells.Size(); ++c) {
                        if (row.size() == static_cast<size_t>(kBoardSize)) {
                            cut = true;
                            break;
                        }
                        row.push_back(intOf(cells[c]));
                    }
                }
                map->page.push_back(std::move(row));
            }
            if (cut) ENGINE_LOGW(kTag, "map %u: stone page larger than the board; cut to 10 x 10", n);
        }

        auto terrain = entry.FindMember("terrain");
        if (terrain != entry.MemberEnd() && terrain->value.IsString()) {
            const char* text = terrain->value.GetString();
            const rapidjson::SizeType length = terrain->value.GetStringLength();
            bool strange = false;
            for (rapidjson::SizeType i = 0; i < length && i < static_cast<rapidjson::SizeType>(kCellCount);
                 ++i) {
                const char c = text[i];
                // A stray character must not open a board cell.
                if (c >= '0' && c <= '9') {
                    map->terrain.push_back(c - '0');
                } else {
                    map->terrain.push_back(1);
                    strange = true;
                }
            }
            if (length > static_cast<rapidjson::SizeType>(kCellCount))
                ENGINE_LOGW(kTag, "map %u: terrain of %u cells cut to %d", n, length, kCellCount);
            if (strange)
                ENGINE_LOGW(kTag, "map %u: terrain character that is not a digit taken as outside", n);
        }

        if (const rapidjson::Value* tangram = arrayMember(entry, "tangram")) {
            std::unordered_map<int, size_t> seen;  // value -> its record
            const rapidjson::SizeType cells =
                std::min(tangram->Size(), static_cast<rapidjson::SizeType>(kCellCount));
            if (tangram->Size() > cells) ENGINE_LOGW(kTag, "map %u: tangram cut to %d cells", n, kCellCount);
            for (rapidjson::SizeType j = 0; j < cells; ++j) {
                const int v = intOf((*tangram)[j]);
                if (v == 0) continue;
                const std::pair<int, int> cell(static_cast<int>(j) / kBoardSize,
                                               static_cast<int>(j) % kBoardSize);
                auto it = seen.find(v);
                if (it == seen.end()) {
                    seen.emplace(v, solution.size());
                    solution.push_back(BlockData{v, 1, {cell}});
                } else {
                    BlockData& block = solution[it->second];
                    ++block.count;
                    block.cells.push_back(cell);
                }
            }
        }

        _solutions.push_back(std::move(solution));
        _maps.push_back(std::move(map));
    }
}

void DailyChallengeMapData::parseShapes(const rapidjson::Value& root) {
    for (rapidjson::SizeType n = 0; n < root.Size(); ++n) {
        auto block = std::make_unique<BlockData>();
        const rapidjson::Value& entry = root[n];
        if (entry.IsArray()) {
            const rapidjson::SizeType size = entry.Size();
            if (size > 0) block->value = intOf(entry[0]);
            if (size > 1) block->count = intOf(entry[1]);
            // Squares are (x, y) pairs after the two header numbers; an odd
            // number left at the end has no partner and is ignored.
            for (rapidjson::SizeType k = 2; k + 1 < size; k += 2)
                block->cells.emplace_back(intOf(entry[k]), intOf(entry[k + 1]));
            if (size > 2 && size % 2 != 0)
                ENGINE_LOGW(kTag, "shape %u: odd number of square coordinates; the last one ignored", n);
        } else {
            ENGINE_LOGW(kTag, "shape %u is not an array: kept empty", n);
        }
        _blocks.push_back(std::move(block));
    }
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
