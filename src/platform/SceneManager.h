#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"

namespace korvane {

class Engine;
class Node;
class Scene;

enum class LoadSceneMode { eSingle, eAdditive };

// The progress of one scene load. A load takes a frame or more; it then waits at 0.9 while
// its activation is held, and is done once activated.
class AsyncOperation {
public:
    bool isDone() const { return _done; }
    float progress() const { return _progress; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return _sceneName; }
    bool failed() const { return _failed; }

private:
    friend class SceneManager;
    std::string _sceneName;
    LoadSceneMode _mode = LoadSceneMode::eSingle;
    int _framesLeft = 1;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    std::unique_ptr<Scene> _scene;
};

// A loaded scene: a name and the roots its builder made.
class Scene {
public:
    const std::string& name() const { return _name; }
    int id() const { return _id; }
    // A root node of this scene. While the scene loads its roots are not yet in the world,
    // so components added to them wake only when the scene activates.
    Node* CreateRoot(const std::string& name, bool active = true);

private:
    friend class SceneManager;
    friend class Engine;
    Scene(Engine* engine, std::string name, int id) : _engine(engine), _name(std::move(name)), _id(id) {}
    Engine* _engine;
    std::string _name;
    int _id;
    std::vector<std::unique_ptr<Node>> _stagedRoots;
};

// Named scenes. A scene is a builder function registered under its name; loading runs the
// builder into a staged scene, and activation puts its roots into the world. In single
// (replacing) mode activation first destroys the roots of every earlier scene, except the
// roots that persist across loads. Loads activate in the order they were started: a load
// whose activation is held keeps the later ones waiting.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine* engine) : _engine(engine) {}
    ~SceneManager();

    void RegisterScene(const std::string& name, Builder builder, int loadFrames = 1);
    bool HasScene(const std::string& name) const;

    // Null (with a warning) for a name that is not registered.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::eSingle);
    // Loads and activates at once.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::eSingle);

    // The scenes loaded and active, oldest first.
    std::vector<std::string> LoadedSceneNames() const;
    bool IsLoaded(const std::string& name) const;

    // Called once per frame by the engine.
    void Update();

private:
    struct Entry {
        Builder builder;
        int loadFrames = 1;
    };
    void Activate(AsyncOperation& op);

    Engine* _engine;
    std::map<std::string, Entry> _registry;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
    std::vector<std::pair<int, std::string>> _loaded;  // id, name
    int _nextId = 1;
};

} // namespace korvane
