/*
 * Builds a dimmed screen with holes in it and lays the form "guide" on top. init sets up the
 * clipper, whose stencil starts empty, then looks up the controls; showMask, addMask and
 * removeMask afterwards change only the stencil's children. Each hole sprite bears its control's
 * name, which is how it is found again. Without the form, lookups give null and the control
 * methods do nothing, so callers need no special case.
 */
#include "board/GuideLayer.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UILabelBase.h"

namespace {
const char* const kTag = "GuideLayer";
}

GuideLayer* GuideLayer::create() {
    GuideLayer* layer = new GuideLayer();
    if (!layer->init()) {
        // Not auto-released yet, so the reference from new has to be given up here.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GuideLayer::~GuideLayer() = default;

bool GuideLayer::init() {
    if (!Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size screen = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    // The holes are cut by the stencil's opaque pixels, never by a picture
    // with the holes painted in: the holes follow the controls wherever the
    // layout puts them.
    _stencil = engine::Node::create();
    _clipper = engine::ClippingNode::create(_stencil);
    // Inverted, the dim layer is drawn where the stencil is not opaque; the alpha threshold keeps
    // the transparent corners of a hole picture dim.
    _clipper->setInverted(true);
    _clipper->setAlphaThreshold(kHoleAlphaThreshold);
    _dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), screen.width, screen.height);
    _dim->setPosition(origin);
    _clipper->addChild(_dim, -1);
    // Below the form at z 1, so the texts and buttons are not dimmed.
    addChild(_clipper, 0);

    _form = kx::SingletonT<kx::UIManager>::getInstance()->createFormByName(kFormName, false);
    if (!_form) {
        ENGINE_LOGW(kTag, "no form \"%s\": the guide shows the dim layer only", kFormName);
        // Still a success: the layer can be used, but no hole can be cut, as addMask finds no
        // control to cover.
        return true;
    }
    addChild(_form, kFormZOrder);
    // A control of another type gives null here, and setText then logs it when it is used.
    _tb1 = dynamic_cast<kx::UILabelBase*>(findControl("tb1"));
    _tb2 = dynamic_cast<kx::UILabelBase*>(findControl("tb2"));
    _bt1 = findControl("bt1");
    _bt2 = findControl("bt2");
    _or1 = findControl("or1");
    for (const char* name : {"tb1", "tb2", "bt1", "bt2", "or1", "or6", "or11"})
        if (!findControl(name)) ENGINE_LOGW(kTag, "the form \"%s\" has no control \"%s\"", kFormName, name);
    if (_bt2) _bt2->setVisible(false);
    return true;
}

kx::UIBase* GuideLayer::findControl(const std::string& name) const {
    return _form ? _form->findChildByName(_form->getFormName(), name) : nullptr;
}

kx::UIBase* GuideLayer::getControl(const std::string& name) const {
    kx::UIBase* control = findControl(name);
    if (!control && _form)
        ENGINE_LOGW(kTag, "the form \"%s\" has no control \"%s\"", kFormName, name.c_str());
    return control;
}

void GuideLayer::setControlVisible(const std::string& name, bool visible) {
    // The form's own controls were checked when it was built.
    if (kx::UIBase* control = findControl(name)) control->setVisible(visible);
}

void GuideLayer::setText(const std::string& label, const std::string& key) {
    kx::UILabelBase* target = label == "tb1" ? _tb1 : label == "tb2" ? _tb2 : nullptr;
    if (!target) target = dynamic_cast<kx::UILabelBase*>(findControl(label));
    // Without a form nothing is logged, since init has already reported that.
    if (target)
        target->setString(key);
    else if (_form)
        ENGINE_LOGW(kTag, "the form \"%s\" has no label \"%s\"", kFormName, label.c_str());
}

void GuideLayer::hide() {
    setVisible(false);
    for (kx::UIBase* button : {_bt1, _bt2}) {
        if (!button) continue;
        // Making a button visible again does not bring back its touch; whoever shows it must
        // enable that too, as GuideController::start does.
        button->setEnableUserTouch(false);
        button->setVisible(false);
    }
}

void GuideLayer::showMask(const std::vector<std::string>& controls,
                          const std::vector<std::string>& pictures) {
    // This also drops holes added singly through addMask, such as the one over the board, so those
    // must be added again afterwards.
    _stencil->removeAllChildren();
    for (size_t i = 0; i < controls.size(); ++i) {
        // With three controls and two pictures, the third control gets no hole. Surplus pictures
        // are ignored.
        if (i >= pictures.size()) {
            ENGINE_LOGW(kTag, "the hole \"%s\" has no picture; skipped", controls[i].c_str());
            continue;
        }
        addMask(controls[i], pictures[i]);
    }
}

void GuideLayer::addMask(const std::string& control, const std::string& picture) {
    // The first picture stays: to change it, remove the hole before adding it again.
    if (hasMask(control)) return;
    kx::UIBase* target = getControl(control);
    if (!target) return;
    engine::Sprite* hole = engine::Sprite::create(picture + ".png");
    if (!hole) {
        ENGINE_LOGW(kTag, "no hole picture \"%s.png\" for \"%s\"; skipped", picture.c_str(), control.c_str());
        return;
    }
    const engine::Size picked = hole->getContentSize();
    const engine::Size wanted = target->getContentSize();
    // Guards the division; a picture of no size stays unscaled. A 50 x 50 picture over a 200 x 100
    // control is scaled by 4 and 2.
    if (picked.width > 0 && picked.height > 0)
        hole->setScale(wanted.width / picked.width, wanted.height / picked.height);
    // The position is read once, so a control that moves later leaves its hole behind until the
    // mask is rebuilt. It is used unconverted as a position in the stencil, which fits while
    // overlay and stencil are neither moved nor scaled.
    hole->setPosition(target->getWorldPosition());
    hole->setName(control);
    _stencil->addChild(hole);
}

void GuideLayer::removeMask(const std::string& control) {
    if (engine::Node* hole = _stencil->getChildByName(control)) _stencil->removeChild(hole);
}

bool GuideLayer::hasMask(const std::string& control) const {
    return _stencil->getChildByName(control) != nullptr;
}

engine::Vec2 GuideLayer::getUIBaseWorldPos(const std::string& control) const {
    kx::UIBase* target = getControl(control);
    return target ? target->getWorldPosition() : engine::Vec2::ZERO;
}

void GuideLayer::hideTileBg() {
    if (!_or1) return;
    kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(_or1, kTileBgActionId, -1);
}
