/*
 * Pairs numeric action type ids with small build functions in a static table and hands each
 * pairing to the action data manager, which calls it back while it builds a record tree, children
 * before parents. A build function gets the record's parameters, resolved from pool indexes by
 * Params, and the child actions already built, and returns an engine action or null. Lower ids map
 * to engine action classes; most later ones wrap a lambda that acts on the UI manager, the sound
 * manager or the running node. init() has to run before records are built, and again after the
 * manager's clear(), which drops the creators.
 */
#include "qorCore/action/CorvanActionCreater.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace kx {

namespace {

constexpr const char* kTag = "action";
// Every call of the game names main-form layer 0.
constexpr UIManager::MainFormLayerIndex kMainLayer = 0;

using engine::FiniteTimeAction;
using Children = std::vector<FiniteTimeAction*>;

CorvanActionDataManager* data() { return SingletonT<CorvanActionDataManager>::getInstance(); }
UIManager* ui() { return SingletonT<UIManager>::getInstance(); }

// The parameters of one record, read through the manager's pools by their
// find indexes. The creator's entry has checked that the record holds as
// many as it reads.
class Params {
public:
    // Keeps a reference to the record, so a Params is good only while the build function runs.
    // Lambdas that run later must capture the values they need, not the Params.
    explicit Params(const ActionData& record) : _record(record), _data(data()) {}
    // The record stores an index into the int pool, not the number itself: with params {2} and an
    // int pool of {5, 7, 40}, i(0) is 40. The subscript on params is unchecked, while an index
    // outside the pool reads as 0.
    int i(size_t n) const { return _data->getIntDataByFindIndex(_record.params[n]); }
    float f(size_t n) const { return _data->getFloatDataByFindIndex(_record.params[n]); }
    const engine::Vec2& v2(size_t n) const { return _data->getVec2DataByFindIndex(_record.params[n]); }
    const engine::Vec3& v3(size_t n) const { return _data->getVec3DataByFindIndex(_record.params[n]); }
    // Returns a reference into the manager's string pool, which a later load or clear() replaces;
    // a call that outlives the build needs its own copy.
    const std::string& s(size_t n) const { return _data->getStringDataByFindIndex(_record.params[n]); }
    int type() const { return _record.type; }

private:
    const ActionData& _record;
    CorvanActionDataManager* _data;
};

using Build = FiniteTimeAction* (*)(const Params&, const Children&);

// One creator: the number of parameters it reads and how it builds.
struct Entry {
    int id;
    // A minimum, not an exact count: further parameters in the record are ignored. It must cover
    // the highest slot the build function reads.
    size_t params;
    Build build;
};

// --- wrappers ------------------------------------------------------------------

FiniteTimeAction* firstChild(const Params& p, const Children& children) {
    // The list holds the children that were actually built. A record with one child whose own
    // creator returned null therefore arrives here empty too.
    if (children.empty()) {
        ENGINE_LOGW(kTag, "action type %d wraps a child, the record has none: not built", p.type());
        return nullptr;
    }
    // Children after the first are not used; the manager drops its hold on them once the parent is
    // built.
    return children.front();
}

// Repeat-forever and the eases step their child over time: an instant child
// has no time to ease or to repeat in.
engine::ActionInterval* firstTimedChild(const Params& p, const Children& children) {
    FiniteTimeAction* child = firstChild(p, children);
    if (!child) return nullptr;
    // The cast tells timed from instant actions at run time and gives null for the latter, which
    // the callers pass on as "not built".
    auto* timed = dynamic_cast<engine::ActionInterval*>(child);
    if (!timed) ENGINE_LOGW(kTag, "action type %d over an instant child: not built", p.type());
    return timed;
}

// The ease type is a template argument so that each instantiation is a plain function fitting the
// Build pointer, with no captured state. The same 0.3f goes to the factory whichever ease is
// chosen.
template <engine::EaseType kType>
FiniteTimeAction* eased(const Params& p, const Children& c) {
    engine::ActionInterval* child = firstTimedChild(p, c);
    return child ? engine::ActionEase::create(kType, child, 0.3f) : nullptr;
}

// --- splines -------------------------------------------------------------------

// The control points of parameters [first, first + count); the editor pads
// the slots it does not use with (-1, -1), and a point with either
// coordinate -1 is left out.
std::vector<engine::Vec2> splinePoints(const Params& p, size_t first, size_t count) {
    std::vector<engine::Vec2> points;
    for (size_t n = first; n < first + count; ++n) {
        const engine::Vec2& point = p.v2(n);
        // The exact comparison is sound because -1 has an exact float form, whether it was read as
        // -1 or as -100 hundredths. One coordinate is enough to drop a point: (-1, 250) is
        // skipped, (-2, 250) is kept.
        if (point.x == -1.0f || point.y == -1.0f) continue;
        points.push_back(point);
    }
    if (points.empty()) ENGINE_LOGW(kTag, "spline of action type %d has no point: not built", p.type());
    return points;
}

template <class T>
FiniteTimeAction* cardinal(const Params& p, const Children&) {
    // Slots 2 to 11 hold the points, after the two floats in slots 0 and 1, which makes the 12
    // parameters given in the table. The float in slot 1 is passed last.
    const std::vector<engine::Vec2> points = splinePoints(p, 2, 10);
    return points.empty() ? nullptr : T::create(p.f(0), points, p.f(1));
}

template <class T>
FiniteTimeAction* catmullRom(const Params& p, const Children&) {
    // With no second float the points start one slot earlier, in 1 to 10, hence 11 parameters in
    // the table.
    const std::vector<engine::Vec2> points = splinePoints(p, 1, 10);
    return points.empty() ? nullptr : T::create(p.f(0), points);
}

// --- calls -----------------------------------------------------------------------

FiniteTimeAction* call(std::function<void(engine::Node*)> function) {
    // CallFuncN hands the function the node the action is running on, which is unknown while the
    // action is being built.
    return engine::CallFuncN::create(std::move(function));
}

// Null for a node that is not a UIBase. Calls may be run on plain nodes, so callers test the
// result.
UIBase* asWidget(engine::Node* node) { return dynamic_cast<UIBase*>(node); }
UIBase* mainForm(const std::string& name) { return ui()->getFormByName<UIBase*>(name, kMainLayer); }
// The pop-up stack searched from the top down.
UIBase* popUpForm(const std::string& name) { return ui()->findPopUpForm(name); }
// The manager sets a tag only when it is 0 or more, so -1 leaves the action's tag alone. It also
// applies the action's init data first, if it has some: the position is added to the node's, while
// scale, rotation and colour replace the node's own. An id outside the library does nothing.
void runUntagged(engine::Node* node, int id) { data()->runActionByNode(node, id, -1); }

// Type 58: a form in main-form layer 0 (0) or on the pop-up stack (1).
UIBase* formAt(int where, const std::string& name) {
    // A place other than 0 or 1 gives null, which makes the type 58 call do nothing.
    if (where == 0) return mainForm(name);
    if (where == 1) return popUpForm(name);
    return nullptr;
}

// clang-format off
const std::vector<Entry>& entries() {
    using namespace engine;
    // Built once, on the first call. The order of rows does not matter, since registration goes by
    // id, but the ids are the type numbers stored in action records and must keep their meaning.
    // The lambdas capture nothing, as they have to convert to the Build function pointer, and they
    // spell out the return type because their branches return different pointer types.
    static const std::vector<Entry> table = {
        {0, 0, [](const Params&, const Children& c) -> FiniteTimeAction* { return Sequence::create(c); }},
        {1, 0, [](const Params&, const Children& c) -> FiniteTimeAction* { return Spawn::create(c); }},
        {2, 0, [](const Params& p, const Children& c) -> FiniteTimeAction* {
             ActionInterval* child = firstTimedChild(p, c);
             return child ? RepeatForever::create(child) : nullptr;
         }},
        {3, 1, [](const Params& p, const Children& c) -> FiniteTimeAction* {
             // Unlike type 2 this accepts an instant child, because the repeat count, not the
             // child's duration, brings the action to an end.
             FiniteTimeAction* child = firstChild(p, c);
             return child ? Repeat::create(child, static_cast<unsigned int>(p.i(0))) : nullptr;
         }},
        {4, 2, [](const Params& p, const Children&) -> FiniteTimeAction* { return MoveTo::create(p.f(0), p.v2(1)); }},
        {5, 2, [](const Params& p, const Children&) -> FiniteTimeAction* { return MoveBy::create(p.f(0), p.v2(1)); }},
        {6, 3, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return ScaleTo::create(p.f(0), p.f(1), p.f(2));
         }},
        {7, 3, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return ScaleBy::create(p.f(0), p.f(1), p.f(2));
         }},
        {8, 2, [](const Params& p, const Children&) -> FiniteTimeAction* { return RotateTo::create(p.f(0), p.v3(1)); }},
        {9, 2, [](const Params& p, const Children&) -> FiniteTimeAction* { return RotateBy::create(p.f(0), p.v3(1)); }},
        {10, 3, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return SkewTo::create(p.f(0), p.f(1), p.f(2));
         }},
        {11, 3, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return SkewBy::create(p.f(0), p.f(1), p.f(2));
         }},
        {12, 4, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return JumpTo::create(p.f(0), p.v2(1), p.f(2), p.i(3));
         }},
        {13, 4, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return JumpBy::create(p.f(0), p.v2(1), p.f(2), p.i(3));
         }},
        {14, 4, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return BezierTo::create(p.f(0), p.v2(1), p.v2(2), p.v2(3));
         }},
        {15, 4, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return BezierBy::create(p.f(0), p.v2(1), p.v2(2), p.v2(3));
         }},
        {16, 1, [](const Params& p, const Children&) -> FiniteTimeAction* { return FadeIn::create(p.f(0)); }},
        {17, 1, [](const Params& p, const Children&) -> FiniteTimeAction* { return FadeOut::create(p.f(0)); }},
        {18, 2, [](const Params& p, const Children&) -> FiniteTimeAction* {
             // Keeps the low eight bits, so values wrap instead of being clamped: 255 stays 255,
             // 256 becomes 0 and 300 becomes 44.
             return FadeTo::create(p.f(0), static_cast<uint8_t>(p.i(1) & 0xFF));
         }},
        {19, 4, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return TintTo::create(p.f(0), static_cast<uint8_t>(p.i(1) & 0xFF), static_cast<uint8_t>(p.i(2) & 0xFF),
                                   static_cast<uint8_t>(p.i(3) & 0xFF));
         }},
        {20, 4, [](const Params& p, const Children&) -> FiniteTimeAction* {
             // Takes the low 16 bits and reads them as a signed number, since a tint change may be
             // negative: -50 stays -50, and 65535 becomes -1.
             const auto low16 = [](int v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); };
             return TintBy::create(p.f(0), low16(p.i(1)), low16(p.i(2)), low16(p.i(3)));
         }},
        {21, 2, [](const Params& p, const Children&) -> FiniteTimeAction* { return Blink::create(p.f(0), p.i(1)); }},
        {22, 1, [](const Params& p, const Children&) -> FiniteTimeAction* { return DelayTime::create(p.f(0)); }},
        {23, 7, [](const Params& p, const Children&) -> FiniteTimeAction* {
             return OrbitCamera::create(p.f(0), p.f(1), p.f(2), p.f(3), p.f(4), p.f(5), p.f(6));
         }},
        {24, 12, cardinal<CardinalSplineTo>},
        {25, 12, cardinal<CardinalSplineBy>},
        {26, 11, catmullRom<CatmullRomTo>},
        {27, 11, catmullRom<CatmullRomBy>},
        {28, 0, eased<EaseType::BounceIn>},
        {29, 0, eased<EaseType::BounceOut>},
        {30, 0, eased<EaseType::BounceInOut>},
        {31, 0, eased<EaseType::BackIn>},
        {32, 0, eased<EaseType::BackOut>},
        {33, 0, eased<EaseType::BackInOut>},
        {34, 0, eased<EaseType::ElasticIn>},
        {35, 0, eased<EaseType::ElasticOut>},
        {36, 0, eased<EaseType::ElasticInOut>},
        {37, 0, eased<EaseType::ExponentialIn>},
        {38, 0, eased<EaseType::ExponentialOut>},
        {39, 0, eased<EaseType::ExponentialInOut>},
        {40, 0, eased<EaseType::SineIn>},
        {41, 0, eased<EaseType::SineOut>},
        {42, 0, eased<EaseType::SineInOut>},

        {43, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const int value = p.i(0);
             return CallFunc::create([value] {
                 // Looked up when the action runs and tested first, because calling an empty
                 // std::function throws.
                 const auto& callback = SingletonT<CorvanActionCreater>::getInstance()->actionCallback;
                 if (callback) callback(value);
             });
         }},
        {44, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             // Just the number is captured; the action it names is fetched when the call runs. A
             // record can thus name the id of the action it belongs to without the build
             // recursing.
             const int id = p.i(0);
             return call([id](Node* node) { runUntagged(node, id); });
         }},
        {45, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             // Copied out of the pool, because the call may run after the library has been
             // reloaded or cleared.
             const std::string name = p.s(0);
             return call([name](Node*) {
                 // The form is looked up before its name is taken out of the map, as the lookup
                 // depends on that name. The map removal is made even if no form was found.
                 UIBase* form = mainForm(name);
                 ui()->removeExistFormFromMapByName(name, kMainLayer);
                 // Kept as the last step, because leaving the parent can destroy the form.
                 if (form) form->removeFromParent();
             });
         }},
        {46, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const std::string name = p.s(0);
             return call([name](Node*) { ui()->runWithFormByName(name, kMainLayer); });
         }},
        {47, 0, [](const Params&, const Children&) -> FiniteTimeAction* {
             return call([](Node* node) {
                 // A widget removes the pop-up that carries its own form name; on another kind of
                 // node the choice is left to the manager.
                 if (UIBase* widget = asWidget(node))
                     ui()->removePopUpFormByName(widget->getFormName());
                 else
                     ui()->removePopUpForm();
             });
         }},
        {48, 0, [](const Params&, const Children&) -> FiniteTimeAction* {
             return call([](Node* node) {
                 UIBase* widget = asWidget(node);
                 // Same choice as type 47, but the form plays its out action instead of being
                 // removed directly. A widget whose form is not on the pop-up stack gets null here
                 // and does not fall back to the top form.
                 UIBase* form = widget ? popUpForm(widget->getFormName()) : ui()->getTopPopUpForm();
                 if (form) form->runOutAction();
             });
         }},
        {49, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const std::string name = p.s(0);
             return call([name](Node*) { ui()->popUpFormByName(name, false); });
         }},
        {50, 0, [](const Params&, const Children&) -> FiniteTimeAction* {
             return call([](Node* node) { node->setVisible(false); });
         }},
        {51, 0, [](const Params&, const Children&) -> FiniteTimeAction* {
             return call([](Node* node) { node->setVisible(true); });
         }},
        // The second parameter (a volume the editor writes) is not used.
        {52, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const std::string file = p.s(0);
             return call([file](Node* node) {
                 // Visibility is tested when the call runs, so a type 50 step earlier in the same
                 // sequence silences the sound.
                 if (node->isVisible()) SingletonT<SoundManager>::getInstance()->playSound(file, false, 1.0f);
             });
         }},
        {53, 0, [](const Params&, const Children&) -> FiniteTimeAction* { return RemoveSelf::create(true); }},
        {54, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const std::string name = p.s(0);
             return call([name](Node*) { ui()->removePopUpFormByName(name); });
         }},
        {55, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const std::string name = p.s(0);
             return call([name](Node*) {
                 // Like type 48 with the form named by the record, so the node that runs the
                 // action plays no part.
                 if (UIBase* form = popUpForm(name)) form->runOutAction();
             });
         }},
        {56, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const std::string file = p.s(0);
             return call([file](Node* node) {
                 // Comes before both branches: a hidden node neither starts music nor stops it.
                 if (!node->isVisible()) return;
                 SoundManager* sound = SingletonT<SoundManager>::getInstance();
                 // An empty file name is the request to stop the music.
                 if (file.empty())
                     sound->setMusicStop();
                 else
                     sound->playMusic(file, true, 1.0f, nullptr, false);
             });
         }},
        {57, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const int flag = p.i(0);
             return call([flag](Node* node) {
                 UIBase* widget = asWidget(node);
                 // Flag values other than 0 and 1 leave the widget as it is, rather than counting
                 // as true.
                 if (widget && (flag == 0 || flag == 1)) widget->setEnableUserTouch(flag == 1);
             });
         }},
        {58, 4, [](const Params& p, const Children&) -> FiniteTimeAction* {
             // Slots 0 and 3 are ints and slots 1 and 2 are strings, each read from its own pool;
             // the order here is that of the record.
             const int where = p.i(0), id = p.i(3);
             const std::string formName = p.s(1), element = p.s(2);
             return call([where, formName, element, id](Node*) {
                 UIBase* form = formAt(where, formName);
                 if (!form) return;
                 // The action is started on the element found, not on the node that runs this
                 // call.
                 if (UIBase* target = form->findChildByName(form->getFormName(), element)) runUntagged(target, id);
             });
         }},
        {60, 2, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const std::string element = p.s(0);
             const int id = p.i(1);
             return call([element, id](Node* node) {
                 UIBase* widget = asWidget(node);
                 if (!widget) return;
                 // The search starts at the running widget itself and uses its own form name, so
                 // this is type 58 without naming a form.
                 if (UIBase* target = widget->findChildByName(widget->getFormName(), element))
                     runUntagged(target, id);
             });
         }},
        {61, 1, [](const Params& p, const Children&) -> FiniteTimeAction* {
             const int flag = p.i(0);
             return call([flag](Node* node) {
                 UIBase* widget = asWidget(node);
                 // Both conditions are settled before the lookups, so the flag is known to be 0 or
                 // 1 when it is turned into a bool below.
                 if (!widget || (flag != 0 && flag != 1)) return;
                 const std::string& name = widget->getFormName();
                 // The pop-up stack is searched first: if a form of this name is both there and in
                 // the main layer, the pop-up is the one changed.
                 UIBase* form = popUpForm(name);
                 if (!form) form = mainForm(name);
                 if (form) form->setTouchEnable(flag == 1);
             });
         }},
    };
    return table;
}
// clang-format on

}  // namespace

// Registering again replaces creators but not actions already cached: the manager goes on cloning
// prototypes built earlier until they are released by a load or by clear().
void CorvanActionCreater::init() {
    CorvanActionDataManager* manager = data();
    for (const Entry& entry : entries()) {
        // The entry is captured by value; it is just two numbers and a function pointer, so the
        // creator does not depend on the table.
        manager->registActionCreaterFunc(
            entry.id, [entry](const ActionData& record, const Children& children) -> FiniteTimeAction* {
                // Has to come before the build, since Params subscripts the vector unchecked. A
                // type 4 record with one parameter stops here, as it needs two, and its parent is
                // then built without that child; a type 52 record with two passes, as it needs
                // one.
                if (record.params.size() < entry.params) {
                    ENGINE_LOGW(kTag, "action type %d reads %zu parameters, the record has %zu: not built",
                                entry.id, entry.params, record.params.size());
                    return nullptr;
                }
                // The temporary Params lives until the build function returns.
                return entry.build(Params(record), children);
            });
    }
}

}  // namespace kx
