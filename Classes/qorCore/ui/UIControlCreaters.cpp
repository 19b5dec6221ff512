/*
 * Ties the control type ids 0 to 23 to functions that build the matching widget, and hands them to
 * the UI manager. The table is built once, on the first request, and later requests get the same
 * vector. Registration walks that table, so a row changed there reaches the manager with no second
 * list to keep in step.
 */
#include "qorCore/ui/UIControlCreaters.h"

#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIAniBox.h"
#include "qorCore/widgets/UIBGSprite.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UICheckBoxGroup.h"
#include "qorCore/widgets/UIClipBox.h"
#include "qorCore/widgets/UIDynamicCheckBoxGroup.h"
#include "qorCore/widgets/UIEditBox.h"
#include "qorCore/widgets/UIFlowLayoutPanel.h"
#include "qorCore/widgets/UIJoyStick.h"
#include "qorCore/widgets/UIJoyStickWithFourButton.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "qorCore/widgets/UIListView.h"
#include "qorCore/widgets/UIMultiLayerCheckBoxGroup.h"
#include "qorCore/widgets/UIParticleBox.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "qorCore/widgets/UIRelativeBox.h"
#include "qorCore/widgets/UIRichTextSimple.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"
#include "qorCore/widgets/UIShrinkGroup.h"
#include "qorCore/widgets/UISkillButton.h"
#include "qorCore/widgets/UISlider.h"
#include "qorCore/widgets/UIVideoPlayBox.h"

namespace kx {

const std::vector<UIControlCreaterEntry>& uiControlCreaterTable() {
    // Each id gets its widget class as the class lands; until then a plain
    // widget holds the element's place, so its subtree is still built.
    static const std::vector<UIControlCreaterEntry> table = [] {
        // Filled inside a lambda so that the static table can be const and still be built in two
        // passes: placeholders first, then the real classes.
        std::vector<UIControlCreaterEntry> rows;
        // Pushing ids in ascending order makes a row's position equal its id, which the indexed
        // assignments below depend on. A new id 24 needs this bound raised first, or rows[24]
        // would lie past the end.
        for (int id = 0; id <= 23; ++id) rows.push_back({id, makeUIControlCreater<UIBase>()});
        // Only the creator is replaced; the id set by the loop stays. Row 4, for example, keeps id
        // 4 and swaps its UIBase creator for the UIProgressBar one.
        rows[0].creater = makeUIControlCreater<UIAniBox>();
        rows[1].creater = makeUIControlCreater<UIButton>();
        rows[2].creater = makeUIControlCreater<UILabelTTF>();
        rows[3].creater = makeUIControlCreater<UILabelFNT>();
        rows[4].creater = makeUIControlCreater<UIProgressBar>();
        rows[5].creater = makeUIControlCreater<UICheckBox>();
        rows[6].creater = makeUIControlCreater<UICheckBoxGroup>();
        rows[7].creater = makeUIControlCreater<UIMultiLayerCheckBoxGroup>();
        rows[8].creater = makeUIControlCreater<UIListView>();
        rows[9].creater = makeUIControlCreater<UISkillButton>();
        rows[10].creater = makeUIControlCreater<UIJoyStick>();
        rows[11].creater = makeUIControlCreater<UISlider>();
        rows[12].creater = makeUIControlCreater<UIRichTextSimple>();
        rows[13].creater = makeUIControlCreater<UIEditBox>();
        rows[14].creater = makeUIControlCreater<UIJoyStickWithFourButton>();
        rows[15].creater = makeUIControlCreater<UIFlowLayoutPanel>();
        rows[16].creater = makeUIControlCreater<UIShrinkGroup>();
        rows[17].creater = makeUIControlCreater<UIParticleBox>();
        rows[18].creater = makeUIControlCreater<UIScale9SpriteBox>();
        rows[19].creater = makeUIControlCreater<UIVideoPlayBox>();
        rows[20].creater = makeUIControlCreater<UIClipBox>();
        rows[21].creater = makeUIControlCreater<UIRelativeBox>();
        rows[22].creater = makeUIControlCreater<UIBGSprite>();
        rows[23].creater = makeUIControlCreater<UIDynamicCheckBoxGroup>();
        return rows;
    }();
    // The reference stays valid between calls because the vector is static.
    return table;
}

// Running this again after a custom creator was registered for an id from 0 to 23 puts the default
// back.
void registerUIDefaultCreater() {
    UIManager* ui = SingletonT<UIManager>::getInstance();
    for (const UIControlCreaterEntry& row : uiControlCreaterTable())
        ui->registerUIControlCreateFunc(row.id, row.creater);
}

}  // namespace kx
