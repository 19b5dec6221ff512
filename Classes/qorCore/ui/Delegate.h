#pragma once

#include <functional>
#include <map>
#include <vector>

namespace kx {

// A multicast callback list. Callbacks are kept in groups; `+=` appends to
// the current group. A call walks the groups in ascending key order, each in
// the order its callbacks were added, over a snapshot taken when the call
// began: callbacks added (or the list cleared) by a callback take effect
// with the next call, and the list may even be destroyed by its callbacks.
template <class R, class... Args>
class Delegate {
public:
    using Func = std::function<R(Args...)>;

    Delegate& operator+=(Func callback) {
        if (callback) _groups[_groupKey].push_back(std::move(callback));
        return *this;
    }

    void operator()(Args... args) const {
        const std::map<int, std::vector<Func>> snapshot = _groups;
        for (const auto& group : snapshot)
            for (const Func& callback : group.second) callback(args...);
    }

    // The group that `+=` appends to from now on (0 at construction).
    void setGroupKey(int key) { _groupKey = key; }
    int getGroupKey() const { return _groupKey; }

    bool empty() const { return _groups.empty(); }
    void clear() { _groups.clear(); }

private:
    int _groupKey = 0;
    std::map<int, std::vector<Func>> _groups;
};

}  // namespace kx
