#include "qorCore/ui/UIControlCreaters.h"

#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIEditBox.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"

namespace kx {

const std::vector<UIControlCreaterEntry>& uiControlCreaterTable() {
    // Each id gets its widget class as the class lands; until then a plain
    // widget holds the element's place, so its subtree is still built.
    static const std::vector<UIControlCreaterEntry> table = [] {
        std::vector<UIControlCreaterEntry> rows;
        for (int id = 0; id <= 23; ++id) rows.push_back({id, makeUIControlCreater<UIBase>()});
        rows[2].creater = makeUIControlCreater<UILabelTTF>();
        rows[3].creater = makeUIControlCreater<UILabelFNT>();
        rows[13].creater = makeUIControlCreater<UIEditBox>();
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
