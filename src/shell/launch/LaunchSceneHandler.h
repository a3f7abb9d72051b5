#pragma once
#include <string>

#include "core/Utility.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace korvane {

// The single-instance rule of the handlers that live in the launch's scenes (the logo
// splashes, the launch splashes, the name entry): the first of a class registers; a second
// one stands down silently (its node goes inactive and it does nothing more). Instance()
// gives the registered handler only once it is ready, from just before its first frame.
// Destroying a handler that is not the registered one logs "destroying extra instance of ".
template <class T>
class LaunchSceneHandler : public Component {
public:
    static T* Instance() {
        T* t = _instance.get();
        return (t && t->ready) ? t : nullptr;
    }

    bool ready = false;

    void OnDestroy() override {
        if (_instance.get() == this) _instance = nullptr;
        else Utility::DebugWarning("destroying extra instance of " + TypeName());
    }

protected:
    // Called first in Awake; false for a second handler, which then has stood down.
    bool RegisterOrStandDown() {
        ready = false;
        if (_instance && _instance.get() != this) {
            if (node()) node()->SetActive(false);
            return false;
        }
        _instance = static_cast<T*>(this);
        return true;
    }
    bool registered() const { return _instance.get() == this; }

private:
    static inline Ref<T> _instance;
};

} // namespace korvane
