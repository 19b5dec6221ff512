#include "qorCore/action/CorvanActionDataManager.h"

#include <functional>
#include <string_view>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/ValuePool.h"

namespace kx {

// "gameaction.bin", all integers big-endian:
//   int16 T; T types: name string, int16 E, E kinds int16
//   int16 N; N game actions:
//     int8 f; f == 1: x y int32, sx sy int32 (hundredths), rx ry rz int16, colour uint32 ARGB
//     int16 a; a == 1: the root record
//   record: int16 type; type < 0 ends it; int16 P, the parameter values (by the
//     type's kinds, as far as it declares any); int16 C, C child records
namespace {

constexpr const char* kTag = "action";

struct Vec2Hash {
    size_t operator()(const engine::Vec2& v) const {
        const PoolHash<float> hash;
        return hash(v.x) * 0x100000001B3ull + hash(v.y);
    }
};
struct Vec3Hash {
    size_t operator()(const engine::Vec3& v) const {
        const PoolHash<float> hash;
        return (hash(v.x) * 0x100000001B3ull + hash(v.y)) * 0x100000001B3ull + hash(v.z);
    }
};

// Parameters past a type's declared kinds read nothing but still take a slot
// each; a damaged file could claim tens of thousands per record at no cost in
// bytes, so the load as a whole gets this many.
constexpr int64_t kUnreadParameterBudget = 1 << 16;

}  // namespace

struct CorvanActionDataManager::Library {
    std::vector<SourceActionType> types;
    std::vector<ControlActionData> actions;
    // A value's find index is the index it was given when first seen, else
    // its pool's next index.
    ValuePool<int> ints;
    ValuePool<std::string, std::string_view> strings;
    ValuePool<float> floats;
    ValuePool<engine::Vec2, engine::Vec2, Vec2Hash> vec2s;
    ValuePool<engine::Vec3, engine::Vec3, Vec3Hash> vec3s;
    int64_t unreadBudget = kUnreadParameterBudget;
    const char* what = "action types";
};

CorvanActionDataManager::~CorvanActionDataManager() { releasePrototypes(); }

bool CorvanActionDataManager::initWithFile(std::string path) {
    InputStream stream(path);
    return initWithStream(stream, path);
}

bool CorvanActionDataManager::initWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    Library lib;
    bool ok = true;

    const int16_t typeCount = s.ReadJInt16();
    // A type is at least a name length and a parameter count.
    ok = !s.failed() && s.canHold(typeCount, 4);
    for (int t = 0; ok && t < typeCount; ++t) {
        SourceActionType type;
        type.name = s.ReadStringUTF8();
        const int16_t kindCount = s.ReadJInt16();
        ok = !s.failed() && s.canHold(kindCount, 2);
        for (int k = 0; ok && k < kindCount; ++k)
            type.kinds.push_back(static_cast<SourceActionType::BaseElementType>(s.ReadJInt16()));
        lib.types.push_back(std::move(type));
        ok = ok && !s.failed();
    }

    if (ok) {
        lib.what = "game actions";
        const int16_t actionCount = s.ReadJInt16();
        // An entry is at least its flag byte and its tree marker.
        ok = !s.failed() && s.canHold(actionCount, 3);
        for (int n = 0; ok && n < actionCount; ++n) {
            ControlActionData action;
            if (s.ReadInt8() == 1) {
                action.hasInitData = true;
                const int32_t x = s.ReadJInt32(), y = s.ReadJInt32();
                action.position = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
                const int32_t sx = s.ReadJInt32(), sy = s.ReadJInt32();
                action.scale = engine::Vec2(static_cast<float>(sx) / 100.0f, static_cast<float>(sy) / 100.0f);
                const int16_t rx = s.ReadJInt16(), ry = s.ReadJInt16(), rz = s.ReadJInt16();
                action.rotation = engine::Vec3(rx, ry, rz);
                const uint32_t argb = s.ReadJUInt32();
                action.color =
                    engine::Color4B(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                    static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
            }
            if (s.ReadJInt16() == 1) {
                ok = readRecord(s, lib, action.root, 0);
                action.root.present = true;
            }
            lib.actions.push_back(std::move(action));
            ok = ok && !s.failed();
        }
    }

    if (!ok || s.failed()) {
        // Records point into pools and game actions into each other by id, so
        // half a library would run the wrong actions; a damaged file loads nothing.
        logBadFile(name, s, lib.what, "action library left unchanged");
        return false;
    }
    releasePrototypes();
    _sourceTypes = std::move(lib.types);
    _gameActions = std::move(lib.actions);
    _intPool = lib.ints.takeValues();
    _stringPool = lib.strings.takeValues();
    _floatPool = lib.floats.takeValues();
    _vec2Pool = lib.vec2s.takeValues();
    _vec3Pool = lib.vec3s.takeValues();
    _stringIndex.clear();
    for (size_t i = 0; i < _stringPool.size(); ++i) _stringIndex.emplace(_stringPool[i], static_cast<int>(i));
    return true;
}

bool CorvanActionDataManager::readRecord(InputStream& s, Library& lib, ActionData& out, int depth) const {
    if (depth >= kMaxRecordDepth) {
        lib.what = "action records nested too deep";
        s.setFailed();
        return false;
    }
    out.type = s.ReadJInt16();
    if (out.type < 0) return !s.failed();

    const int16_t paramCount = s.ReadJInt16();
    if (paramCount >= 1) {
        // A type id past the table declares no kinds: nothing is read for any
        // of its parameters, the same rule as for parameters past the kinds.
        static const std::vector<SourceActionType::BaseElementType> none;
        const auto& kinds = out.type < static_cast<int>(lib.types.size())
                                ? lib.types[static_cast<size_t>(out.type)].kinds
                                : none;
        const int64_t unread = paramCount - static_cast<int64_t>(kinds.size());
        if (unread > 0 && (lib.unreadBudget -= unread) < 0) {
            lib.what = "action record parameters";
            s.setFailed();
            return false;
        }
        out.params.assign(static_cast<size_t>(paramCount), 0);
        for (int i = 0; i < paramCount && i < static_cast<int>(kinds.size()); ++i)
            readValue(s, lib, kinds[static_cast<size_t>(i)], out.params[static_cast<size_t>(i)]);
    }

    const int16_t childCount = s.ReadJInt16();
    if (s.failed()) return false;
    if (childCount >= 1) {
        // A child record is at least its type.
        if (!s.canHold(childCount, 2)) {
            lib.what = "action record children";
            s.setFailed();
            return false;
        }
        out.children.resize(static_cast<size_t>(childCount));
        for (ActionData& child : out.children)
            if (!readRecord(s, lib, child, depth + 1)) return false;
    }
    return !s.failed();
}

void CorvanActionDataManager::readValue(InputStream& s, Library& lib, int kind, int32_t& findIndex) const {
    switch (kind) {
        case SourceActionType::ElementInt32:
            findIndex = lib.ints.intern(s.ReadJInt32());
            break;
        case SourceActionType::ElementInt16:
            findIndex = lib.ints.intern(s.ReadJInt16());
            break;
        case SourceActionType::ElementHundredths:
            findIndex = lib.floats.intern(static_cast<float>(s.ReadJInt32()) / 100.0f);
            break;
        case SourceActionType::ElementVec2: {
            const int32_t x = s.ReadJInt32(), y = s.ReadJInt32();
            findIndex = lib.vec2s.intern(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
            break;
        }
        case SourceActionType::ElementVec2Hundredths: {
            const int32_t x = s.ReadJInt32(), y = s.ReadJInt32();
            findIndex = lib.vec2s.intern(
                engine::Vec2(static_cast<float>(x) / 100.0f, static_cast<float>(y) / 100.0f));
            break;
        }
        case SourceActionType::ElementVec3: {
            const int32_t x = s.ReadJInt32(), y = s.ReadJInt32(), z = s.ReadJInt32();
            findIndex = lib.vec3s.intern(
                engine::Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
            break;
        }
        case SourceActionType::ElementString:
            findIndex = lib.strings.intern(s.ReadStringView());
            break;
        default:  // an unknown kind carries no bytes
            break;
    }
    // A value cut off by the end of the data is not pooled as if it were real.
    if (s.failed()) findIndex = 0;
}

void CorvanActionDataManager::registActionCreaterFunc(int type, ActionCreaterFunc creater) {
    _creaters[type] = std::move(creater);
}

// --- pools --------------------------------------------------------------------

namespace {
// The pooled value of a find index; null outside the pool.
template <typename T>
const T* pooled(const std::vector<T>& pool, int index) {
    return index >= 0 && static_cast<size_t>(index) < pool.size() ? &pool[static_cast<size_t>(index)]
                                                                  : nullptr;
}
}  // namespace

int CorvanActionDataManager::getIntDataByFindIndex(int index) const {
    const int* value = pooled(_intPool, index);
    return value ? *value : 0;
}

float CorvanActionDataManager::getFloatDataByFindIndex(int index) const {
    const float* value = pooled(_floatPool, index);
    return value ? *value : 0.0f;
}

const engine::Vec2& CorvanActionDataManager::getVec2DataByFindIndex(int index) const {
    const engine::Vec2* value = pooled(_vec2Pool, index);
    return value ? *value : engine::Vec2::ZERO;
}

const engine::Vec3& CorvanActionDataManager::getVec3DataByFindIndex(int index) const {
    static const engine::Vec3 zero;
    const engine::Vec3* value = pooled(_vec3Pool, index);
    return value ? *value : zero;
}

const std::string& CorvanActionDataManager::getStringDataByFindIndex(int index) const {
    static const std::string empty;
    const std::string* value = pooled(_stringPool, index);
    return value ? *value : empty;
}

const ControlActionData* CorvanActionDataManager::getControlActionData(int id) const {
    return id >= 0 && id < getGameActionCount() ? &_gameActions[static_cast<size_t>(id)] : nullptr;
}

// --- building and running -----------------------------------------------------

bool CorvanActionDataManager::setInitDataTo(engine::Node* node, int id) {
    const ControlActionData* action = getControlActionData(id);
    if (!node || !action || !action->hasInitData) return false;
    node->setPosition(node->getPosition() + action->position);
    node->setColor(engine::Color3B(action->color.r, action->color.g, action->color.b));
    node->setOpacity(action->color.a);
    node->setScale(action->scale.x, action->scale.y);
    node->setRotation3D(action->rotation);
    return true;
}

engine::FiniteTimeAction* CorvanActionDataManager::createGameActionBy(const ActionData& record) {
    // Trees from the file are bounded when read; one made in code is checked
    // here, as a whole, so that a too deep tree builds nothing rather than a
    // silently cut action.
    if (!depthWithin(record, kMaxRecordDepth)) {
        ENGINE_LOGE(kTag, "action record tree deeper than %d levels: not built", kMaxRecordDepth);
        return nullptr;
    }
    return build(record);
}

bool CorvanActionDataManager::depthWithin(const ActionData& record, int levels) {
    if (levels <= 0) return false;
    for (const ActionData& child : record.children)
        if (!depthWithin(child, levels - 1)) return false;
    return true;
}

engine::FiniteTimeAction* CorvanActionDataManager::build(const ActionData& record) {
    std::vector<engine::FiniteTimeAction*> children;
    children.reserve(record.children.size());
    for (const ActionData& child : record.children) {
        if (engine::FiniteTimeAction* built = build(child)) {
            built->retain();  // held while the parent is built
            children.push_back(built);
        }
    }
    engine::FiniteTimeAction* result = nullptr;
    auto it = _creaters.find(record.type);
    if (it != _creaters.end() && it->second) result = it->second(record, children);
    for (engine::FiniteTimeAction* child : children) child->release();
    return result;
}

engine::FiniteTimeAction* CorvanActionDataManager::getGameActionBy(int id) {
    auto cached = _prototypes.find(id);
    if (cached != _prototypes.end()) return cached->second->clone();
    const ControlActionData* action = getControlActionData(id);
    if (!action) return nullptr;
    engine::FiniteTimeAction* prototype = createGameActionBy(action->root);
    if (!prototype) return nullptr;
    prototype->retain();
    _prototypes.emplace(id, prototype);
    return prototype->clone();
}

engine::FiniteTimeAction* CorvanActionDataManager::getGameActionBy(GameActionID id) {
    if (id == InvalidGameActionID) {
        ENGINE_LOGW(kTag, "InvalidValue Used");
        return nullptr;
    }
    return getGameActionBy(static_cast<int>(id));
}

engine::Action* CorvanActionDataManager::runActionByNode(engine::Node* node, int id, int tag) {
    return runActionByNodeBy(node, id, ActionWrapFunc(), tag);
}

engine::Action* CorvanActionDataManager::runActionByNodeBy(engine::Node* node, int id,
                                                           const ActionWrapFunc& wrap, int tag) {
    if (!node || !getControlActionData(id)) return nullptr;
    setInitDataTo(node, id);
    engine::FiniteTimeAction* action = getGameActionBy(id);
    if (wrap) action = wrap(action);
    if (!action) return nullptr;
    if (tag >= 0) action->setTag(tag);
    return node->runAction(action);
}

void CorvanActionDataManager::releasePrototypes() {
    for (auto& entry : _prototypes) entry.second->release();
    _prototypes.clear();
}

void CorvanActionDataManager::clear() {
    releasePrototypes();
    _creaters.clear();
    _sourceTypes.clear();
    _gameActions.clear();
    _intPool.clear();
    _stringPool.clear();
    _floatPool.clear();
    _vec2Pool.clear();
    _vec3Pool.clear();
    _stringIndex.clear();
}

}  // namespace kx
