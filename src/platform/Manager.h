#pragma once
#include <string>

#include "core/ManagerInstance.h"
#include "core/Utility.h"
#include "platform/Component.h"
#include "platform/Node.h"

namespace korvane {

// Base of the long-lived presentation-side services. Each manager is one instance, kept in
// the same ManagerInstance<T> registry as the model-side services, and lives under the
// managers' root, which persists across scene loads.
//
// A manager's Awake normally starts with `if (!RegisterSingle(this, "ClassName")) return;`
// and its OnDestroy calls `UnregisterSingle(this, "ClassName")`.
class Manager : public Component {
public:
    static Node* managersGO() { return _managersGO.get(); }
    static void SetManagersRoot(Node* rootGO);
    static Utility::ConditionalDebug DEBUGLOG_MANAGER_CREATION;

    std::string TypeName() const override { return "Manager"; }

protected:
    // Makes this manager's node a child of the root (a root of its own when there is none).
    void MoveUnderManagersGO(const std::string& className);

    // The usual rule: move under the root; a second instance logs `duplicateWarning`
    // (the class name + " recreation attempt" when empty) and its node is destroyed.
    template <class T>
    static bool RegisterSingle(T* self, const std::string& className, const std::string& duplicateWarning = "") {
        self->MoveUnderManagersGO(className);
        if (!ManagerInstance<T>::Register(self, duplicateWarning.empty() ? className + " recreation attempt"
                                                                         : duplicateWarning)) {
            if (self->node()) self->node()->Destroy();
            return false;
        }
        return true;
    }
    template <class T>
    static void UnregisterSingle(T* self, const std::string& className) {
        ManagerInstance<T>::Unregister(self, className);
    }

private:
    static Ref<Node> _managersGO;
};

} // namespace korvane
