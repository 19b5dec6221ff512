#include "qorCore/data/UIDataManager.h"

#include <algorithm>
#include <utility>

#include "engine/base/EmptyString.h"
#include "engine/base/Log.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {
// Smallest records, for bounding counts before anything is sized by them.
constexpr uint64_t kElementBytes = 2 + 2 + 2 * UIDataManager::kStoredBlockValues;  // two names, 22 values
constexpr uint64_t kFormBytes = 2 + 2;                                             // element count, name
constexpr uint64_t kSecondEntryBytes = 4;                                          // count, string
constexpr uint64_t kTypeBytes = 4;                                                 // name, slot count
constexpr uint64_t kControlFormBytes = 4;                                          // name, control count
constexpr uint64_t kControlBytes = 4;                                              // name, type id

const UIDataManager::UIDataIndex& notFoundIndex() {
    static const UIDataManager::UIDataIndex index;
    return index;
}
const UISourceControlData& invalidRecord() {
    static const UISourceControlData record;
    return record;
}
using engine::emptyString;
const std::string& unknownFile() {
    static const std::string name = "unknownFile";
    return name;
}

struct ElementRead {
    std::string name;
    std::string fatherName;
    std::vector<int16_t> values;
};
struct FormRead {
    std::string name;
    std::vector<ElementRead> elements;
};
}  // namespace

// --- "UI/uiform.bin" -----------------------------------------------------------

bool UIDataManager::initUIDataWithFile(const std::string& path) {
    InputStream stream(path);
    return initUIDataWithStream(stream, path);
}

bool UIDataManager::initUIDataWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    const char* what = "animation names";
    std::vector<std::string> aniNames;
    std::vector<std::string> secondStrings;
    std::vector<FormRead> forms;

    int16_t count = s.ReadJInt16();
    bool ok = !s.failed() && s.canHold(count, 2);
    for (int i = 0; ok && i < count; ++i) aniNames.push_back(s.ReadStringUTF8());
    ok = ok && !s.failed();
    if (ok) {
        what = "second string table";
        count = s.ReadJInt16();
        ok = !s.failed() && s.canHold(count, kSecondEntryBytes);
        for (int i = 0; ok && i < count; ++i) {
            const int16_t k = s.ReadJInt16();
            ok = !s.failed() && s.canHold(k, 2);
            if (ok) s.Skip(2 * k);
            secondStrings.push_back(s.ReadStringUTF8());
            ok = ok && !s.failed();
        }
    }
    int16_t formCount = 0;
    if (ok) {
        what = "forms";
        formCount = s.ReadJInt16();
        ok = !s.failed() && s.canHold(formCount, kFormBytes);
        if (ok) forms.resize(static_cast<size_t>(formCount));
        for (FormRead& form : forms) {
            const int16_t elements = s.ReadJInt16();
            form.name = s.ReadStringUTF8();
            ok = !s.failed() && s.canHold(elements, kElementBytes);
            if (!ok) break;
            form.elements.resize(static_cast<size_t>(elements));
            for (ElementRead& element : form.elements) {
                element.name = s.ReadStringUTF8();
                element.fatherName = s.ReadStringUTF8();
                element.values.assign(kBlockValueCount, -1);
                for (int v = 0; v < kStoredBlockValues; ++v)
                    element.values[static_cast<size_t>(v)] = s.ReadJInt16();
                if (element.values[kBlockKind] == kKindWithExtraValues)
                    for (int v = kStoredBlockValues; v < kBlockValueCount; ++v)
                        element.values[static_cast<size_t>(v)] = s.ReadJInt16();
            }
            ok = !s.failed();
            if (!ok) break;
        }
    }
    if (!ok) {
        logBadFile(name, s, what, "no form of this file is added");
        return false;
    }

    // Accepted: every form joins the tables after those read before.
    _aniFileNames = std::move(aniNames);
    _secondStrings.insert(_secondStrings.end(), secondStrings.begin(), secondStrings.end());
    _formCount = formCount;
    std::map<std::string, std::map<std::string, UIDataIndex>> fileIndexes;
    for (FormRead& form : forms) {
        const int32_t formIndex = static_cast<int32_t>(_blockValues.size());
        std::vector<std::vector<int16_t>> blocks;
        blocks.reserve(form.elements.size());
        BlockTreeData* root = &_nodes.emplace_back(form.name, std::string());
        std::map<std::string, BlockTreeData*> nodes;  // this form's nodes by name; a later one replaces
        std::map<std::string, UIDataIndex>& indexes = fileIndexes[form.name];
        for (size_t j = 0; j < form.elements.size(); ++j) {
            ElementRead& element = form.elements[j];
            if (j >= 1) nodes[element.name] = &_nodes.emplace_back(element.name, element.fatherName);
            if (!element.name.empty())
                indexes[element.name] = UIDataIndex{formIndex, static_cast<int32_t>(j), element.fatherName};
            blocks.push_back(std::move(element.values));
        }
        _blockValues.push_back(std::move(blocks));

        // Every node has at most one father, so the father links form chains
        // that end at the root, at an unknown father, or in a loop (an
        // element that is its own father, or fathers naming each other). A
        // loop would make every walk over the tree endless, so of each loop
        // the link of the member last in name order, the one that would
        // close it when linking in name order, is refused.
        std::map<BlockTreeData*, BlockTreeData*> fathers;  // node -> its father node; root for no father name
        for (auto& entry : nodes) {
            BlockTreeData* node = entry.second;
            if (node->fatherName.empty()) {
                fathers[node] = root;
                continue;
            }
            auto found = nodes.find(node->fatherName);
            if (found != nodes.end())
                fathers[node] = found->second;  // else unreachable (unknown or element 0)
        }
        std::map<BlockTreeData*, int> state;  // 1 on the current walk, 2 done
        std::vector<BlockTreeData*> refused;
        for (auto& entry : fathers) {
            std::vector<BlockTreeData*> walk;
            BlockTreeData* at = entry.first;
            while (at && at != root && state[at] == 0) {
                state[at] = 1;
                walk.push_back(at);
                auto next = fathers.find(at);
                at = next == fathers.end() ? nullptr : next->second;
            }
            if (at && at != root && state[at] == 1) {
                BlockTreeData* last = at;
                for (auto it = std::find(walk.begin(), walk.end(), at); it != walk.end(); ++it)
                    if ((*it)->name > last->name) last = *it;
                ENGINE_LOGE(kDataLogTag,
                            "%s: form %s: element \"%s\" under \"%s\" would make a loop; it is left out",
                            name.c_str(), form.name.c_str(), last->name.c_str(), last->fatherName.c_str());
                refused.push_back(last);
            }
            for (BlockTreeData* visited : walk) state[visited] = 2;
        }
        for (BlockTreeData* node : refused) fathers.erase(node);
        for (auto& entry : nodes) {
            auto father = fathers.find(entry.second);
            if (father != fathers.end()) father->second->children[entry.second->name] = entry.second;
        }
        _formTrees[form.name] = root;
    }
    for (auto& entry : fileIndexes) _indexes[entry.first] = std::move(entry.second);
    return true;
}

// --- "UI/uicontrol.bin" --------------------------------------------------------

bool UIDataManager::initUIControlDataWithFile(const std::string& path) {
    InputStream stream(path);
    return initUIControlDataWithStream(stream, path);
}

bool UIDataManager::initUIControlDataWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    // Read against copies, so that a damaged file adds nothing.
    Pool<std::string> strings = _stringPool;
    Pool<int32_t> ints = _intPool;
    Pool<uint32_t> uints = _uintPool;
    Pool<float> floats = _floatPool;
    std::vector<UISourceControlType> types;
    std::vector<std::pair<std::pair<std::string, std::string>, UISourceControlData>> records;

    const char* what = "control types";
    int16_t count = s.ReadJInt16();
    bool ok = !s.failed() && s.canHold(count, kTypeBytes);
    for (int i = 0; ok && i < count; ++i) {
        UISourceControlType type;
        type.name = s.ReadStringUTF8();
        const int16_t slots = s.ReadJInt16();
        ok = !s.failed() && s.canHold(slots, 2);
        for (int k = 0; ok && k < slots; ++k)
            type.slots.push_back(static_cast<UISourceControlType::BaseElementType>(s.ReadJInt16()));
        ok = ok && !s.failed();
        types.push_back(std::move(type));
    }
    if (ok) {
        what = "control records";
        count = s.ReadJInt16();
        ok = !s.failed() && s.canHold(count, kControlFormBytes);
    }
    for (int f = 0; ok && f < count; ++f) {
        const std::string formName = s.ReadStringUTF8();
        const int16_t controls = s.ReadJInt16();
        ok = !s.failed() && s.canHold(controls, kControlBytes);
        for (int c = 0; ok && c < controls; ++c) {
            std::string element = s.ReadStringUTF8();
            const int16_t typeId = s.ReadJInt16();
            ok = !s.failed();
            if (!ok || typeId < 0) continue;  // a negative type ends the control: no record
            const int16_t valueCount = s.ReadJInt16();
            ok = !s.failed() && typeId < static_cast<int>(types.size()) && valueCount >= 0 &&
                 valueCount <= static_cast<int>(types[static_cast<size_t>(typeId)].slots.size());
            if (!ok) {
                what = "a control record (type id or value count outside its type)";
                s.setFailed();
                break;
            }
            UISourceControlData record;
            record.type = typeId;
            const std::vector<UISourceControlType::BaseElementType>& slots =
                types[static_cast<size_t>(typeId)].slots;
            for (int v = 0; v < valueCount; ++v) {
                switch (slots[static_cast<size_t>(v)]) {
                    case UISourceControlType::kString:
                        record.values.push_back(strings.intern(s.ReadStringUTF8()));
                        break;
                    case UISourceControlType::kInt:
                        record.values.push_back(ints.intern(s.ReadJInt32()));
                        break;
                    case UISourceControlType::kShort:
                    case UISourceControlType::kShort2:
                        record.values.push_back(ints.intern(s.ReadJInt16()));
                        break;
                    case UISourceControlType::kUInt:
                        record.values.push_back(uints.intern(s.ReadJUInt32()));
                        break;
                    case UISourceControlType::kFloat:
                        record.values.push_back(floats.intern(static_cast<float>(s.ReadJInt32()) / 100.0f));
                        break;
                    default:
                        break;  // a slot that carries nothing
                }
            }
            ok = !s.failed();
            if (ok) records.push_back({{formName, std::move(element)}, std::move(record)});
        }
    }
    if (!ok) {
        logBadFile(name, s, what, "no control of this file is added");
        return false;
    }
    // The type ids of a file's records refer to that file's own catalogue.
    _controlTypes = std::move(types);
    for (auto& entry : records) _controls[entry.first.first][entry.first.second] = std::move(entry.second);
    _stringPool = std::move(strings);
    _intPool = std::move(ints);
    _uintPool = std::move(uints);
    _floatPool = std::move(floats);
    return true;
}

// --- look-ups ------------------------------------------------------------------

const UIDataManager::UIDataIndex& UIDataManager::getUIDataIndexByName(const std::string& formName,
                                                                      const std::string& elementName) const {
    auto form = _indexes.find(formName);
    if (form == _indexes.end()) return notFoundIndex();
    auto element = form->second.find(elementName);
    return element == form->second.end() ? notFoundIndex() : element->second;
}

int16_t UIDataManager::getBlockDataByType(const std::string& formName, const std::string& elementName,
                                          int type) const {
    const UIDataIndex& index = getUIDataIndexByName(formName, elementName);
    return getBlockDataByType(index.formIndex, index.elementIndex, type);
}

int16_t UIDataManager::getBlockDataByType(int32_t formIndex, int32_t elementIndex, int type) const {
    if (formIndex < 0 || static_cast<size_t>(formIndex) >= _blockValues.size()) return 0;
    const auto& form = _blockValues[static_cast<size_t>(formIndex)];
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= form.size()) return 0;
    const auto& values = form[static_cast<size_t>(elementIndex)];
    if (type < 0 || static_cast<size_t>(type) >= values.size()) return 0;
    return values[static_cast<size_t>(type)];
}

engine::Rect UIDataManager::getBlockRect(const std::string& formName, const std::string& elementName) const {
    const UIDataIndex& index = getUIDataIndexByName(formName, elementName);
    if (index.formIndex < 0) return engine::Rect::ZERO;
    return engine::Rect(getBlockDataByType(index.formIndex, index.elementIndex, kRectX),
                        getBlockDataByType(index.formIndex, index.elementIndex, kRectY),
                        getBlockDataByType(index.formIndex, index.elementIndex, kRectWidth),
                        getBlockDataByType(index.formIndex, index.elementIndex, kRectHeight));
}

const std::string& UIDataManager::getBlockFatherName(const std::string& formName,
                                                     const std::string& elementName) const {
    return getUIDataIndexByName(formName, elementName).fatherName;
}

const std::string& UIDataManager::getAniFileNameByUIAniID(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= _aniFileNames.size()) return unknownFile();
    return _aniFileNames[static_cast<size_t>(id)];
}

BlockTreeData* UIDataManager::getFormTree(const std::string& formName) const {
    auto it = _formTrees.find(formName);
    return it == _formTrees.end() ? nullptr : it->second;
}

BlockTreeData* UIDataManager::getBlockTreeDataByName(const std::string& formName,
                                                     const std::string& elementName) const {
    BlockTreeData* root = getFormTree(formName);
    return root ? getBlockTreeDataByName(root, elementName) : nullptr;
}

BlockTreeData* UIDataManager::getBlockTreeDataByName(BlockTreeData* root,
                                                     const std::string& elementName) const {
    if (!root) return nullptr;
    // Each level is asked for the name among its direct children before
    // its subtrees are searched in name order; an explicit stack, since a
    // form may nest thousands of levels deep.
    using Cursor = std::pair<BlockTreeData*, std::map<std::string, BlockTreeData*>::iterator>;
    std::vector<Cursor> stack;
    auto enter = [&](BlockTreeData* node) -> BlockTreeData* {
        auto found = node->children.find(elementName);
        if (found != node->children.end()) return found->second;
        stack.emplace_back(node, node->children.begin());
        return nullptr;
    };
    if (BlockTreeData* hit = enter(root)) return hit;
    while (!stack.empty()) {
        Cursor& top = stack.back();
        if (top.second == top.first->children.end()) {
            stack.pop_back();
            continue;
        }
        BlockTreeData* child = (top.second++)->second;
        if (BlockTreeData* hit = enter(child)) return hit;
    }
    return nullptr;
}

const UISourceControlData& UIDataManager::getUISourceControlData(const std::string& formName,
                                                                 const std::string& elementName) const {
    auto form = _controls.find(formName);
    if (form == _controls.end()) return invalidRecord();
    auto element = form->second.find(elementName);
    return element == form->second.end() ? invalidRecord() : element->second;
}

const UIDataManager::ControlMap* UIDataManager::getFormControls(const std::string& formName) const {
    auto form = _controls.find(formName);
    return form == _controls.end() ? nullptr : &form->second;
}

const std::string& UIDataManager::getControlStringDataByFindIndex(int index) const {
    auto it = _stringPool.values.find(index);
    return it == _stringPool.values.end() ? emptyString() : it->second;
}

int32_t UIDataManager::getControlIntDataByFindIndex(int index) const {
    auto it = _intPool.values.find(index);
    return it == _intPool.values.end() ? 0 : it->second;
}

uint32_t UIDataManager::getControlUIntDataByFindIndex(int index) const {
    auto it = _uintPool.values.find(index);
    return it == _uintPool.values.end() ? 0u : it->second;
}

float UIDataManager::getControlFloatDataByFindIndex(int index) const {
    auto it = _floatPool.values.find(index);
    return it == _floatPool.values.end() ? 0.0f : it->second;
}

void UIDataManager::clearUIData() {
    _aniFileNames.clear();
    _secondStrings.clear();
    _formCount = 0;
    _blockValues.clear();
    _indexes.clear();
    _formTrees.clear();
    _nodes.clear();
    _controlTypes.clear();
    _controls.clear();
    _stringPool = Pool<std::string>();
    _intPool = Pool<int32_t>();
    _uintPool = Pool<uint32_t>();
    _floatPool = Pool<float>();
}

}  // namespace kx
