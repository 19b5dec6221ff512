/*
 * Builds a panel of labels, text fields, switches and buttons that flow left to right in rows, and
 * applies the numbers typed into it when the panel is destroyed. A tagged field that loses the
 * keyboard reports to onTextFieldDetachWithIME, which stores its number in the static CONFIG. The
 * destructor then runs applyConfig, which adds coins, switches the language or sends a custom
 * event to the nodes subscribed through registCustomEvent. Switches and buttons bypass CONFIG and
 * act at once.
 */
#include "board/QuillfenBible.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "app/CommonTools.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventCustom.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerCustom.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Label.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UILabelTTF.h"

namespace {
const char* const kTag = "QuillfenBible";
const char* const kFontName = "sans";
// The language a number outside the language table switches to.
const char* const kFallbackLanguage = "en";

// Whether the touch lies in the control's bounding box, both in the space of
// the control's parent (where the box is), so a moved panel still hits.
bool touchHits(engine::Node* control, engine::Touch* touch) {
    engine::Node* parent = control->getParent();
    if (!parent) return false;
    return control->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
}

// Registers a swallowing one-by-one listener on the control.
void listenOn(engine::Node* control, std::function<bool(engine::Touch*)> began,
              std::function<void(engine::Touch*)> ended = nullptr) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The callback is asked about touches anywhere, not just on the control, so it has to test the
    // hit itself. Returning true claims the touch; returning false lets it go on to other
    // listeners.
    listener->onTouchBegan = [began](engine::Touch* touch, engine::Event*) { return began(touch); };
    if (ended) listener->onTouchEnded = [ended](engine::Touch* touch, engine::Event*) { ended(touch); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  control);
}

// The whole text as a decimal int (an optional sign, digits, in range).
bool readWholeInt(const std::string& text, int* out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus but no plus, so a plus is skipped by hand, and the digit test keeps
    // "+-5" from passing as -5. "12a" has characters left over and 99999999999 is out of range, so
    // both give false; "12a" has by then written 12, so *out counts only on true.
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first < '0' || *first > '9') return false;
    }
    auto [end, error] = std::from_chars(first, last, *out);
    return error == std::errc() && end == last;
}

const std::string& eventOfTag(int tag) {
    // The function returns a reference, so the empty "no event" answer needs a string that
    // outlives the call.
    static const std::string none;
    switch (tag) {
        case QuillfenBible::TAG_CHANGEMODE1:
            return QuillfenBible::EVENT_CHANGEMODE1;
        case QuillfenBible::TAG_CHANGEMODE2:
            return QuillfenBible::EVENT_CHANGEMODE2;
        case QuillfenBible::TAG_CHANGEMODE3:
            return QuillfenBible::EVENT_CHANGEMODE3;
        case QuillfenBible::TAG_SETSCORE:
            return QuillfenBible::EVENT_SETSCORE;
        case QuillfenBible::TAG_ADDSCORE:
            return QuillfenBible::EVENT_ADDSCORE;
        case QuillfenBible::TAG_SETHIGHTESTSCORE:
            return QuillfenBible::EVENT_SETHIGHTESTSCORE;
        case QuillfenBible::TAG_ADDHIGHTESTSCORE:
            return QuillfenBible::EVENT_ADDHIGHTESTSCORE;
        default:
            return none;
    }
}
}  // namespace

QuillfenBible* QuillfenBible::BIBLE = nullptr;
// One map shared by all panels, holding the last valid number per tag until a panel's destructor
// applies it. It is ordered by tag, so values take effect in tag order, not in the order of
// typing.
std::map<QuillfenBible::Tag, int> QuillfenBible::CONFIG;

// Each text is both the name an event is sent under and the first argument a registCustomEvent
// handler receives. eventOfTag never yields EVENT_FAIL, EVENT_REFRESHNEWMODE or EVENT_SETLANGUAGE,
// so applyConfig does not send these.
const std::string QuillfenBible::EVENT_FAIL = "EVENT_FAIL";
const std::string QuillfenBible::EVENT_REFRESHNEWMODE = "EVENT_REFRESHNEWMODE";
const std::string QuillfenBible::EVENT_CHANGEMODE1 = "EVENT_CHANGEMODE1";
const std::string QuillfenBible::EVENT_CHANGEMODE2 = "EVENT_CHANGEMODE2";
const std::string QuillfenBible::EVENT_CHANGEMODE3 = "EVENT_CHANGEMODE3";
const std::string QuillfenBible::EVENT_SETSCORE = "EVENT_SETSCORE";
const std::string QuillfenBible::EVENT_ADDSCORE = "EVENT_ADDSCORE";
const std::string QuillfenBible::EVENT_SETHIGHTESTSCORE = "EVENT_SETHIGHTESTSCORE";
const std::string QuillfenBible::EVENT_ADDHIGHTESTSCORE = "EVENT_ADDHIGHTESTSCORE";
const std::string QuillfenBible::EVENT_SETLANGUAGE = "EVENT_SETLANGUAGE";

// --- life -------------------------------------------------------------------

QuillfenBible* QuillfenBible::create(const engine::Color4B& color, float width, float height) {
    auto* panel = new QuillfenBible();
    if (!panel->initPanel(color, width, height)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool QuillfenBible::initPanel(const engine::Color4B& color, float width, float height) {
    if (!initWithColor(color, width, height)) return false;
    // The cursor is the top-left corner of the next control. y counts upward, so the first row
    // starts at the full height and later rows go down from there.
    _cursor = engine::Vec2(0, height);
    _rowHeight = 0;
    return true;
}

QuillfenBible::~QuillfenBible() {
    if (BIBLE == this) BIBLE = nullptr;
    // A field kept alive elsewhere must not report to a panel that is gone.
    for (engine::Node* child : getChildren()) {
        auto* field = dynamic_cast<engine::TextField*>(child);
        if (field && field->getDelegate() == this) field->setDelegate(nullptr);
    }
    applyConfig();
}

void QuillfenBible::applyConfig() {
    // Emptied first: a handler of the events below may open another panel,
    // and a value takes effect once.
    const std::map<Tag, int> typed = std::move(CONFIG);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
    CONFIG.clear();
    for (const auto& [tag, typedValue] : typed) {
        int value = typedValue;  // the events carry a pointer to it
        if (tag == TAG_ROTATING_COIN) {
            kx::SingletonT<uiData>::getInstance()->addRotatingCoin(value, true);
        } else if (tag == TAG_LANGUAGE) {
            switchLanguage(value);
        } else if (const std::string& event = eventOfTag(tag); !event.empty()) {
            // The pointer leads to a local of this pass, so a handler must copy the number during
            // the call and not keep the address.
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &value);
        }
    }
}

void QuillfenBible::switchLanguage(int number) {
    kx::UILabelTTF::globalUseSystemFont = false;
    kx::MultiLanguageManager* languages = kx::SingletonT<kx::MultiLanguageManager>::getInstance();
    std::string tag = kFallbackLanguage;
    for (const auto& [known, index] : languages->getExistLanguageTag()) {
        if (index == number) {
            tag = known;
            break;
        }
    }
    languages->changeLanguageByTag(tag);

    // Every label is built again in the new language: the scene the player is
    // on starts afresh, the cover when its form is up, else the battle.
    kx::UIBase* main = kx::SingletonT<kx::UIManager>::getInstance()->getCurrentMainForm(0);
    // With no main form open the test on `main` fails first, and the state is 4.
    const int state = main && main->getFormName() == "cover" ? 2 : 4;
    CommonTools::replaceScene<engine::TransitionScene>(state, 0);
}

// --- layout -------------------------------------------------------------------

void QuillfenBible::newRow() {
    _cursor.x = 0;
    // Goes down by the tallest control of the row: heights 24 and 30 from y 600 give 570. On an
    // empty row _rowHeight is 0, so repeated calls leave no blank rows.
    _cursor.y -= _rowHeight;
    _rowHeight = 0;
}

// Null is ignored, so callers may pass on a control that could not be made. `gap` is the free
// space kept to its right.
void QuillfenBible::addChild(engine::Node* node, int tag, float gap) {
    if (!node) return;
    node->setTag(tag);
    node->setAnchorPoint(engine::Vec2(0, 1));
    engine::LayerColor::addChild(node);
    const engine::Size size = node->getContentSize();
    // On a 300-wide panel a 120-wide control at x 200 would reach 320, so it moves to a new row;
    // one ending exactly at 300 stays. The wrap comes before _rowHeight is raised, so the height
    // counts for the row the control lands in.
    if (_cursor.x + size.width > _contentSize.width) newRow();
    _rowHeight = std::max(_rowHeight, size.height);
    node->setPosition(_cursor);
    _cursor.x += size.width + gap;
    if (_cursor.x > _contentSize.width) newRow();
}

void QuillfenBible::addLine() { newRow(); }

void QuillfenBible::addSpace(float gap) {
    _cursor.x += gap;
    if (_cursor.x >= _contentSize.width) newRow();
}

void QuillfenBible::extendSpace(engine::Node* node, float gap) {
    if (node) {
        // The wider content box extends the area touchHits tests to the right, and the cursor
        // moves on by the same gap. This suits the control placed last, since later ones are not
        // pushed aside.
        engine::Size size = node->getContentSize();
        size.width += gap;
        node->setContentSize(size);
    }
    addSpace(gap);
}

// --- controls -----------------------------------------------------------------

engine::Label* QuillfenBible::makeLabel(const std::string& text, const engine::Color4B& color) {
    engine::Label* label = engine::Label::createWithSystemFont(text, kFontName, kFontSize);
    if (label) label->setTextColor(color);  // a missing system font is logged by the label
    return label;
}

engine::TextField* QuillfenBible::makeField(const std::string& placeholder) {
    engine::TextField* field = engine::TextField::create(placeholder, kFontName, kFontSize);
    if (!field) return nullptr;
    field->setCursorEnabled(true);
    field->setDelegate(this);
    return field;
}

engine::Label* QuillfenBible::addLabel(const std::string& text) {
    engine::Label* label = makeLabel(text, engine::Color4B::BLACK);
    addChild(label, 0, kGap);
    return label;
}

engine::TextField* QuillfenBible::addTextField(Tag tag, const std::string& placeholder, int* value) {
    engine::TextField* field = makeField(placeholder);
    if (!field) return nullptr;
    // `value` is read only here, for the first text, and is not written back. A null leaves the
    // placeholder showing; 0 shows "0" only when there is no placeholder; 250 shows "250".
    const int shown = value ? *value : 0;
    if (value && (placeholder.empty() || shown != 0)) field->setText(std::to_string(shown));
    addChild(field, tag, kGap);
    listenOn(field, [field](engine::Touch* touch) {
        if (touchHits(field, touch)) return field->attachWithIME();
        // A touch elsewhere takes the keyboard away, which leads to the delegate and so stores the
        // number. Returning false lets the same touch reach the control it hit.
        field->detachWithIME();
        return false;
    });
    return field;
}

engine::TextField* QuillfenBible::addTextField(const std::string& placeholder, const std::string& text,
                                               std::function<void(const std::string&)> callback) {
    engine::TextField* field = makeField(placeholder);
    if (!field) return nullptr;
    if (!text.empty()) field->setText(text);
    // Tag 0 keeps this field out of CONFIG: the delegate skips it, and the text goes to the
    // callback instead.
    addChild(field, 0, kGap);
    listenOn(field, [field, callback = std::move(callback)](engine::Touch* touch) {
        if (touchHits(field, touch)) return field->attachWithIME();
        // Touches elsewhere arrive while the field is idle too, so the callback runs only when the
        // detach reports success.
        if (field->detachWithIME() && callback) callback(field->getText());
        return false;
    });
    return field;
}

engine::Label* QuillfenBible::addSwitch(const std::string& caption, bool& value,
                                        std::function<void(bool)> callback) {
    return addSwitch(caption, "OFF", "ON", value, std::move(callback));
}

engine::Label* QuillfenBible::addSwitch(const std::string& caption, const std::string& offLabel,
                                        const std::string& onLabel, bool& value,
                                        std::function<void(bool)> callback) {
    addChild(makeLabel(caption.empty() ? caption : caption + ":", engine::Color4B(engine::Color3B::RED, 255)),
             0, 0.0f);
    engine::Label* shown = makeLabel(value ? onLabel : offLabel, engine::Color4B::WHITE);
    if (!shown) return nullptr;
    addChild(shown, 0, kGap);
    // The listener writes to the caller's variable through this address on each tap, so the
    // variable has to live as long as the label.
    bool* flag = &value;
    // Flips as soon as the touch begins. The variable and the text change before the callback,
    // which therefore sees the new state.
    listenOn(shown, [shown, flag, offLabel, onLabel, callback = std::move(callback)](engine::Touch* touch) {
        if (!touchHits(shown, touch)) return false;
        *flag = !*flag;
        shown->setString(*flag ? onLabel : offLabel);
        if (callback) callback(*flag);
        return true;
    });
    return shown;
}

engine::Label* QuillfenBible::addSwitch(const std::string& caption, const std::vector<std::string>& labels,
                                        int& index, std::function<void(int)> callback) {
    if (labels.empty()) return nullptr;
    const int count = static_cast<int>(labels.size());
    if (index < 0 || index >= count) {
        ENGINE_LOGW(kTag, "switch \"%s\": index %d is outside its %d labels; 0 is used", caption.c_str(),
                    index, count);
        index = 0;
    }
    addChild(makeLabel(caption, engine::Color4B::BLACK), 0, 0.0f);
    engine::Label* shown = makeLabel(labels[index], engine::Color4B::WHITE);
    if (!shown) return nullptr;
    addChild(shown, 0, kGap);
    int* current = &index;
    // The labels are captured by copy, so the caller's vector may go, but `index` is held by
    // address and has to outlive the label.
    listenOn(shown, [shown, current, labels, callback = std::move(callback)](engine::Touch* touch) {
        if (!touchHits(shown, touch)) return false;
        // Three labels go 0, 1, 2, 0. The range test also covers a variable changed elsewhere: 7
        // would become 8 and falls back to 0.
        const int next = *current + 1;
        *current = next >= 0 && next < static_cast<int>(labels.size()) ? next : 0;
        shown->setString(labels[*current]);
        if (callback) callback(*current);
        return true;
    });
    return shown;
}

engine::Label* QuillfenBible::addButton(const std::string& text, std::function<void()> callback) {
    // A lambda taking a Label* converts only to the other callback type, so this reaches the
    // second overload and does not call itself.
    return addButton(text, [callback = std::move(callback)](engine::Label*) {
        if (callback) callback();
    });
}

engine::Label* QuillfenBible::addButton(const std::string& text,
                                        std::function<void(engine::Label*)> callback) {
    engine::Label* label = makeLabel(text, engine::Color4B(engine::Color3B::BLUE, 255));
    if (!label) return nullptr;
    addChild(label, 0, kGap);
    listenOn(
        label, [label](engine::Touch* touch) { return touchHits(label, touch); },
        [label, callback = std::move(callback)](engine::Touch* touch) {
            // The touch began on the label but counts as a press only if it also ends there, so
            // sliding off cancels it.
            if (!touchHits(label, touch)) return;
            label->runAction(engine::Sequence::create(
                engine::MoveBy::create(kButtonDipSeconds, engine::Vec2(0, -kButtonDip)),
                engine::MoveBy::create(kButtonDipSeconds, engine::Vec2(0, kButtonDip))));
            if (callback) callback(label);
        });
    return label;
}

// --- events and hooks ---------------------------------------------------------

void QuillfenBible::registCustomEvent(engine::Node* node, std::function<void(const std::string&, int)> fn) {
    if (!node || !fn) return;
    // The ten listeners share one handler object, so any state it keeps is common to all the
    // events and not split among copies.
    auto shared = std::make_shared<std::function<void(const std::string&, int)>>(std::move(fn));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const std::string* name : {&EVENT_FAIL, &EVENT_REFRESHNEWMODE, &EVENT_CHANGEMODE1,
                                    &EVENT_CHANGEMODE2, &EVENT_CHANGEMODE3, &EVENT_SETSCORE, &EVENT_ADDSCORE,
                                    &EVENT_SETHIGHTESTSCORE, &EVENT_ADDHIGHTESTSCORE, &EVENT_SETLANGUAGE}) {
        auto* listener =
            engine::EventListenerCustom::create(*name, [shared, event = *name](engine::EventCustom* e) {
                // An event without data reports 0, which a handler cannot tell from a real 0. Data
                // that is present must point to an int, as it does in applyConfig.
                const int* value = static_cast<const int*>(e->getUserData());
                (*shared)(event, value ? *value : 0);
            });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
}

void QuillfenBible::use(int /*keyCode*/, engine::Node* /*node*/) {}

void QuillfenBible::registTouchListenerForUse(engine::Node* /*node*/) {}

void QuillfenBible::find(engine::Node* /*a*/, engine::Node* /*b*/) {}

void QuillfenBible::onTextFieldDetachWithIME(engine::TextField* field) {
    const int tag = field->getTag();
    if (tag == 0) return;
    const std::string& text = field->getText();
    if (text.empty()) {
        // Clearing the field withdraws its earlier number, so applyConfig finds nothing for that
        // tag.
        CONFIG.erase(static_cast<Tag>(tag));
        return;
    }
    int value = 0;
    // After "250", typing "25x" keeps 250 for applyConfig; "-3" and "+7" are accepted.
    if (!readWholeInt(text, &value)) {
        ENGINE_LOGW(kTag, "field %d: \"%s\" is not a whole number; its value stays", tag, text.c_str());
        return;
    }
    CONFIG[static_cast<Tag>(tag)] = value;
}
