#pragma once
#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/Manager.h"

namespace korvane {

// A service of the game model (a plain class that registers itself as the single instance
// when made) as one of the engine's managers: made when the component wakes, under the
// managers' root; a second one is refused by the model's own rule (its warning), and the
// component's node is then destroyed. The model goes with the component.
template <class T>
class ModelManager : public Manager {
public:
    explicit ModelManager(std::string className) : _className(std::move(className)) {}

    T* model() const { return _model.get(); }

    void Awake() override {
        MoveUnderManagersGO(_className);
        _model = MakeModel();
        if (_model && _model->registered()) return;
        _model.reset();
        if (node()) node()->Destroy();
    }
    void OnDestroy() override { _model.reset(); }
    std::string TypeName() const override { return _className; }

protected:
    virtual std::unique_ptr<T> MakeModel() { return std::make_unique<T>(); }
    std::unique_ptr<T> _model;

private:
    std::string _className;
};

} // namespace korvane
