#include "qorCore/ui/UIControlCreaters.h"

#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIAniBox.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UICheckBoxGroup.h"
#include "qorCore/widgets/UIEditBox.h"
#include "qorCore/widgets/UIJoyStick.h"
#include "qorCore/widgets/UIJoyStickWithFourButton.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "qorCore/widgets/UIMultiLayerCheckBoxGroup.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"
#include "qorCore/widgets/UISkillButton.h"
#include "qorCore/widgets/UISlider.h"

namespace kx {

const std::vector<UIControlCreaterEntry>& uiControlCreaterTable() {
    // Each id gets its widget class as the class lands; until then a plain
    // widget holds the element's place, so its subtree is still built.
    static const std::vector<UIControlCreaterEntry> table = [] {
        std::vector<UIControlCreaterEntry> rows;
        for (int id = 0; id <= 23; ++id) rows.push_back({id, makeUIControlCreater<UIBase>()});
        rows[0].creater = makeUIControlCreater<UIAniBox>();
        rows[1].creater = makeUIControlCreater<UIButton>();
        rows[2].creater = makeUIControlCreater<UILabelTTF>();
        rows[3].creater = makeUIControlCreater<UILabelFNT>();
        rows[5].creater = makeUIControlCreater<UICheckBox>();
        rows[6].creater = makeUIControlCreater<UICheckBoxGroup>();
        rows[7].creater = makeUIControlCreater<UIMultiLayerCheckBoxGroup>();
        rows[9].creater = makeUIControlCreater<UISkillButton>();
        rows[10].creater = makeUIControlCreater<UIJoyStick>();
        rows[11].creater = makeUIControlCreater<UISlider>();
        rows[13].creater = makeUIControlCreater<UIEditBox>();
        rows[14].creater = makeUIControlCreater<UIJoyStickWithFourButton>();
        rows[18].creater = makeUIControlCreater<UIScale9SpriteBox>();
        return rows;
    }();
    return table;
}

void registerUIDefaultCreater() {
    UIManager* ui = SingletonT<UIManager>::getInstance();
    for (const UIControlCreaterEntry& row : uiControlCreaterTable())
        ui->registerUIControlCreateFunc(row.id, row.creater);
}

}  // namespace kx
