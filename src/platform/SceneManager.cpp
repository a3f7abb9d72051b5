/*
 * Loads registered scenes by running their builder functions and moves the resulting roots into
 * the engine's world. LoadSceneAsync queues an operation, Update counts its frames down and
 * activates ready ones from the front, and LoadScene bypasses that queue. During activation the
 * builder stages roots through Scene::CreateRoot, and Activate then hands their ownership to the
 * engine before waking them.
 */
#include "platform/SceneManager.h"

#include <algorithm>

#include "core/Utility.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace korvane {

Node* Scene::CreateRoot(const std::string& name, bool active) {
    // Made in the world, then taken out into the staged list until the scene activates.
    Node* n = _engine->CreateNode("__staging__", nullptr, false);
    auto& roots = _engine->RootStorage();
    // CreateNode must have added the node to RootStorage. Ownership moves from there to the staged
    // list, while n keeps pointing at the same node.
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == n; });
    std::unique_ptr<Node> owned = std::move(*it);
    roots.erase(it);
    owned->SetName(name);
    owned->_inWorld = false;
    owned->_activeSelf = active;
    owned->_sceneId = _id;
    owned->_rootList = &_stagedRoots;
    _stagedRoots.push_back(std::move(owned));
    return n;
}

SceneManager::~SceneManager() {
    for (auto& op : _pending)
        if (op->_scene) op->_scene->_stagedRoots.clear();
}

void SceneManager::RegisterScene(const std::string& name, Builder builder, int loadFrames) {
    // At least one frame, which also keeps the division by loadFrames in Update away from zero.
    _registry[name] = Entry{std::move(builder), std::max(1, loadFrames)};
}

bool SceneManager::HasScene(const std::string& name) const { return _registry.count(name) > 0; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto it = _registry.find(name);
    if (it == _registry.end()) {
        Utility::DebugWarning("SceneManager", "no scene named " + name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneName = name;
    op->_mode = mode;
    op->_framesLeft = it->second.loadFrames;
    _pending.push_back(op);
    return op;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    if (!op) return false;
    // Skip the queue: build and activate now.
    _pending.erase(std::find(_pending.begin(), _pending.end(), op));
    op->_framesLeft = 0;
    Activate(*op);
    return true;
}

void SceneManager::Update() {
    int total = 0;
    for (auto& op : _pending) {
        auto& entry = _registry[op->_sceneName];
        total = entry.loadFrames;
        if (op->_framesLeft > 0) --op->_framesLeft;
        // Queued loads count down together, even behind a held one. With loadFrames 3 the progress
        // goes 0.3, 0.6, 0.9; the last tenth comes with activation.
        op->_progress = 0.9f * float(total - op->_framesLeft) / float(total);
    }
    // Activate in order; a held activation holds the ones behind it.
    while (!_pending.empty()) {
        auto op = _pending.front();
        if (op->_framesLeft > 0 || !op->allowSceneActivation) break;
        // Taken off before activation, so a builder that starts another load can change the queue
        // without upsetting this loop.
        _pending.erase(_pending.begin());
        Activate(*op);
    }
}

void SceneManager::Activate(AsyncOperation& op) {
    int id = _nextId++;
    op._scene.reset(new Scene(_engine, op._sceneName, id));
    _engine->SetSceneName(id, op._sceneName);
    // Roots made while the builder runs belong to the new scene.
    int previous = _engine->CurrentSceneId();
    _engine->SetCurrentSceneId(id);
    _registry[op._sceneName].builder(*op._scene);

    // The builder has already run, so the old scenes are still there while the new one is built. A
    // replacing load keeps the new id current; an additive one gives it back to the earlier scene,
    // if there was one.
    if (op._mode == LoadSceneMode::eSingle) {
        _engine->UnloadScenesExcept(id);
        _loaded.clear();
    } else if (previous != 0) {
        _engine->SetCurrentSceneId(previous);
    }
    _loaded.push_back({id, op._sceneName});

    // Into the world: the roots wake (Awake, OnEnable) in the order the builder made them.
    auto staged = std::move(op._scene->_stagedRoots);
    op._scene->_stagedRoots.clear();
    auto& roots = _engine->RootStorage();
    std::vector<Node*> woken;
    for (auto& r : staged) {
        Node* raw = r.get();
        raw->_rootList = &roots;
        raw->_creationIndex = _engine->NextCreationIndex();
        raw->SetInWorldTree(true);
        roots.push_back(std::move(r));
        woken.push_back(raw);
    }
    // A second pass, so the scene's roots are all in the world before the first one wakes.
    for (Node* r : woken) r->RefreshActiveInHierarchy(true);
    op._progress = 1.0f;
    op._done = true;
}

std::vector<std::string> SceneManager::LoadedSceneNames() const {
    std::vector<std::string> out;
    for (auto& [id, name] : _loaded) out.push_back(name);
    return out;
}

bool SceneManager::IsLoaded(const std::string& name) const {
    return std::any_of(_loaded.begin(), _loaded.end(), [&](auto& p) { return p.second == name; });
}

} // namespace korvane
