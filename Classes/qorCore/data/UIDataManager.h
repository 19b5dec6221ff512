#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "qorCore/data/ValuePool.h"

namespace kx {

class InputStream;

// One node of a form's element tree.
class BlockTreeData {
public:
    BlockTreeData(std::string name, std::string fatherName)
        : name(std::move(name)), fatherName(std::move(fatherName)) {}

    std::string name;        // the element's name; the form's name for a form's root
    std::string fatherName;  // as written in the file; empty under the form (and for the root)
    // Not owning; visited in ascending byte order of the names, never in file order.
    std::map<std::string, BlockTreeData*> children;
};

// A control type of the editor's catalogue: the kind of each value slot.
struct UISourceControlType {
    enum BaseElementType : int32_t {
        kString = 1,  // one string
        kInt = 2,     // int32
        kShort = 3,   // int16, sign-extended
        kUInt = 4,    // uint32
        kFloat = 5,   // int32 / 100
        kShort2 = 6,  // int16, as kind 3
    };
    std::string name;
    std::vector<BaseElementType> slots;  // may hold kinds outside the enumerators (slots that carry nothing)
};

// One control record: its type and the pool index of each value it stored,
// in slot order; which pool follows from the slot's kind.
struct UISourceControlData {
    int32_t type = -1;  // -1 in the invalid record
    std::vector<int32_t> values;
};

// The data side of the UI manager: the layout file "UI/uiform.bin" (form
// element trees, 25 block values per element, UI animation names) and the
// control file "UI/uicontrol.bin" (the control-type catalogue, one record per
// control and four pools that hold each distinct value once), with the
// look-ups the forms and widgets read them through.
//
// The tables only grow, and nothing here moves or frees what a look-up
// returned: references and tree pointers stay valid for the process.
// Main thread only.
class UIDataManager {
public:
    // The position of an element in the layout tables.
    struct UIDataIndex {
        int32_t formIndex = -1;     // position of the form among all forms read
        int32_t elementIndex = -1;  // position inside the form; 0 is the form's own block
        std::string fatherName;
    };

    // Selects one of the 25 block values of an element.
    enum FormDataType : int32_t {
        kBlockKind = 0,  // 3: the element carries values 22 to 24
        kZOrder = 1,
        kAnimation1Id = 2,
        kAnimation1Action = 3,
        kAnimation1Sequence = 4,
        kAlignFlags = 5,
        kHidden = 7,
        kRectX = 9,  // editor units, origin top-left of the design area
        kRectY = 10,
        kRectWidth = 11,
        kRectHeight = 12,
        kScaleX = 15,  // percent
        kScaleY = 16,
        kAdaptMode = 17,
        kDissolve = 18,
        kAnimation2Id = 19,
        kAnimation2Action = 20,
        kAnimation2Sequence = 21,
        kAnimation3Id = 22,  // only kind-3 elements carry 22 to 24; -1 for the others
        kAnimation3Action = 23,
        kAnimation3Sequence = 24,
    };
    static constexpr int kBlockValueCount = 25;
    static constexpr int kStoredBlockValues = 22;
    static constexpr int16_t kKindWithExtraValues = 3;

    using ControlMap = std::map<std::string, UISourceControlData>;

    UIDataManager() = default;
    UIDataManager(const UIDataManager&) = delete;
    UIDataManager& operator=(const UIDataManager&) = delete;

    // Adds the file's forms (a form read again replaces its look-ups). A
    // missing or empty file logs "LoadFile :<path> Failed!"; a truncated or
    // malformed one logs one line and adds nothing. False in both cases.
    bool initUIDataWithFile(const std::string& path);
    bool initUIDataWithStream(InputStream& stream, const std::string& name);
    // The same for the control file.
    bool initUIControlDataWithFile(const std::string& path);
    bool initUIControlDataWithStream(InputStream& stream, const std::string& name);

    // --- layout look-ups ---------------------------------------------------
    const UIDataIndex& getUIDataIndexByName(const std::string& formName,
                                            const std::string& elementName) const;
    // 0 for an unknown form or element, and for an index or type out of range.
    int16_t getBlockDataByType(const std::string& formName, const std::string& elementName, int type) const;
    int16_t getBlockDataByType(int32_t formIndex, int32_t elementIndex, int type) const;
    // (x, y, width, height) of the block; the zero rectangle when unknown.
    engine::Rect getBlockRect(const std::string& formName, const std::string& elementName) const;
    const std::string& getBlockFatherName(const std::string& formName, const std::string& elementName) const;
    // "unknownFile" for a negative id or one past the end.
    const std::string& getAniFileNameByUIAniID(int id) const;
    // The element's node in the form's tree; null when either is unknown.
    BlockTreeData* getBlockTreeDataByName(const std::string& formName, const std::string& elementName) const;
    // Below root: its direct children first, then depth first through the
    // children in name order. Null when absent.
    BlockTreeData* getBlockTreeDataByName(BlockTreeData* root, const std::string& elementName) const;
    // The root of a form's tree; null for an unknown form.
    BlockTreeData* getFormTree(const std::string& formName) const;
    bool isFormExist(const std::string& formName) const { return getFormTree(formName) != nullptr; }
    // The name of every form read, in name order.
    std::vector<std::string> getFormNames() const;

    // --- control look-ups --------------------------------------------------
    // The record, or a shared invalid one (type -1, no values).
    const UISourceControlData& getUISourceControlData(const std::string& formName,
                                                      const std::string& elementName) const;
    // The form's records; null for a form without any.
    const ControlMap* getFormControls(const std::string& formName) const;
    const std::vector<UISourceControlType>& getControlTypes() const { return _controlTypes; }
    // A shared empty string, 0 or 0.0 when the index is not in the pool.
    const std::string& getControlStringDataByFindIndex(int index) const;
    int32_t getControlIntDataByFindIndex(int index) const;
    uint32_t getControlUIntDataByFindIndex(int index) const;
    float getControlFloatDataByFindIndex(int index) const;

    // --- sizes, for tools and tests ----------------------------------------
    int32_t getFormCount() const { return _formCount; }  // forms of the last layout file read
    const std::vector<std::string>& getAniFileNames() const { return _aniFileNames; }
    const std::vector<std::string>& getSecondStrings() const { return _secondStrings; }
    size_t getStringPoolSize() const { return _stringPool.size(); }
    size_t getIntPoolSize() const { return _intPool.size(); }
    size_t getUIntPoolSize() const { return _uintPool.size(); }
    size_t getFloatPoolSize() const { return _floatPool.size(); }

    // Empties every table (tests; the game never clears them).
    void clearUIData();

private:
    std::vector<std::string> _aniFileNames;
    std::vector<std::string> _secondStrings;  // kept; nothing in the game consults it
    int32_t _formCount = 0;
    std::vector<std::vector<int16_t>> _blockValues;  // per form, 25 values per element in element order
    // An element's look-up; a form's are sorted by name, one per name.
    struct NamedIndex {
        std::string name;
        UIDataIndex index;
    };
    std::map<std::string, std::vector<NamedIndex>> _indexes;  // by form name
    std::map<std::string, BlockTreeData*> _formTrees;
    // Owns every node, one block per file read; a block is never resized
    // once its nodes are linked, and moving a block keeps its nodes in place.
    std::vector<std::vector<BlockTreeData>> _nodes;

    std::vector<UISourceControlType> _controlTypes;
    std::map<std::string, ControlMap> _controls;
    // Indexes count from 0 in order of first appearance, across files.
    ValuePool<std::string, std::string_view> _stringPool;
    ValuePool<int32_t> _intPool;  // kinds 2, 3 and 6
    ValuePool<uint32_t> _uintPool;
    ValuePool<float> _floatPool;
};

}  // namespace kx
