#include "engine/skeleton/SkeletonJson.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"

namespace engine::skeleton {

namespace {

constexpr const char* kTag = "skeleton";
using Value = rapidjson::Value;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbb" or "rrggbbaa".
bool parseColor(const std::string& s, Color4F* out) {
    if (s.size() != 6 && s.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = (hi * 16 + lo) / 255.0f;
    }
    *out = Color4F(c[0], c[1], c[2], c[3]);
    return true;
}

// One read: the error (the first wins), what was skipped, and the typed
// getters that record a wrong type as an error.
class Reader {
public:
    Reader(float scale, AttachmentLoader* loader) : _scale(scale), _loader(loader) {}

    bool fail(const std::string& message) {
        if (_error.empty()) _error = message;
        return false;
    }
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }
    void skip(const std::string& what, int count = 1) { _skipped[what] += count; }
    void logSummary(const std::string& what) const {
        if (!_skipped.empty()) {
            std::string s;
            for (const auto& e : _skipped) {
                if (!s.empty()) s += ", ";
                s += std::to_string(e.second) + " x " + e.first;
            }
            ENGINE_LOGW(kTag, "skeleton file \"%s\": skipped %s (not supported)", what.c_str(), s.c_str());
        }
        if (!_missingRegions.empty()) {
            std::string s;
            for (const auto& r : _missingRegions) s += (s.empty() ? "" : ", ") + quoted(r);
            ENGINE_LOGW(kTag, "skeleton file \"%s\": no atlas region for %s; those attachments draw nothing",
                        what.c_str(), s.c_str());
        }
    }

    // --- typed members ---------------------------------------------------
    static const Value* member(const Value& obj, const char* key) {
        if (!obj.IsObject()) return nullptr;
        auto it = obj.FindMember(key);
        return it == obj.MemberEnd() ? nullptr : &it->value;
    }
    float number(const Value& obj, const char* key, float def, const std::string& where) {
        const Value* v = member(obj, key);
        if (!v || v->IsNull()) return def;
        if (!v->IsNumber()) {
            fail(where + ": " + quoted(key) + " is not a number");
            return def;
        }
        const double d = v->GetDouble();
        if (!std::isfinite(d) || std::fabs(d) > 1e9) {
            fail(where + ": " + quoted(key) + " is out of range");
            return def;
        }
        return static_cast<float>(d);
    }
    int integer(const Value& obj, const char* key, int def, const std::string& where) {
        const Value* v = member(obj, key);
        if (!v || v->IsNull()) return def;
        if (!v->IsNumber() || std::fabs(v->GetDouble()) > 2e9) {
            fail(where + ": " + quoted(key) + " is not an integer");
            return def;
        }
        return static_cast<int>(v->GetDouble());
    }
    std::string string(const Value& obj, const char* key, const std::string& def, const std::string& where) {
        const Value* v = member(obj, key);
        if (!v || v->IsNull()) return def;
        if (!v->IsString()) {
            fail(where + ": " + quoted(key) + " is not a string");
            return def;
        }
        return std::string(v->GetString(), v->GetStringLength());
    }
    Color4F color(const Value& obj, const char* key, const Color4F& def, const std::string& where) {
        std::string s = string(obj, key, "", where);
        if (s.empty()) return def;
        Color4F c;
        if (!parseColor(s, &c)) {
            fail(where + ": " + quoted(key) + " is not a colour (rrggbbaa)");
            return def;
        }
        return c;
    }
    // A member that must be an object (or absent: null).
    const Value* object(const Value& obj, const char* key, const std::string& where) {
        const Value* v = member(obj, key);
        if (!v) return nullptr;
        if (!v->IsObject()) {
            fail(where + ": " + quoted(key) + " is not an object");
            return nullptr;
        }
        return v;
    }
    const Value* array(const Value& obj, const char* key, const std::string& where) {
        const Value* v = member(obj, key);
        if (!v) return nullptr;
        if (!v->IsArray()) {
            fail(where + ": " + quoted(key) + " is not an array");
            return nullptr;
        }
        return v;
    }

    // --- the skeleton ----------------------------------------------------
    bool readHeader(const Value& root, SkeletonData& data);
    bool readBones(const Value& root, SkeletonData& data);
    bool readSlots(const Value& root, SkeletonData& data);
    void readConstraintNames(const Value& root);
    bool readSkins(const Value& root, SkeletonData& data);
    bool readSkin(const std::string& name, const Value* attachments, SkeletonData& data);
    bool readAttachment(Skin& skin, int slotIndex, const std::string& name, const Value& v,
                        SkeletonData& data);
    bool readVertices(VertexAttachment& a, const Value& v, const std::string& where);
    bool readEvents(const Value& root, SkeletonData& data);
    std::unique_ptr<Animation> readAnimation(const std::string& name, const Value& v,
                                             const SkeletonData& data);

private:
    // Keys of a timeline: an array of objects.
    const Value* keys(const Value& v, const std::string& where) {
        if (!v.IsArray()) {
            fail(where + ": the keys are not an array");
            return nullptr;
        }
        for (const Value& k : v.GetArray())
            if (!k.IsObject()) {
                fail(where + ": a key is not an object");
                return nullptr;
            }
        return &v;
    }
    void readCurve(CurveTimeline& t, size_t key, const Value& k, const std::string& where);
    bool readBoneTimelines(Animation& anim, const Value& bones, const SkeletonData& data, float* duration);
    bool readSlotTimelines(Animation& anim, const Value& slots, const SkeletonData& data, float* duration);
    bool readKeyOnly(Animation& anim, TimelineKind kind, int target, const Value& v, const std::string& where,
                     float* duration);
    bool readDrawOrder(Animation& anim, const Value& v, const SkeletonData& data, float* duration);
    bool readEventKeys(Animation& anim, const Value& v, const SkeletonData& data, float* duration);
    int constraintIndex(const std::vector<std::string>& names, const std::string& name) const {
        auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }

    float _scale;
    AttachmentLoader* _loader;
    std::string _error;
    std::map<std::string, int> _skipped;
    std::vector<std::string> _missingRegions;
    std::vector<std::string> _ikNames, _transformNames, _pathNames;
};

bool Reader::readHeader(const Value& root, SkeletonData& data) {
    const Value* h = object(root, "skeleton", "the skeleton header");
    if (!h) return ok();
    const std::string where = "the skeleton header";
    data.hash = string(*h, "hash", "", where);
    data.x = number(*h, "x", 0, where) * _scale;
    data.y = number(*h, "y", 0, where) * _scale;
    data.width = number(*h, "width", 0, where) * _scale;
    data.height = number(*h, "height", 0, where) * _scale;
    data.fps = number(*h, "fps", 30, where);
    data.imagesPath = string(*h, "images", "", where);
    data.audioPath = string(*h, "audio", "", where);
    return ok();
}

bool Reader::readBones(const Value& root, SkeletonData& data) {
    const Value* bones = array(root, "bones", "the skeleton");
    if (!bones) return ok();
    for (const Value& b : bones->GetArray()) {
        if (!b.IsObject()) return fail("a bone is not an object");
        auto bone = std::make_unique<BoneData>();
        bone->name = string(b, "name", "", "a bone");
        if (!ok()) return false;
        if (bone->name.empty()) return fail("a bone has no name");
        const std::string where = "bone " + quoted(bone->name);
        if (data.findBone(bone->name)) return fail(where + " is defined twice");
        std::string parent = string(b, "parent", "", where);
        if (!parent.empty()) {
            bone->parent = data.findBone(parent);
            if (!bone->parent)
                return fail(where + ": parent " + quoted(parent) + " is not defined before it");
        }
        bone->index = static_cast<int>(data.getBones().size());
        bone->length = number(b, "length", 0, where) * _scale;
        bone->x = number(b, "x", 0, where) * _scale;
        bone->y = number(b, "y", 0, where) * _scale;
        bone->rotation = number(b, "rotation", 0, where);
        bone->scaleX = number(b, "scaleX", 1, where);
        bone->scaleY = number(b, "scaleY", 1, where);
        bone->shearX = number(b, "shearX", 0, where);
        bone->shearY = number(b, "shearY", 0, where);
        std::string mode = string(b, "transform", "normal", where);
        if (mode != "normal") skip("bone transform mode " + quoted(mode) + " (read as normal)");
        if (const Value* s = member(b, "skin"); s && s->IsBool() && s->GetBool()) skip("skin-required bones");
        if (!ok()) return false;
        data.getBones().push_back(std::move(bone));
    }
    return true;
}

bool Reader::readSlots(const Value& root, SkeletonData& data) {
    const Value* slots = array(root, "slots", "the skeleton");
    if (!slots) return ok();
    for (const Value& s : slots->GetArray()) {
        if (!s.IsObject()) return fail("a slot is not an object");
        auto slot = std::make_unique<SlotData>();
        slot->name = string(s, "name", "", "a slot");
        if (!ok()) return false;
        if (slot->name.empty()) return fail("a slot has no name");
        const std::string where = "slot " + quoted(slot->name);
        if (data.findSlot(slot->name)) return fail(where + " is defined twice");
        std::string bone = string(s, "bone", "", where);
        slot->bone = data.findBone(bone);
        if (!slot->bone) return fail(where + ": unknown bone " + quoted(bone));
        slot->index = static_cast<int>(data.getSlots().size());
        slot->color = color(s, "color", Color4F(1, 1, 1, 1), where);
        if (member(s, "dark")) skip("dark slot colours");
        slot->attachmentName = string(s, "attachment", "", where);
        std::string blend = string(s, "blend", "normal", where);
        if (blend == "normal") {
            slot->blendMode = BlendMode::NORMAL;
        } else if (blend == "additive") {
            slot->blendMode = BlendMode::ADDITIVE;
        } else if (blend == "multiply") {
            slot->blendMode = BlendMode::MULTIPLY;
        } else if (blend == "screen") {
            slot->blendMode = BlendMode::SCREEN;
        } else {
            skip("blend mode " + quoted(blend) + " (drawn as normal)");
        }
        if (!ok()) return false;
        data.getSlots().push_back(std::move(slot));
    }
    return true;
}

void Reader::readConstraintNames(const Value& root) {
    const std::pair<const char*, std::vector<std::string>*> kinds[] = {
        {"ik", &_ikNames}, {"transform", &_transformNames}, {"path", &_pathNames}};
    for (const auto& kind : kinds) {
        const Value* list = member(root, kind.first);
        if (!list || !list->IsArray()) continue;
        for (const Value& c : list->GetArray()) {
            const Value* name = member(c, "name");
            kind.second->push_back(name && name->IsString() ? name->GetString() : "");
        }
        if (!list->Empty()) skip(std::string(kind.first) + " constraints", static_cast<int>(list->Size()));
    }
}

bool Reader::readSkins(const Value& root, SkeletonData& data) {
    const Value* skins = member(root, "skins");
    if (!skins) return true;
    if (skins->IsArray()) {
        for (const Value& s : skins->GetArray()) {
            if (!s.IsObject()) return fail("a skin is not an object");
            std::string name = string(s, "name", "", "a skin");
            if (!ok()) return false;
            if (name.empty()) return fail("a skin has no name");
            for (const char* part : {"bones", "ik", "transform", "path"})
                if (member(s, part)) skip(std::string("skin ") + part);
            const Value* attachments = object(s, "attachments", "skin " + quoted(name));
            if (!ok() || !readSkin(name, attachments, data)) return false;
        }
        return true;
    }
    // The older layout: skin name -> slots.
    if (!skins->IsObject()) return fail("\"skins\" is neither an array nor an object");
    for (auto it = skins->MemberBegin(); it != skins->MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        if (!it->value.IsObject()) return fail("skin " + quoted(name) + " is not an object");
        if (!readSkin(name, &it->value, data)) return false;
    }
    return true;
}

bool Reader::readSkin(const std::string& name, const Value* attachments, SkeletonData& data) {
    if (data.findSkin(name)) return fail("skin " + quoted(name) + " is defined twice");
    auto skin = std::make_unique<Skin>(name);
    if (attachments) {
        for (auto s = attachments->MemberBegin(); s != attachments->MemberEnd(); ++s) {
            std::string slotName(s->name.GetString(), s->name.GetStringLength());
            const std::string where = "skin " + quoted(name) + ", slot " + quoted(slotName);
            int slotIndex = data.findSlotIndex(slotName);
            if (slotIndex < 0) return fail(where + ": no such slot");
            if (!s->value.IsObject()) return fail(where + " is not an object");
            for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a) {
                std::string attachmentName(a->name.GetString(), a->name.GetStringLength());
                if (!a->value.IsObject())
                    return fail(where + ", attachment " + quoted(attachmentName) + " is not an object");
                if (!readAttachment(*skin, slotIndex, attachmentName, a->value, data)) return false;
            }
        }
    }
    Skin* stored = skin.get();
    data.getSkins().push_back(std::move(skin));
    if (name == "default") data.setDefaultSkin(stored);
    return true;
}

bool Reader::readVertices(VertexAttachment& a, const Value& v, const std::string& where) {
    const int count = integer(v, "vertexCount", 0, where);
    const Value* vertices = array(v, "vertices", where);
    if (!ok()) return false;
    if (count < 0 || count > 65535) return fail(where + ": bad vertex count");
    if (!vertices && count > 0) return fail(where + ": no vertices");
    const size_t n = vertices ? vertices->Size() : 0;
    if (n != static_cast<size_t>(count) * 2) return false;  // weighted: the caller skips it
    if (!vertices) return true;
    for (const Value& x : vertices->GetArray()) {
        if (!x.IsNumber()) return fail(where + ": a vertex is not a number");
        a.getVertices().push_back(static_cast<float>(x.GetDouble()) * _scale);
    }
    return true;
}

bool Reader::readAttachment(Skin& skin, int slotIndex, const std::string& name, const Value& v,
                            SkeletonData& data) {
    const std::string where = "attachment " + quoted(name);
    const std::string type = string(v, "type", "region", where);
    if (!ok()) return false;
    if (type == "region") {
        auto a = std::make_unique<RegionAttachment>(name);
        a->path = string(v, "path", string(v, "name", name, where), where);
        a->x = number(v, "x", 0, where) * _scale;
        a->y = number(v, "y", 0, where) * _scale;
        a->rotation = number(v, "rotation", 0, where);
        a->scaleX = number(v, "scaleX", 1, where);
        a->scaleY = number(v, "scaleY", 1, where);
        a->width = number(v, "width", -1, where);
        a->height = number(v, "height", -1, where);
        a->color = color(v, "color", Color4F(1, 1, 1, 1), where);
        if (!ok()) return false;
        const bool sized = a->width >= 0 && a->height >= 0;
        if (sized) {
            a->width *= _scale;
            a->height *= _scale;
        }
        if (_loader && !_loader->loadRegion(*a, a->path)) _missingRegions.push_back(a->path);
        if (!sized) {
            // Without a size the untrimmed picture's pixels are the size.
            a->width = a->hasRegion() ? a->getRegion().originalWidth * _scale : 0;
            a->height = a->hasRegion() ? a->getRegion().originalHeight * _scale : 0;
        }
        a->updateOffset();
        skin.setAttachment(slotIndex, std::move(a));
        return true;
    }
    if (type == "boundingbox" || type == "clipping") {
        std::unique_ptr<VertexAttachment> a;
        if (type == "boundingbox") {
            a = std::make_unique<BoundingBoxAttachment>(name);
        } else {
            auto clip = std::make_unique<ClippingAttachment>(name);
            std::string end = string(v, "end", "", where);
            if (!end.empty()) {
                clip->endSlot = data.findSlot(end);
                if (!clip->endSlot) return fail(where + ": unknown end slot " + quoted(end));
            }
            a = std::move(clip);
        }
        a->color = color(v, "color", Color4F(1, 1, 1, 1), where);
        if (!readVertices(*a, v, where)) {
            if (!ok()) return false;
            skip(type + " attachments with weighted vertices");
            return true;
        }
        skin.setAttachment(slotIndex, std::move(a));
        return true;
    }
    if (type == "mesh" || type == "linkedmesh" || type == "path" || type == "point") {
        skip(type + " attachments");
        return true;
    }
    skip("attachment type " + quoted(type));
    return true;
}

bool Reader::readEvents(const Value& root, SkeletonData& data) {
    const Value* events = object(root, "events", "the skeleton");
    if (!events) return ok();
    for (auto it = events->MemberBegin(); it != events->MemberEnd(); ++it) {
        auto e = std::make_unique<EventData>();
        e->name.assign(it->name.GetString(), it->name.GetStringLength());
        const std::string where = "event " + quoted(e->name);
        if (!it->value.IsObject()) return fail(where + " is not an object");
        if (data.findEvent(e->name)) return fail(where + " is defined twice");
        e->intValue = integer(it->value, "int", 0, where);
        e->floatValue = number(it->value, "float", 0, where);
        e->stringValue = string(it->value, "string", "", where);
        e->audioPath = string(it->value, "audio", "", where);
        e->volume = number(it->value, "volume", 1, where);
        e->balance = number(it->value, "balance", 0, where);
        if (!ok()) return false;
        data.getEvents().push_back(std::move(e));
    }
    return true;
}

// --- animations -------------------------------------------------------------

void Reader::readCurve(CurveTimeline& t, size_t key, const Value& k, const std::string& where) {
    const Value* c = member(k, "curve");
    if (!c) return;
    if (c->IsString()) {
        std::string s = c->GetString();
        if (s == "stepped") {
            t.setStepped(key);
        } else if (s != "linear") {
            skip("curve " + quoted(s) + " (read as linear)");
        }
    } else if (c->IsArray()) {
        if (c->Size() != 4) {
            skip("curves with one Bezier per value (read as linear)");
            return;
        }
        float v[4];
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            if (!(*c)[i].IsNumber()) {
                fail(where + ": a curve value is not a number");
                return;
            }
            v[i] = static_cast<float>((*c)[i].GetDouble());
        }
        t.setBezier(key, v[0], v[1], v[2], v[3]);
    } else if (c->IsNumber()) {
        // The later layout spreads the four control values over the key.
        t.setBezier(key, static_cast<float>(c->GetDouble()), number(k, "c2", 0, where),
                    number(k, "c3", 1, where), number(k, "c4", 1, where));
    } else {
        fail(where + ": bad curve");
    }
}

bool Reader::readKeyOnly(Animation& anim, TimelineKind kind, int target, const Value& v,
                         const std::string& where, float* duration) {
    if (!keys(v, where)) return false;
    auto t = std::make_unique<KeyOnlyTimeline>(kind, target);
    for (const Value& k : v.GetArray()) t->addKey(number(k, "time", 0, where));
    if (!ok()) return false;
    *duration = std::max(*duration, t->getLastKeyTime());
    if (t->getKeyCount() > 0) anim.addTimeline(std::move(t));
    skip(std::string(timelineKindName(kind)) + " timelines (kept, not applied)");
    return true;
}

bool Reader::readBoneTimelines(Animation& anim, const Value& bones, const SkeletonData& data,
                               float* duration) {
    for (auto b = bones.MemberBegin(); b != bones.MemberEnd(); ++b) {
        std::string boneName(b->name.GetString(), b->name.GetStringLength());
        const int bone = data.findBoneIndex(boneName);
        std::string where = "bone " + quoted(boneName);
        if (bone < 0) return fail(where + ": no such bone");
        if (!b->value.IsObject()) return fail(where + " is not an object");
        for (auto t = b->value.MemberBegin(); t != b->value.MemberEnd(); ++t) {
            const std::string kind(t->name.GetString(), t->name.GetStringLength());
            const std::string at = where + ", " + kind;
            if (kind == "rotate") {
                if (!keys(t->value, at)) return false;
                auto tl = std::make_unique<RotateTimeline>(bone);
                for (const Value& k : t->value.GetArray()) {
                    const float angle =
                        member(k, "angle") ? number(k, "angle", 0, at) : number(k, "value", 0, at);
                    readCurve(*tl, tl->addKey(number(k, "time", 0, at), angle), k, at);
                }
                if (!ok()) return false;
                *duration = std::max(*duration, tl->getLastKeyTime());
                if (tl->getKeyCount() > 0) anim.addTimeline(std::move(tl));
            } else if (kind == "translate" || kind == "scale") {
                if (!keys(t->value, at)) return false;
                const bool translate = kind == "translate";
                std::unique_ptr<BoneXYTimeline> tl;
                if (translate) {
                    tl = std::make_unique<TranslateTimeline>(bone);
                } else {
                    tl = std::make_unique<ScaleTimeline>(bone);
                }
                const float def = translate ? 0.0f : 1.0f, scale = translate ? _scale : 1.0f;
                for (const Value& k : t->value.GetArray()) {
                    size_t i = tl->addKey(number(k, "time", 0, at), number(k, "x", def, at) * scale,
                                          number(k, "y", def, at) * scale);
                    readCurve(*tl, i, k, at);
                }
                if (!ok()) return false;
                *duration = std::max(*duration, tl->getLastKeyTime());
                if (tl->getKeyCount() > 0) anim.addTimeline(std::move(tl));
            } else if (kind == "shear") {
                if (!readKeyOnly(anim, TimelineKind::SHEAR, bone, t->value, at, duration)) return false;
            } else {
                skip("bone timeline " + quoted(kind));
            }
        }
    }
    return true;
}

bool Reader::readSlotTimelines(Animation& anim, const Value& slots, const SkeletonData& data,
                               float* duration) {
    for (auto s = slots.MemberBegin(); s != slots.MemberEnd(); ++s) {
        std::string slotName(s->name.GetString(), s->name.GetStringLength());
        const int slot = data.findSlotIndex(slotName);
        std::string where = "slot " + quoted(slotName);
        if (slot < 0) return fail(where + ": no such slot");
        if (!s->value.IsObject()) return fail(where + " is not an object");
        for (auto t = s->value.MemberBegin(); t != s->value.MemberEnd(); ++t) {
            const std::string kind(t->name.GetString(), t->name.GetStringLength());
            const std::string at = where + ", " + kind;
            if (kind == "attachment") {
                if (!keys(t->value, at)) return false;
                auto tl = std::make_unique<AttachmentTimeline>(slot);
                for (const Value& k : t->value.GetArray()) {
                    const Value* name = member(k, "name");
                    std::optional<std::string> value;
                    if (name && name->IsString()) {
                        value = std::string(name->GetString(), name->GetStringLength());
                    } else if (name && !name->IsNull()) {
                        return fail(at + ": \"name\" is not a string");
                    }
                    tl->addKey(number(k, "time", 0, at), std::move(value));
                }
                if (!ok()) return false;
                *duration = std::max(*duration, tl->getLastKeyTime());
                if (tl->getKeyCount() > 0) anim.addTimeline(std::move(tl));
            } else if (kind == "color" || kind == "rgba") {
                if (!keys(t->value, at)) return false;
                auto tl = std::make_unique<ColorTimeline>(slot);
                for (const Value& k : t->value.GetArray()) {
                    size_t i =
                        tl->addKey(number(k, "time", 0, at), color(k, "color", Color4F(1, 1, 1, 1), at));
                    readCurve(*tl, i, k, at);
                }
                if (!ok()) return false;
                *duration = std::max(*duration, tl->getLastKeyTime());
                if (tl->getKeyCount() > 0) anim.addTimeline(std::move(tl));
            } else if (kind == "twoColor" || kind == "rgba2" || kind == "rgb2") {
                if (!readKeyOnly(anim, TimelineKind::TWO_COLOR, slot, t->value, at, duration)) return false;
            } else {
                skip("slot timeline " + quoted(kind));
            }
        }
    }
    return true;
}

bool Reader::readDrawOrder(Animation& anim, const Value& v, const SkeletonData& data, float* duration) {
    const std::string where = "draw order";
    if (!keys(v, where)) return false;
    const int slotCount = static_cast<int>(data.getSlots().size());
    auto tl = std::make_unique<DrawOrderTimeline>();
    for (const Value& k : v.GetArray()) {
        const float time = number(k, "time", 0, where);
        const Value* offsets = array(k, "offsets", where);
        if (!ok()) return false;
        std::vector<int> order;
        if (offsets) {
            // Listed slots move by their offset from their setup place; the
            // others keep their relative order in the places left over.
            order.assign(static_cast<size_t>(slotCount), -1);
            std::vector<int> unchanged;
            int original = 0;
            for (const Value& o : offsets->GetArray()) {
                std::string slotName = string(o, "slot", "", where);
                const int offset = integer(o, "offset", 0, where);
                if (!ok()) return false;
                const int slot = data.findSlotIndex(slotName);
                if (slot < 0) return fail(where + ": no slot " + quoted(slotName));
                if (slot < original) return fail(where + ": offsets are not in slot order");
                while (original != slot) unchanged.push_back(original++);
                const int place = original + offset;
                if (place < 0 || place >= slotCount || order[static_cast<size_t>(place)] != -1)
                    return fail(where + ": offset of slot " + quoted(slotName) + " is out of place");
                order[static_cast<size_t>(place)] = original++;
            }
            while (original < slotCount) unchanged.push_back(original++);
            for (int i = slotCount - 1; i >= 0; --i)
                if (order[static_cast<size_t>(i)] == -1) {
                    order[static_cast<size_t>(i)] = unchanged.back();
                    unchanged.pop_back();
                }
        }
        tl->addKey(time, std::move(order));
    }
    *duration = std::max(*duration, tl->getLastKeyTime());
    if (tl->getKeyCount() > 0) anim.addTimeline(std::move(tl));
    return true;
}

bool Reader::readEventKeys(Animation& anim, const Value& v, const SkeletonData& data, float* duration) {
    const std::string where = "events";
    if (!keys(v, where)) return false;
    auto tl = std::make_unique<EventTimeline>();
    for (const Value& k : v.GetArray()) {
        std::string name = string(k, "name", "", where);
        if (!ok()) return false;
        const EventData* ed = data.findEvent(name);
        if (!ed) return fail(where + ": no event " + quoted(name));
        Event e;
        e.time = number(k, "time", 0, where);
        e.data = ed;
        e.name = ed->name;
        e.intValue = integer(k, "int", ed->intValue, where);
        e.floatValue = number(k, "float", ed->floatValue, where);
        e.stringValue = string(k, "string", ed->stringValue, where);
        e.audioPath = ed->audioPath;
        e.volume = ed->volume;
        e.balance = ed->balance;
        if (!e.audioPath.empty()) {
            e.volume = number(k, "volume", ed->volume, where);
            e.balance = number(k, "balance", ed->balance, where);
        }
        if (!ok()) return false;
        tl->addEvent(std::move(e));
    }
    *duration = std::max(*duration, tl->getLastKeyTime());
    if (tl->getKeyCount() > 0) anim.addTimeline(std::move(tl));
    return true;
}

std::unique_ptr<Animation> Reader::readAnimation(const std::string& name, const Value& v,
                                                 const SkeletonData& data) {
    const std::string where = "animation " + quoted(name);
    if (!v.IsObject()) {
        fail(where + " is not an object");
        return nullptr;
    }
    auto anim = std::make_unique<Animation>(name, 0.0f);
    float duration = 0;
    auto failed = [&]() -> std::unique_ptr<Animation> {
        // Name the animation in front of the detail.
        if (!_error.empty() && _error.rfind(where, 0) != 0) _error = where + ": " + _error;
        return nullptr;
    };
    for (auto part = v.MemberBegin(); part != v.MemberEnd(); ++part) {
        const std::string key(part->name.GetString(), part->name.GetStringLength());
        const Value& p = part->value;
        bool good = true;
        if (key == "bones" || key == "slots") {
            if (!p.IsObject()) {
                fail(quoted(key) + " is not an object");
                return failed();
            }
            good = key == "bones" ? readBoneTimelines(*anim, p, data, &duration)
                                  : readSlotTimelines(*anim, p, data, &duration);
        } else if (key == "ik" || key == "transform") {
            if (!p.IsObject()) {
                fail(quoted(key) + " is not an object");
                return failed();
            }
            const bool ik = key == "ik";
            for (auto c = p.MemberBegin(); c != p.MemberEnd() && good; ++c) {
                std::string cname(c->name.GetString(), c->name.GetStringLength());
                good =
                    readKeyOnly(*anim, ik ? TimelineKind::IK_CONSTRAINT : TimelineKind::TRANSFORM_CONSTRAINT,
                                constraintIndex(ik ? _ikNames : _transformNames, cname), c->value,
                                key + " " + quoted(cname), &duration);
            }
        } else if (key == "path") {
            if (!p.IsObject()) {
                fail("\"path\" is not an object");
                return failed();
            }
            for (auto c = p.MemberBegin(); c != p.MemberEnd() && good; ++c) {
                std::string cname(c->name.GetString(), c->name.GetStringLength());
                if (!c->value.IsObject()) {
                    fail("path " + quoted(cname) + " is not an object");
                    return failed();
                }
                const int target = constraintIndex(_pathNames, cname);
                for (auto t = c->value.MemberBegin(); t != c->value.MemberEnd() && good; ++t) {
                    std::string kind(t->name.GetString(), t->name.GetStringLength());
                    TimelineKind k = kind == "position"  ? TimelineKind::PATH_POSITION
                                     : kind == "spacing" ? TimelineKind::PATH_SPACING
                                                         : TimelineKind::PATH_MIX;
                    good = readKeyOnly(*anim, k, target, t->value, "path " + quoted(cname), &duration);
                }
            }
        } else if (key == "deform" || key == "attachments") {
            // skin -> slot -> attachment -> keys (or, in the later layout,
            // -> {"deform": keys, "sequence": keys}).
            if (!p.IsObject()) {
                fail(quoted(key) + " is not an object");
                return failed();
            }
            for (auto skin = p.MemberBegin(); skin != p.MemberEnd() && good; ++skin) {
                if (!skin->value.IsObject()) {
                    fail(key + ": a skin is not an object");
                    return failed();
                }
                for (auto s = skin->value.MemberBegin(); s != skin->value.MemberEnd() && good; ++s) {
                    std::string slotName(s->name.GetString(), s->name.GetStringLength());
                    const int slot = data.findSlotIndex(slotName);
                    if (slot < 0 || !s->value.IsObject()) {
                        fail(key + ": bad slot " + quoted(slotName));
                        return failed();
                    }
                    for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd() && good; ++a) {
                        const std::string at = key + " " + quoted(slotName);
                        if (key == "deform") {
                            good = readKeyOnly(*anim, TimelineKind::DEFORM, slot, a->value, at, &duration);
                        } else if (a->value.IsObject()) {
                            for (auto t = a->value.MemberBegin(); t != a->value.MemberEnd() && good; ++t) {
                                if (std::string(t->name.GetString()) == "deform") {
                                    good = readKeyOnly(*anim, TimelineKind::DEFORM, slot, t->value, at,
                                                       &duration);
                                } else {
                                    skip("attachment timeline " + quoted(t->name.GetString()));
                                }
                            }
                        }
                    }
                }
            }
        } else if (key == "drawOrder" || key == "draworder") {
            good = readDrawOrder(*anim, p, data, &duration);
        } else if (key == "events") {
            good = readEventKeys(*anim, p, data, &duration);
        } else {
            skip("animation part " + quoted(key));
        }
        if (!good || !ok()) return failed();
    }
    anim->setDuration(duration);
    return anim;
}

bool parseDocument(const std::string& json, rapidjson::Document& doc, std::string* error) {
    std::string reason;
    if (!parseJsonText(json, doc, &reason)) {
        *error = "not valid JSON: " + reason;
        return false;
    }
    if (!doc.IsObject()) {
        *error = "the top level is not an object";
        return false;
    }
    return true;
}

}  // namespace

bool SkeletonJson::readFile(const std::string& path, std::string* text) {
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        _error = "file not found";
    } else {
        *text = files->getStringFromFile(path);
        if (text->empty()) _error = "the file is empty";
    }
    if (_error.empty()) return true;
    ENGINE_LOGE(kTag, "skeleton file \"%s\": %s", path.c_str(), _error.c_str());
    return false;
}

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path) {
    _error.clear();
    std::string text;
    if (!readFile(path, &text)) return nullptr;
    return readSkeletonData(text, path);
}

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json,
                                                             const std::string& what) {
    _error.clear();
    rapidjson::Document doc;
    if (!parseDocument(json, doc, &_error)) {
        ENGINE_LOGE(kTag, "skeleton file \"%s\": %s", what.c_str(), _error.c_str());
        return nullptr;
    }
    Reader reader(_scale, _loader);
    auto data = std::make_unique<SkeletonData>();
    data->name = what;
    bool good = reader.readHeader(doc, *data) && reader.readBones(doc, *data) && reader.readSlots(doc, *data);
    if (good) reader.readConstraintNames(doc);
    good = good && reader.readSkins(doc, *data) && reader.readEvents(doc, *data);
    if (good) {
        if (const Value* animations = reader.object(doc, "animations", "the skeleton")) {
            for (auto it = animations->MemberBegin(); good && it != animations->MemberEnd(); ++it) {
                std::string name(it->name.GetString(), it->name.GetStringLength());
                std::unique_ptr<Animation> a = reader.readAnimation(name, it->value, *data);
                good = a != nullptr;
                if (a) data->addAnimation(std::move(a));
            }
        }
        good = good && reader.ok();
    }
    if (!good) {
        _error = reader.error().empty() ? "malformed" : reader.error();
        ENGINE_LOGE(kTag, "skeleton file \"%s\": %s", what.c_str(), _error.c_str());
        return nullptr;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        static const char* const kKnown[] = {"skeleton", "bones", "slots",  "ik",        "transform",
                                             "path",     "skins", "events", "animations"};
        std::string key = it->name.GetString();
        if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown))
            reader.skip("top-level part " + quoted(key));
    }
    reader.logSummary(what);
    return data;
}

std::unique_ptr<Animation> SkeletonJson::readAnimationFile(const std::string& path,
                                                           const std::string& animationName,
                                                           const SkeletonData& data) {
    _error.clear();
    std::string text;
    if (!readFile(path, &text)) return nullptr;
    return readAnimation(text, animationName, data, path);
}

std::unique_ptr<Animation> SkeletonJson::readAnimation(const std::string& json,
                                                       const std::string& animationName,
                                                       const SkeletonData& data, const std::string& what) {
    _error.clear();
    rapidjson::Document doc;
    std::unique_ptr<Animation> anim;
    if (parseDocument(json, doc, &_error)) {
        Reader reader(_scale, _loader);
        reader.readConstraintNames(doc);
        const Value* animations = reader.object(doc, "animations", "the skeleton");
        const Value* source = animations ? Reader::member(*animations, animationName.c_str()) : nullptr;
        if (!source) {
            _error = reader.ok() ? "no animation " + quoted(animationName) : reader.error();
        } else {
            anim = reader.readAnimation(animationName, *source, data);
            if (!anim) _error = reader.error();
        }
    }
    if (!anim) ENGINE_LOGE(kTag, "skeleton file \"%s\": %s", what.c_str(), _error.c_str());
    return anim;
}

}  // namespace engine::skeleton
