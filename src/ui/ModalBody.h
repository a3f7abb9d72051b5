#pragma once
#include <memory>

#include "platform/Component.h"
#include "ui/ModalTypes.h"

namespace korvane {

// The content of one modal screen; the shared Modal frame on the same panel drives it.
class ModalBody : public Component {
public:
    std::shared_ptr<IModalPassedData> dataPassedIn;

    // The record of this entry when it is a T (a parameter record, or a game record passed
    // through AsModalData), else null.
    template <class T>
    std::shared_ptr<T> GetPassedInData() const {
        if (!dataPassedIn) return nullptr;
        if constexpr (std::is_base_of_v<IModalPassedData, T>) {
            return std::dynamic_pointer_cast<T>(dataPassedIn);
        } else {
            auto ref = std::dynamic_pointer_cast<ModalRecordRef<T>>(dataPassedIn);
            return ref ? ref->record : nullptr;
        }
    }
    void SetPassedInData(std::shared_ptr<IModalPassedData> dataIn) { dataPassedIn = std::move(dataIn); }
    void ClearPassedInData() { dataPassedIn.reset(); }

    virtual void RefreshOnEachEntry() = 0;
    virtual void RequestDeactivate() = 0;
    virtual void ActuallyDeactivate() = 0;

    std::string TypeName() const override { return "ModalBody"; }
};

} // namespace korvane
