#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TextField.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

// The developer panel for setting test values: a coloured layer on which
// code lays out labels, text fields, switches and buttons row by row. The
// numbers typed into its tagged fields are collected in CONFIG and applied
// once, when the panel goes: extra rotating coins, score and mode changes
// announced as custom events, a language switch.
//
// Nothing in the game opens the panel or listens to its events; the one live
// entry is the keyboard hook `use`, which the game scene hands every key but
// back to, and which does nothing.
//
// Layout: a cursor (the top-left corner of the next node) starts at the
// panel's top-left corner. Each node hangs below the cursor, which then moves
// right by the node's width and gap. A node that does not fit in the rest of
// the row starts a new one; so does the cursor once it has passed the
// panel's width. A new row starts below the tallest node of the row before,
// so rows never overlap.
//
// Touches: every control listens on its own node (scene-graph priority,
// swallowing what it claims); a touch counts when the control's bounding box
// holds it.
class QuillfenBible : public engine::LayerColor, public engine::TextFieldDelegate {
public:
    // What a tagged field's number does when the panel goes.
    enum Tag : int {
        TAG_ROTATING_COIN = 1,  // added to the player's rotating coins
        TAG_CHANGEMODE1 = 2,    // EVENT_CHANGEMODE1
        TAG_CHANGEMODE2 = 3,    // EVENT_CHANGEMODE2
        TAG_CHANGEMODE3 = 4,    // EVENT_CHANGEMODE3
        TAG_UNUSED = 5,         // nothing
        TAG_SETSCORE = 6,       // EVENT_SETSCORE
        TAG_ADDSCORE = 7,       // EVENT_ADDSCORE
        TAG_SETHIGHTESTSCORE = 8,
        TAG_ADDHIGHTESTSCORE = 9,
        TAG_LANGUAGE = 10,  // the language of that number in the language table
    };

    // Nothing sets it; the panel it points at clears it when it goes.
    static QuillfenBible* BIBLE;
    // The numbers typed, by tag; applied in tag order, then emptied, by the
    // destructor, so a value takes effect once.
    static std::map<Tag, int> CONFIG;

    // Custom event names; the user data of the panel's own events points at
    // the int typed.
    static const std::string EVENT_FAIL;
    static const std::string EVENT_REFRESHNEWMODE;
    static const std::string EVENT_CHANGEMODE1;
    static const std::string EVENT_CHANGEMODE2;
    static const std::string EVENT_CHANGEMODE3;
    static const std::string EVENT_SETSCORE;
    static const std::string EVENT_ADDSCORE;
    static const std::string EVENT_SETHIGHTESTSCORE;
    static const std::string EVENT_ADDHIGHTESTSCORE;
    static const std::string EVENT_SETLANGUAGE;

    // Labels and fields of the panel use this size of the system font.
    static constexpr float kFontSize = 32;
    // Room after most nodes.
    static constexpr float kGap = 20;
    // How far a pressed button dips, and for how long each way.
    static constexpr float kButtonDip = 2;
    static constexpr float kButtonDipSeconds = 0.1f;

    static QuillfenBible* create(const engine::Color4B& color, float width, float height);
    ~QuillfenBible() override;

    // --- controls (each returns the node it placed, null when none) --------
    // A black label.
    engine::Label* addLabel(const std::string& text);
    // A field whose number goes to CONFIG under `tag` when it detaches; it
    // shows *value unless the placeholder is set and *value is 0 (or value
    // is null). A touch on it attaches the keyboard, a touch elsewhere
    // detaches it.
    engine::TextField* addTextField(Tag tag, const std::string& placeholder, int* value);
    // An untagged field showing `text`; a touch elsewhere that detaches it
    // hands its text to the callback.
    engine::TextField* addTextField(const std::string& placeholder, const std::string& text,
                                    std::function<void(const std::string&)> callback);
    // A switch between "OFF" and "ON".
    engine::Label* addSwitch(const std::string& caption, bool& value, std::function<void(bool)> callback);
    // A red caption (":" added when it is not empty) and a white label of the
    // value; a touch on the label flips the value, shows it and calls back.
    // `value` must outlive the panel.
    engine::Label* addSwitch(const std::string& caption, const std::string& offLabel,
                             const std::string& onLabel, bool& value, std::function<void(bool)> callback);
    // A black caption and a white label of labels[index]; a touch on the
    // label moves to the next one, back to the first past the last. Nothing
    // for an empty list; an index outside it starts at 0 (logged). `index`
    // must outlive the panel.
    engine::Label* addSwitch(const std::string& caption, const std::vector<std::string>& labels, int& index,
                             std::function<void(int)> callback);
    engine::Label* addButton(const std::string& text, std::function<void()> callback);
    // A blue label; released on, it dips and comes back, and calls back.
    engine::Label* addButton(const std::string& text, std::function<void(engine::Label*)> callback);

    // --- layout -------------------------------------------------------------
    // Tags the node, anchors it at its top-left corner, adds it at the cursor
    // and moves the cursor past it and `gap`. The gap is a float: a call with
    // two ints would name the engine's (z order, tag) form, which is not
    // reachable through the panel.
    void addChild(engine::Node* node, int tag, float gap);
    // Starts a new row.
    void addLine();
    // Moves the cursor right; a new row once it reaches the width.
    void addSpace(float gap);
    // Widens the node by `gap` and moves the cursor as far.
    void extendSpace(engine::Node* node, float gap);
    // The top-left corner the next node takes, and the height of the row.
    const engine::Vec2& getCursor() const { return _cursor; }
    float getRowHeight() const { return _rowHeight; }

    // --- events and hooks --------------------------------------------------
    // One listener per event name above on the node, calling fn(name, the
    // int the user data points at, or 0 without one). Null does nothing.
    static void registCustomEvent(engine::Node* node, std::function<void(const std::string&, int)> fn);
    // The game scene's hook for every key but back: does nothing.
    static void use(int keyCode, engine::Node* node);
    // Does nothing.
    static void registTouchListenerForUse(engine::Node* node);
    // Does nothing; Finder stays empty.
    void find(engine::Node* a, engine::Node* b);

    // A tagged field's text goes to CONFIG under its tag: a whole number is
    // stored, an empty text erases the tag, anything else is refused
    // (logged) and the tag keeps its value.
    void onTextFieldDetachWithIME(engine::TextField* field) override;

private:
    QuillfenBible() = default;
    bool initPanel(const engine::Color4B& color, float width, float height);
    // The engine's own forms stay for the engine; the panel's code places
    // nodes through the layout form above.
    using engine::LayerColor::addChild;

    void newRow();
    engine::Label* makeLabel(const std::string& text, const engine::Color4B& color);
    engine::TextField* makeField(const std::string& placeholder);
    static void applyConfig();
    static void switchLanguage(int number);

    engine::Vec2 _cursor;  // top-left corner of the next node, in the panel
    float _rowHeight = 0;  // the tallest node of the current row; 0 in a new row

public:
    // Nothing fills it.
    std::vector<engine::Node*> Finder;
};
