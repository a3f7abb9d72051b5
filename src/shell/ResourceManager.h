#pragma once
#include <memory>
#include <string>

#include "core/ManagerInstance.h"
#include "platform/Resources.h"
#include "platform/Manager.h"

namespace korvane {

// Engine resources by name.
class ResourceManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_RESOURCEMANAGER;
    static ResourceManager* Instance() { return ManagerInstance<ResourceManager>::Instance(); }

    // None for an empty name; else the resource at that path under the assets.
    std::shared_ptr<Resource> GetResourceByName(const std::string& name) const;
    // Only when it is of the asked type.
    template <class T>
    std::shared_ptr<T> GetResourceByName(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(GetResourceByName(name));
    }

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ResourceManager"; }
};

} // namespace korvane
