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

template <typename Named>
bool nameBefore(const Named& entry, const std::string& name) {
    return entry.name < name;
}

// Two look-up lists sorted by name merged into one; of a name in both, the
// later list's entry stays.
template <typename Named>
std::vector<Named> laterWins(std::vector<Named> earlier, std::vector<Named> later) {
    std::vector<Named> merged;
    merged.reserve(earlier.size() + later.size());
    auto a = earlier.begin();
    auto b = later.begin();
    while (a != earlier.end() || b != later.end()) {
        if (b == later.end() || (a != earlier.end() && a->name < b->name)) {
            merged.push_back(std::move(*a++));
        } else {
            if (a != earlier.end() && a->name == b->name) ++a;
            merged.push_back(std::move(*b++));
        }
    }
    return merged;
}

// A form as read: its element 0 (the form's own block, which gets no node)
// here, the nodes of its other elements in the file's block of nodes.
struct FormRead {
    std::string name;
    size_t elementCount = 0;
    std::string firstName;
    std::string firstFatherName;
    std::vector<int16_t> values;  // kBlockValueCount per element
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
    std::vector<BlockTreeData> pending;  // elements 1.. of every form, in file order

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
        // Room for as many elements as the bytes left can hold and for the
        // roots, so that the block grows by no copy while it is read.
        if (ok) pending.reserve(static_cast<size_t>(s.remaining() / kElementBytes) + forms.size());
        for (FormRead& form : forms) {
            const int16_t elements = s.ReadJInt16();
            form.name = s.ReadStringUTF8();
            ok = !s.failed() && s.canHold(elements, kElementBytes);
            if (!ok) break;
            form.elementCount = static_cast<size_t>(elements);
            form.values.assign(form.elementCount * kBlockValueCount, -1);
            int16_t* values = form.values.data();
            for (size_t j = 0; j < form.elementCount; ++j) {
                std::string elementName = s.ReadStringUTF8();
                std::string fatherName = s.ReadStringUTF8();
                if (j == 0) {
                    form.firstName = std::move(elementName);
                    form.firstFatherName = std::move(fatherName);
                } else {
                    pending.emplace_back(std::move(elementName), std::move(fatherName));
                }
                for (int v = 0; v < kStoredBlockValues; ++v) values[v] = s.ReadJInt16();
                if (values[kBlockKind] == kKindWithExtraValues)
                    for (int v = kStoredBlockValues; v < kBlockValueCount; ++v) values[v] = s.ReadJInt16();
                values += kBlockValueCount;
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
    // The roots join the block before any node's address is taken: from
    // here on the block does not move.
    const size_t firstRoot = pending.size();
    const size_t nodeCount = pending.size() + forms.size();
    if (pending.capacity() < nodeCount || pending.capacity() > 2 * nodeCount) {
        std::vector<BlockTreeData> fitted;  // not more room kept than the nodes need
        fitted.reserve(nodeCount);
        for (BlockTreeData& node : pending) fitted.push_back(std::move(node));
        pending.swap(fitted);
    }
    for (const FormRead& form : forms) pending.emplace_back(form.name, std::string());
    std::map<std::string, std::vector<NamedIndex>> fileIndexes;
    BlockTreeData* next = pending.data();
    // Scratch of one form at a time.
    std::vector<std::pair<BlockTreeData*, int32_t>> live;
    std::vector<int> fathers;
    std::vector<unsigned char> state;
    std::vector<int> walk;
    for (size_t f = 0; f < forms.size(); ++f) {
        FormRead& form = forms[f];
        const int32_t formIndex = static_cast<int32_t>(_blockValues.size());
        BlockTreeData* root = &pending[firstRoot + f];
        // This form's nodes in name order, a later one of a name replacing
        // an earlier one (which stays owned but unreachable), each with its
        // element index.
        live.clear();
        for (size_t j = 1; j < form.elementCount; ++j) live.emplace_back(next++, static_cast<int32_t>(j));
        std::stable_sort(live.begin(), live.end(),
                         [](const auto& a, const auto& b) { return a.first->name < b.first->name; });
        size_t kept = 0;
        for (size_t i = 0; i < live.size(); ++i)
            if (i + 1 == live.size() || live[i + 1].first->name != live[i].first->name)
                live[kept++] = live[i];
        live.resize(kept);

        // The look-ups by element name, a later element of a name replacing
        // an earlier one, also of a form of the same name earlier in the file.
        std::vector<NamedIndex> indexes;
        indexes.reserve(live.size() + 1);
        for (const auto& entry : live)
            if (!entry.first->name.empty())
                indexes.push_back(
                    {entry.first->name, UIDataIndex{formIndex, entry.second, entry.first->fatherName}});
        if (!form.firstName.empty()) {
            auto at =
                std::lower_bound(indexes.begin(), indexes.end(), form.firstName, nameBefore<NamedIndex>);
            if (at == indexes.end() || at->name != form.firstName)
                indexes.insert(at, {form.firstName, UIDataIndex{formIndex, 0, form.firstFatherName}});
        }
        auto earlier = fileIndexes.try_emplace(form.name);
        if (earlier.second)
            earlier.first->second = std::move(indexes);
        else
            earlier.first->second = laterWins(std::move(earlier.first->second), std::move(indexes));
        _blockValues.push_back(std::move(form.values));

        // Every node has at most one father, so the father links form chains
        // that end at the root, at an unknown father, or in a loop (an
        // element that is its own father, or fathers naming each other). A
        // loop would make every walk over the tree endless, so of each loop
        // the link of the member last in name order, the one that would
        // close it when linking in name order, is refused.
        constexpr int kRoot = -1;
        constexpr int kNoFather = -2;            // unknown, element 0, or a refused link
        fathers.assign(live.size(), kNoFather);  // position of the father in `live`
        for (size_t i = 0; i < live.size(); ++i) {
            const std::string& fatherName = live[i].first->fatherName;
            if (fatherName.empty()) {
                fathers[i] = kRoot;
                continue;
            }
            auto found = std::lower_bound(
                live.begin(), live.end(), fatherName,
                [](const auto& entry, const std::string& n) { return entry.first->name < n; });
            if (found != live.end() && found->first->name == fatherName)
                fathers[i] = static_cast<int>(found - live.begin());
        }
        state.assign(live.size(), 0);  // 1 on the current walk, 2 done
        for (size_t start = 0; start < live.size(); ++start) {
            walk.clear();
            int at = static_cast<int>(start);
            while (at >= 0 && state[static_cast<size_t>(at)] == 0) {
                state[static_cast<size_t>(at)] = 1;
                walk.push_back(at);
                at = fathers[static_cast<size_t>(at)];
            }
            if (at >= 0 && state[static_cast<size_t>(at)] == 1) {
                int last = at;
                for (auto it = std::find(walk.begin(), walk.end(), at); it != walk.end(); ++it)
                    if (live[static_cast<size_t>(*it)].first->name >
                        live[static_cast<size_t>(last)].first->name)
                        last = *it;
                BlockTreeData* refused = live[static_cast<size_t>(last)].first;
                ENGINE_LOGE(
                    kDataLogTag, "%s: form %s: element \"%s\" under \"%s\" would make a loop; it is left out",
                    name.c_str(), form.name.c_str(), refused->name.c_str(), refused->fatherName.c_str());
                fathers[static_cast<size_t>(last)] = kNoFather;
            }
            for (int visited : walk) state[static_cast<size_t>(visited)] = 2;
        }
        // In name order, so every child joins at the end of its father's map.
        for (size_t i = 0; i < live.size(); ++i) {
            if (fathers[i] == kNoFather) continue;
            BlockTreeData* father = fathers[i] == kRoot ? root : live[static_cast<size_t>(fathers[i])].first;
            father->children.emplace_hint(father->children.end(), live[i].first->name, live[i].first);
        }
        _formTrees[form.name] = root;
    }
    _nodes.push_back(std::move(pending));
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
    ValuePool<std::string, std::string_view> strings = _stringPool;
    ValuePool<int32_t> ints = _intPool;
    ValuePool<uint32_t> uints = _uintPool;
    ValuePool<float> floats = _floatPool;
    std::vector<UISourceControlType> types;
    // Every form's records as they are read, by element name; a later record
    // of a name replaces the earlier one.
    struct FormControls {
        std::string form;
        ControlMap controls;
    };
    std::vector<FormControls> forms;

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
        FormControls& form = forms.emplace_back();
        form.form = s.ReadStringUTF8();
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
            record.values.reserve(static_cast<size_t>(valueCount));
            const std::vector<UISourceControlType::BaseElementType>& slots =
                types[static_cast<size_t>(typeId)].slots;
            for (int v = 0; v < valueCount; ++v) {
                switch (slots[static_cast<size_t>(v)]) {
                    case UISourceControlType::kString:
                        record.values.push_back(strings.intern(s.ReadStringView()));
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
            if (ok) form.controls.insert_or_assign(std::move(element), std::move(record));
        }
    }
    if (!ok) {
        logBadFile(name, s, what, "no control of this file is added");
        return false;
    }
    // The type ids of a file's records refer to that file's own catalogue.
    _controlTypes = std::move(types);
    for (FormControls& form : forms) {
        if (form.controls.empty()) continue;  // a form without records gets no map
        ControlMap& controls = _controls[form.form];
        if (controls.empty()) {
            controls = std::move(form.controls);
            continue;
        }
        for (auto& entry : form.controls) controls.insert_or_assign(entry.first, std::move(entry.second));
    }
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
    const std::vector<NamedIndex>& indexes = form->second;
    auto element = std::lower_bound(indexes.begin(), indexes.end(), elementName, nameBefore<NamedIndex>);
    return element == indexes.end() || element->name != elementName ? notFoundIndex() : element->index;
}

int16_t UIDataManager::getBlockDataByType(const std::string& formName, const std::string& elementName,
                                          int type) const {
    const UIDataIndex& index = getUIDataIndexByName(formName, elementName);
    return getBlockDataByType(index.formIndex, index.elementIndex, type);
}

int16_t UIDataManager::getBlockDataByType(int32_t formIndex, int32_t elementIndex, int type) const {
    if (formIndex < 0 || static_cast<size_t>(formIndex) >= _blockValues.size()) return 0;
    const std::vector<int16_t>& form = _blockValues[static_cast<size_t>(formIndex)];
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= form.size() / kBlockValueCount) return 0;
    if (type < 0 || type >= kBlockValueCount) return 0;
    return form[static_cast<size_t>(elementIndex) * kBlockValueCount + static_cast<size_t>(type)];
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

std::vector<std::string> UIDataManager::getFormNames() const {
    std::vector<std::string> names;
    names.reserve(_formTrees.size());
    for (const auto& entry : _formTrees) names.push_back(entry.first);
    return names;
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
    const std::string* value = _stringPool.find(index);
    return value ? *value : emptyString();
}

int32_t UIDataManager::getControlIntDataByFindIndex(int index) const {
    const int32_t* value = _intPool.find(index);
    return value ? *value : 0;
}

uint32_t UIDataManager::getControlUIntDataByFindIndex(int index) const {
    const uint32_t* value = _uintPool.find(index);
    return value ? *value : 0u;
}

float UIDataManager::getControlFloatDataByFindIndex(int index) const {
    const float* value = _floatPool.find(index);
    return value ? *value : 0.0f;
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
    _stringPool.clear();
    _intPool.clear();
    _uintPool.clear();
    _floatPool.clear();
}

}  // namespace kx
