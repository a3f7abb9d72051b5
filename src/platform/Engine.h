#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

struct SDL_Window;

namespace korvane {

class Component;
class Input;
class Node;
class Renderer;
class SceneManager;
class SequenceRunner;
class TweenRunner;

// The frame loop and the world it runs: the roots of every loaded scene, the renderer (an
// SDL window, the same offscreen, or the null renderer), input, sequences and tweens.
// One engine exists at a time; Engine::Current() is it.
//
// A frame: events -> input (pointer hit-testing, keyboard text to the focused field) ->
// scene loads -> Start of new components -> Update -> sequences -> tweens -> layout (sizes
// from the content up, then rects from the roots down) -> draw -> deferred destroys.
class Engine {
public:
    enum class Backend {
        eNull,       // no window, null renderer: tests and benchmarks
        eOffscreen,  // SDL offscreen driver, software renderer: screenshots
        eWindow,     // a real resizable window (software renderer on a driver with no display)
    };
    struct Config {
        Backend backend = Backend::eNull;
        std::string title = "Korvane";
        int windowWidth = 450;  // a phone-shaped window; the logical 720x1280 scales into it
        int windowHeight = 800;
        Color clearColor = Color::Black();
        // Device pixels per logical pixel of the null renderer (benchmarks).
        float nullPixelScale = 1.0f;
    };

    Engine();
    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // False when the window or renderer asked for could not be made (a warning says why).
    bool ok() const { return _ok; }
    const Config& config() const { return _config; }

    // Nodes. A root made here belongs to the newest loaded scene (or to no scene).
    Node* CreateNode(const std::string& name, Node* parent = nullptr, bool active = true);
    // All roots in draw order.
    std::vector<Node*> Roots() const;
    // A node by path from the roots ("Canvas/Panel/OK"), or null.
    Node* Find(const std::string& path) const;
    // Destroyed at the end of the current frame (of the next one when called between frames).
    void Destroy(Node* node);
    void Destroy(Component* component);
    // Moves the node's root to the persistent roots, kept across scene replacement.
    void DontDestroyOnLoad(Node* node);

    SceneManager& scenes() { return *_scenes; }
    Input& input() { return *_input; }
    SequenceRunner& sequences() { return *_sequences; }
    TweenRunner& tweens() { return *_tweens; }
    Renderer& renderer() { return *_renderer; }
    SDL_Window* window() const { return _window; }

    // One frame with an explicit frame time. When the installed clock is a ManualClock it is
    // advanced by the same amount first, so frame time and wall time move together.
    void Frame(double deltaSeconds);
    // `n` frames of `deltaSeconds` each.
    void RunFrames(int n, double deltaSeconds = 1.0 / 60.0);
    // Runs frames until `condition` holds or `maxFrames` have passed; true if it held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 6000, double deltaSeconds = 1.0 / 60.0);
    // The real loop: frame times from the clock's steady seconds, until Quit or the window closes.
    void Run();
    void Quit() { _quit = true; }
    bool quitRequested() const { return _quit; }

    // Writes the next frame, as drawn, to a PNG before it is presented.
    void RequestScreenshot(const std::string& pngPath) { _screenshotPath = pngPath; _screenshotOk = false; }
    bool screenshotWritten() const { return _screenshotOk; }
    // Draws the world as it stands, with no frame played (nothing updates, no time passes),
    // into a PNG. False when it could not be written.
    bool CaptureScreenshot(const std::string& pngPath);

    // Application pause / resume, passed to every active component.
    void NotifyApplicationPause(bool paused);
    // Tells every active component that the application is closing (once; Run does it when
    // its loop ends).
    void NotifyApplicationQuit();

    uint64_t frameCount() const { return _frameCount; }
    double time() const { return _time; }               // frame time summed
    float deltaTime() const { return _deltaTime; }
    bool inFrame() const { return _inFrame; }
    // The window's pixels to logical coordinates (letterboxing included).
    Vec2 WindowToLogical(Vec2 windowPixels) const;

    // Internal: lifecycle plumbing used by nodes and components.
    void NodeActivated(Node* node);
    void NodeDeactivated(Node* node);
    void ComponentAdded(Component* c);
    uint64_t NextCreationIndex() { return ++_creationCounter; }
    int CurrentSceneId() const { return _currentSceneId; }
    void SetCurrentSceneId(int id) { _currentSceneId = id; }
    std::vector<std::unique_ptr<Node>>& RootStorage() { return _roots; }
    const std::string& SceneNameOf(int sceneId) const;
    void SetSceneName(int sceneId, const std::string& name);
    // Removes (and destroys) every root of the given scenes except persistent ones.
    void UnloadScenesExcept(int keepSceneId);

private:
    void PumpEvents();
    void CollectComponents(std::vector<Component*>& out);
    void LayoutAndDraw();
    void FlushDestroys();
    void TearDown(Node* node);
    void TearDown(Component* c);
    void DestroyNow(Node* node);

    Config _config;
    bool _ok = true;
    bool _quit = false;
    bool _inFrame = false;
    bool _sdlVideo = false;
    SDL_Window* _window = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<Input> _input;
    std::unique_ptr<SequenceRunner> _sequences;
    std::unique_ptr<TweenRunner> _tweens;
    std::vector<std::unique_ptr<Node>> _roots;
    std::vector<Node*> _destroyNodes;
    std::vector<Component*> _destroyComponents;
    std::vector<std::pair<int, std::string>> _sceneNames;
    std::vector<Component*> _scratch;
    std::string _screenshotPath;
    bool _screenshotOk = false;
    bool _paused = false;
    bool _quitNotified = false;
    Vec2 _lastMouse;
    uint64_t _frameCount = 0;
    uint64_t _creationCounter = 0;
    double _time = 0.0;
    float _deltaTime = 0.0f;
    int _currentSceneId = 0;
};

} // namespace korvane
