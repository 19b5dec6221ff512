#pragma once

#include <string>

#include "engine/ui/EditBox.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace kx {

// Control type 13: the text-entry field of a form, a thin widget around the
// engine's edit box (which draws the field, opens editing on a tap and
// reports the typing). The box always covers the block rectangle, whatever
// the anchor type the widget stands on. Without a background picture in the
// record there is no box: the widget is placed and sized and shows nothing.
//
// What a player types here is outside text: whoever sends it over the
// network puts it through the percent-encoding form helper.
//
// Slots: 0 anchor, 1 enter, 2 out, 3 background picture, 4 initial text
// (not translated), 5 placeholder key, 6 text colour, 7 placeholder colour
// (ARGB), 8 text size, 9 placeholder size, 10 maximum length (> 0), 11 input
// mode, 12 input flag, 13 return type.
class UIEditBox : public CreateT<UIEditBox, UIBase>, public engine::ui::EditBoxDelegate {
public:
    UIEditBox(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    ~UIEditBox() override;

    // Moves the widget to the anchor's point of the block and the box back
    // over the block.
    void setAnchorType(UIAnchorType type) override;

    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    // Writes the text into the box again (setting it reports nothing).
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;
    void editBoxEditingDidEndWithAction(engine::ui::EditBox* box, EditBoxEndAction action) override;

    // The key's text in the current language (the key without one).
    void setPlaceHolder(const std::string& key);

    // The box whose text and placeholder game code reads and writes; null
    // without a background picture.
    engine::ui::EditBox* getEditBox() const { return _editBox; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    engine::ui::EditBox* _editBox = nullptr;  // child; null without a picture
};

}  // namespace kx
