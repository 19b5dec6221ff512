// The UI manager's refresh registries: the named events that serve as the
// program's event bus, the plain registry (one handler per owner) and the
// special registry (one handler per form and element name).
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace kx {

namespace {
void runOnMainThreadNextFrame(std::function<void()> fn) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}
}  // namespace

void UIManager::registerUIRefreshFunctionWithName(const std::string& name, UIBase* owner,
                                                  UIRefreshFunc handler) {
    // emplace keeps an owner's first handler.
    _namedRefresh[name].emplace(owner, std::move(handler));
}

size_t UIManager::getUIRefreshFunctionCount(const std::string& name) const {
    auto entry = _namedRefresh.find(name);
    return entry == _namedRefresh.end() ? 0 : entry->second.size();
}

void UIManager::runNamedRefresh(const std::string& name) {
    auto entry = _namedRefresh.find(name);
    if (entry == _namedRefresh.end()) return;
    // A handler may take owners off the stage (and out of the registry) or
    // subscribe new ones: walk the owners present now, and call each only
    // while it is still subscribed.
    std::vector<UIBase*> owners;
    owners.reserve(entry->second.size());
    for (const auto& subscription : entry->second) owners.push_back(subscription.first);
    for (UIBase* owner : owners) {
        auto current = _namedRefresh.find(name);
        if (current == _namedRefresh.end()) return;
        auto subscription = current->second.find(owner);
        if (subscription == current->second.end() || !subscription->second) continue;
        const UIRefreshFunc handler = subscription->second;
        handler();
    }
}

void UIManager::callUIRefreshFunctionsWithName(const std::string& name, bool deferred) {
    if (!deferred) {
        runNamedRefresh(name);
        return;
    }
    if (!_pendingNames.insert(name).second) return;  // the queued run covers this fire
    runOnMainThreadNextFrame([this, name] {
        if (isDestroyed()) return;
        runNamedRefresh(name);
        _pendingNames.erase(name);
    });
}

void UIManager::removeUIRefreshByNameFunction(UIBase* owner) {
    for (auto it = _namedRefresh.begin(); it != _namedRefresh.end();) {
        it->second.erase(owner);
        it = it->second.empty() ? _namedRefresh.erase(it) : std::next(it);
    }
}

void UIManager::removeUIRefreshByNameFunction(const std::string& name) { _namedRefresh.erase(name); }

void UIManager::registerUIRefreshFunction(UIBase* owner, UIRefreshFunc handler) {
    _plainRefresh[owner] = std::move(handler);
}

void UIManager::callUIRefreshFunctions(bool deferred) {
    auto runAll = [this] {
        std::vector<UIBase*> owners;
        for (const auto& entry : _plainRefresh) owners.push_back(entry.first);
        for (UIBase* owner : owners) {
            auto entry = _plainRefresh.find(owner);
            if (entry == _plainRefresh.end() || !entry->second) continue;
            const UIRefreshFunc handler = entry->second;
            handler();
        }
    };
    if (!deferred) {
        runAll();
        return;
    }
    if (_plainPending) return;
    _plainPending = true;
    runOnMainThreadNextFrame([this, runAll] {
        if (isDestroyed()) return;
        _plainPending = false;
        runAll();
    });
}

void UIManager::removeUIRefreshFunction(UIBase* owner) { _plainRefresh.erase(owner); }

void UIManager::registerSpecialUIRefreshFunction(const std::string& formName, const std::string& elementName,
                                                 UIRefreshFunc handler) {
    _specialRefresh[formName][elementName] = std::move(handler);
}

void UIManager::registerSpecialUIRefreshFunction(UIBase* widget, UIRefreshFunc handler) {
    if (!widget) return;
    registerSpecialUIRefreshFunction(widget->getFormName(), widget->getElementName(), std::move(handler));
}

void UIManager::callSpecialUIRefreshFunctions(const std::string& formName, const std::string& elementName) {
    auto form = _specialRefresh.find(formName);
    if (form == _specialRefresh.end()) return;
    auto element = form->second.find(elementName);
    if (element == form->second.end() || !element->second) return;
    const UIRefreshFunc handler = element->second;
    handler();
}

void UIManager::removeSpecialUIRefreshFunction(const std::string& formName, const std::string& elementName) {
    auto form = _specialRefresh.find(formName);
    if (form == _specialRefresh.end()) return;
    form->second.erase(elementName);
    if (form->second.empty()) _specialRefresh.erase(form);
}

void UIManager::removeAllSpecialUIRefreshFunction() { _specialRefresh.clear(); }

void UIManager::clearRefreshRegistries() {
    _namedRefresh.clear();
    _pendingNames.clear();
    _plainRefresh.clear();
    _plainPending = false;
    _specialRefresh.clear();
}

}  // namespace kx
