#pragma once
#include <string>

#include "core/Utility.h"

namespace korvane {

// The single-instance rule of the long-lived services: the first one registers, a second
// one is told so (and its owner removes it), and only the registered one clears the slot.
template <class T>
class ManagerInstance {
public:
    static T* Instance() { return _instance; }

    // True when `self` became the instance; otherwise logs `duplicateWarning`.
    static bool Register(T* self, const std::string& duplicateWarning) {
        if (_instance != nullptr && _instance != self) {
            Utility::DebugWarning(duplicateWarning);
            return false;
        }
        _instance = self;
        return true;
    }

    static void Unregister(T* self, const std::string& className) {
        if (_instance == self) {
            _instance = nullptr;
        } else {
            Utility::DebugWarning("destroying extra instance of " + className);
        }
    }

private:
    static inline T* _instance = nullptr;
};

} // namespace korvane
