#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "rankboard/RankBoardUserInfo.h"

namespace kx {
class UIBase;
}

// One row of the rank form's lists: a copy of the form's row control "or8"
// (rank, medal, flag, nickname and score), the player's own row drawn with
// its own background and labels. The lists recycle rows, so every showing
// sets each part's visibility and text afresh.
class RankBoardItem : public engine::Node {
public:
    static constexpr const char* kFormName = "rank";
    static constexpr const char* kRowControl = "or8";
    static constexpr const char* kFlagHolder = "or7";
    // The flag sprite inside its holder, replaced in place on a new row.
    static constexpr int kFlagTag = 10001;
    // The editor action a row enters with (a short slide and fade in).
    static constexpr int kEnterAction = 91;

    // Null when the row control cannot be built (the UI data has no "or8").
    static RankBoardItem* create();
    ~RankBoardItem() override;

    // Builds "or8" of the form "rank" with its children, centred in the
    // item, which takes its size. False when there is no such control.
    bool init() override;

    // Shows the row: the player's own look when its uid is the player's,
    // the nickname (the player's own from the player data), score, rank,
    // the medal for ranks 1 to 3 or the mark above 3 (none below 1), and
    // the flag of the row's country.
    void initWith(const RankBoardUserInfo& info);
    // Puts the picture "flag/<code>@2x.png" of the sprite-frame cache into
    // the child `childName` of the row control; a code without a picture
    // leaves the holder as it is. The code comes from other players' rows:
    // it only ever names a frame to look up.
    void changeCountry(const std::string& childName, const std::string& countryCode);
    // The first call hides the row and, `delay` seconds later, shows it and
    // runs the entry action; later calls, and rows marked entered, do nothing.
    void runEnterAction(float delay);
    void setIsNodeInit(bool entered) { _isNodeInit = entered; }
    bool isNodeInit() const { return _isNodeInit; }

    kx::UIBase* getControl() const { return _control; }
    bool isSelf() const { return _isSelf; }
    const RankBoardUserInfo& getInfo() const { return _info; }

private:
    RankBoardItem() = default;

    // The control's descendant of that name, or null.
    kx::UIBase* part(const char* name) const;
    void setPartVisible(const char* name, bool visible) const;

    kx::UIBase* _control = nullptr;  // a child; set by a successful init
    bool _isSelf = false;
    bool _isNodeInit = false;  // the entry has been started or skipped
    RankBoardUserInfo _info;
};
