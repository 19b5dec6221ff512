#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "qorCore/action/ActionData.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace kx {

class InputStream;

// The content editor's library of game actions ("gameaction.bin") and the
// runner that plays them on nodes by id.
//
// A game action is a tree of action records; which engine action a record
// becomes is up to the creator registered for its type id. Nothing is built
// at load: the first request of an id builds its tree once and keeps it as a
// prototype, and every request hands out a fresh clone of it, so two nodes
// never share one running action.
//
// Parameter values are pooled per kind while the file is read (equal values
// share one entry); records hold find indexes into the pools and creators
// read them back through the getters below.
class CorvanActionDataManager {
public:
    CorvanActionDataManager() = default;
    ~CorvanActionDataManager();
    CorvanActionDataManager(const CorvanActionDataManager&) = delete;
    CorvanActionDataManager& operator=(const CorvanActionDataManager&) = delete;

    // Replaces the library with the file's. A missing or empty file logs
    // "LoadFile :<path> Failed!"; a truncated or malformed one logs one line;
    // both leave the library as it was (empty at boot) and return false.
    // A successful load drops the prototypes built from the old library.
    bool initWithFile(std::string path);
    bool initWithStream(InputStream& stream, const std::string& name);

    // Stores the creator of an action type, replacing an earlier one.
    void registActionCreaterFunc(int type, ActionCreaterFunc creater);
    bool hasActionCreaterFunc(int type) const { return _creaters.count(type) > 0; }

    // Pool reads by find index; an index not in its pool reads as 0, the zero
    // vector or the empty string.
    int getIntDataByFindIndex(int index) const;
    float getFloatDataByFindIndex(int index) const;
    const engine::Vec2& getVec2DataByFindIndex(int index) const;
    const engine::Vec3& getVec3DataByFindIndex(int index) const;
    const std::string& getStringDataByFindIndex(int index) const;
    // The pools, by find index.
    const std::vector<int>& getIntPool() const { return _intPool; }
    const std::vector<std::string>& getStringPool() const { return _stringPool; }
    const std::vector<float>& getFloatPool() const { return _floatPool; }
    const std::vector<engine::Vec2>& getVec2Pool() const { return _vec2Pool; }
    const std::vector<engine::Vec3>& getVec3Pool() const { return _vec3Pool; }

    const std::vector<SourceActionType>& getSourceActionTypes() const { return _sourceTypes; }
    int getGameActionCount() const { return static_cast<int>(_gameActions.size()); }
    // Null for an id outside the library.
    const ControlActionData* getControlActionData(int id) const;

    // Applies a game action's initial data to the node: the offset is added
    // to its position; colour, opacity, scale and 3D rotation are set. False
    // (nothing changed) for a null node, an id outside the library or a game
    // action without initial data.
    bool setInitDataTo(engine::Node* node, int id);

    // The engine action of a record tree (autoreleased), or null when the
    // root's type has no creator. Children that build nothing are left out.
    engine::FiniteTimeAction* createGameActionBy(const ActionData& record);
    // A fresh copy (autoreleased) of the game action, built on first request;
    // null for an id outside the library or one whose tree builds nothing.
    engine::FiniteTimeAction* getGameActionBy(int id);
    // The same for a typed id; -1 logs "InvalidValue Used" and gives null.
    engine::FiniteTimeAction* getGameActionBy(GameActionID id);

    // Applies the initial data and runs a copy of the game action on the node,
    // tagged when `tag` is 0 or more (-1: no tag). Nothing happens for a null
    // node or an id outside the library. Returns the running action, or null.
    engine::Action* runActionByNode(engine::Node* node, int id, int tag);
    // The same, with the copy passed through `wrap` (when set) before it runs.
    // `wrap` also receives null when the id builds nothing; whatever it returns
    // is run, and a null result runs nothing.
    engine::Action* runActionByNodeBy(engine::Node* node, int id, const ActionWrapFunc& wrap, int tag);

    // Prototypes built so far (for diagnostics and tests).
    size_t getPrototypeCount() const { return _prototypes.size(); }
    // Back to a new manager: library, pools, prototypes and creators dropped.
    void clear();

    // Record trees deeper than this are refused (a damaged file could nest
    // records until the reader's stack runs out).
    static constexpr int kMaxRecordDepth = 64;

private:
    struct Library;
    bool readRecord(InputStream& s, Library& lib, ActionData& out, int depth) const;
    void readValue(InputStream& s, Library& lib, int kind, int32_t& findIndex) const;
    static bool depthWithin(const ActionData& record, int levels);
    engine::FiniteTimeAction* build(const ActionData& record);
    void releasePrototypes();

    std::map<int, ActionCreaterFunc> _creaters;            // by action type id
    std::vector<SourceActionType> _sourceTypes;            // index = action type id
    std::vector<ControlActionData> _gameActions;           // index = game action id
    std::vector<int> _intPool;                             // kinds 1 and 2
    std::vector<std::string> _stringPool;                  // kind 7
    std::vector<float> _floatPool;                         // kind 3
    std::vector<engine::Vec2> _vec2Pool;                   // kinds 4 and 5
    std::vector<engine::Vec3> _vec3Pool;                   // kind 6
    std::map<std::string, int> _stringIndex;               // text -> find index, kept after the load
    std::map<int, engine::FiniteTimeAction*> _prototypes;  // retained, one per built id
};

}  // namespace kx
