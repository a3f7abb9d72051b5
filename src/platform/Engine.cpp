/*
 * Runs the game loop and owns what it drives: the window and renderer, the node tree, the input,
 * the scenes, the sequences and the tweens. A frame takes events and input, updates the scenes,
 * starts and updates components, advances sequences and tweens, then lays out and draws.
 * Destroying an object only marks and queues it; the last step of the frame tears it down and
 * frees it, so raw pointers gathered during the frame hold until then. Flags on the components
 * pair OnEnable with OnDisable and keep Start to one call.
 */
#include "platform/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "core/Clock.h"
#include "core/Utility.h"
#include "core/Utility_Platform.h"
#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/Fonts.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/SdlRenderer.h"
#include "platform/SequenceRunner.h"
#include "platform/TweenRunner.h"

namespace korvane {

namespace {
Engine* gCurrent = nullptr;
}

Engine* Engine::Current() { return gCurrent; }

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config) : _config(std::move(config)) {
    if (gCurrent) Utility::DebugWarning("Engine", "a second engine replaces the current one");
    gCurrent = this;
    // Scenes and input receive the engine while it is still being built: there is no window or
    // renderer yet, so their constructors must not ask for one.
    _scenes = std::make_unique<SceneManager>(this);
    _input = std::make_unique<Input>(this);
    _sequences = std::make_unique<SequenceRunner>();
    _tweens = std::make_unique<TweenRunner>();
    // Scene 0 has an empty name and stays first in the list, so SceneNameOf has an entry to fall
    // back on for an unknown id.
    _sceneNames.push_back({0, ""});

    if (!TTF_WasInit() && TTF_Init() != 0) Utility::DebugWarning("Engine", std::string("TTF_Init failed: ") + TTF_GetError());
    Fonts::LoadAhead();
    IMG_Init(IMG_INIT_PNG);

    if (_config.backend != Backend::eNull) {
        // The last argument is 0, so a driver already set in the environment is kept.
        if (_config.backend == Backend::eOffscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Utility::DebugWarning("Engine", std::string("SDL video could not start: ") + SDL_GetError());
            _ok = false;
        } else {
            _sdlVideo = true;
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            // With no display (screenshots, or a window asked for on the offscreen or dummy
            // driver) the software renderer draws into the window's plain-memory surface; an
            // accelerated one would run a GL rasteriser on the CPU for nothing to see.
            const bool software = _config.backend == Backend::eOffscreen ||
                                  SdlRenderer::IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
            // Without this SDL would load a GL stack just to copy that surface.
            if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            if (_config.backend == Backend::eOffscreen) flags |= SDL_WINDOW_HIDDEN;
            _window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       _config.windowWidth, _config.windowHeight, flags);
            if (!_window) {
                Utility::DebugWarning("Engine", std::string("no window: ") + SDL_GetError());
                _ok = false;
            } else {
                auto r = std::make_unique<SdlRenderer>(_window, software);
                if (!r->Valid()) _ok = false;
                else _renderer = std::move(r);
                int w = 0, h = 0;
                SDL_GetWindowSize(_window, &w, &h);
                Utility_Platform::SetScreenSize(w, h);
            }
        }
    }
    // Reached with no renderer for the null backend and after a failed start alike. Drawing code
    // can then use _renderer without a null check, while _ok tells the two cases apart.
    if (!_renderer) _renderer = std::make_unique<NullRenderer>(_config.nullPixelScale);
}

Engine::~Engine() {
    // Shut down as a frame end would: every node gets its OnDisable / OnDestroy.
    _inFrame = false;
    std::vector<Node*> roots;
    for (auto& r : _roots) roots.push_back(r.get());
    for (Node* r : roots) Destroy(r);
    FlushDestroys();
    // Cleared after the flush, because TearDown still stops sequences through this runner.
    _sequences->Clear();
    _tweens->Clear();
    _roots.clear();
    _scenes.reset();  // after the nodes: an OnDestroy may still ask for it
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // A newer engine may have taken over the pointer, and then it must stay.
    if (gCurrent == this) gCurrent = nullptr;
}

Node* Engine::CreateNode(const std::string& name, Node* parent, bool active) {
    auto n = std::unique_ptr<Node>(new Node(this, name));
    Node* raw = n.get();
    // The node's own flag, its parent, scene and world membership are all in place before
    // RefreshActiveInHierarchy runs. A child takes its scene from the parent, a root from the
    // current scene id.
    raw->_activeSelf = active;
    if (parent) {
        raw->_parent = parent;
        raw->_sceneId = parent->_sceneId;
        raw->_inWorld = parent->_inWorld;
        parent->_children.push_back(std::move(n));
        raw->RefreshActiveInHierarchy(parent->_activeInHierarchy);
    } else {
        raw->_sceneId = _currentSceneId;
        raw->_inWorld = true;
        raw->_rootList = &_roots;
        _roots.push_back(std::move(n));
        raw->RefreshActiveInHierarchy(true);
    }
    return raw;
}

// Gives a sorted copy, lower draw layers first and older nodes first within a layer. Roots created
// in the order A, B, C with layers 1, 0, 0 come out as B, C, A. The order governs lookup, updates
// and drawing, and a copy lets callbacks add roots while a caller walks it.
std::vector<Node*> Engine::Roots() const {
    std::vector<Node*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots) out.push_back(r.get());
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
        if (a->drawLayer != b->drawLayer) return a->drawLayer < b->drawLayer;
        return a->_creationIndex < b->_creationIndex;
    });
    return out;
}

Node* Engine::Find(const std::string& path) const {
    size_t slash = path.find('/');
    // For "A/B/C" the head is "A" and the root's own Find gets "B/C"; without a slash, npos makes
    // the head the whole path. Several roots may share a name, so one that lacks the rest of the
    // path does not end the search.
    std::string head = path.substr(0, slash);
    for (Node* r : Roots()) {
        if (r->name() != head || r->pendingDestroy()) continue;
        if (slash == std::string::npos) return r;
        if (Node* f = r->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

void Engine::Destroy(Node* node) {
    // A second request for the same node is ignored, which keeps the queue free of duplicates that
    // would be freed twice.
    if (!node || node->_pendingDestroy) return;
    node->_pendingDestroy = true;
    _destroyNodes.push_back(node);
}

void Engine::Destroy(Component* c) {
    // A component of a node being torn down is freed with that node; queued here it would leave a
    // pointer to freed memory.
    if (!c || c->_pendingDestroy || (c->_node && c->_node->_tearingDown)) return;
    c->_pendingDestroy = true;
    _destroyComponents.push_back(c);
}

void Engine::DontDestroyOnLoad(Node* node) {
    if (!node) return;
    Node* r = node->root();
    // The mark goes on the root because UnloadScenesExcept looks at roots only, so the whole tree
    // around the node survives.
    r->_persist = true;
}

void Engine::NodeActivated(Node* node) {
    // An index, not an iterator: a callback that adds a component may move the vector's storage,
    // and the loop then reaches the new one too.
    for (size_t i = 0; i < node->_components.size(); ++i) {
        Component* c = node->_components[i].get();
        if (c->_pendingDestroy) continue;
        if (!c->_awoken) {
            // Set before the call, so that an Awake which switches its node off and on again is
            // not run a second time.
            c->_awoken = true;
            c->Awake();
        }
        // Awake may have turned the node off again or moved it.
        if (!node->_activeInHierarchy) return;
        if (c->_enabled && !c->_enabledCalled && !c->_pendingDestroy) {
            c->_enabledCalled = true;
            c->OnEnable();
        }
    }
}

void Engine::NodeDeactivated(Node* node) {
    for (size_t i = 0; i < node->_components.size(); ++i) {
        Component* c = node->_components[i].get();
        // Done for disabled components too, and before OnDisable, which thus already sees the new
        // count and its sequences stopped.
        ++c->_deactivations;
        _sequences->StopOwnedBy(c);
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
    }
}

void Engine::ComponentAdded(Component* c) {
    Node* n = c->_node;
    // On an inactive node nothing runs yet; NodeActivated wakes the component when the node
    // becomes active.
    if (!n->_activeInHierarchy) return;
    c->_awoken = true;
    c->Awake();
    // Checked afresh because Awake may have deactivated the node, disabled the component or
    // destroyed it.
    if (n->_activeInHierarchy && c->_enabled && !c->_enabledCalled && !c->_pendingDestroy) {
        c->_enabledCalled = true;
        c->OnEnable();
    }
}

const std::string& Engine::SceneNameOf(int sceneId) const {
    for (auto& [id, name] : _sceneNames)
        if (id == sceneId) return name;
    return _sceneNames.front().second;
}

void Engine::SetSceneName(int sceneId, const std::string& name) {
    for (auto& [id, n] : _sceneNames)
        if (id == sceneId) {
            n = name;
            return;
        }
    _sceneNames.push_back({sceneId, name});
}

void Engine::UnloadScenesExcept(int keepSceneId) {
    // Destroy only queues here, so _roots does not change under the loop.
    for (auto& r : _roots)
        if (!r->_persist && r->_sceneId != keepSceneId) Destroy(r.get());
}

void Engine::NotifyApplicationPause(bool paused) {
    // Minimising and hiding can both report the same change; repeats stop here, so components hear
    // each change once.
    if (paused == _paused) return;
    _paused = paused;
    // Gathered first, since a handler may create or move nodes. Each component is tested again
    // just before its call, as an earlier handler may have switched it off.
    std::vector<Component*> all;
    CollectComponents(all);
    for (Component* c : all)
        if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Engine::NotifyApplicationQuit() {
    if (_quitNotified) return;
    _quitNotified = true;
    std::vector<Component*> all;
    CollectComponents(all);
    for (Component* c : all)
        if (c->IsActiveAndEnabled()) c->OnApplicationQuit();
}

namespace {
// Depth first, a node's components before those of its children; an inactive node leaves out its
// whole subtree.
void Collect(Node* n, std::vector<Component*>& out) {
    if (!n->activeInHierarchy()) return;
    for (auto& c : n->components()) out.push_back(c.get());
    for (auto& ch : n->children()) Collect(ch.get(), out);
}
} // namespace

void Engine::CollectComponents(std::vector<Component*>& out) {
    out.clear();
    for (Node* r : Roots()) Collect(r, out);
}

void Engine::Frame(double deltaSeconds) {
    if (deltaSeconds < 0) deltaSeconds = 0;
    // A manual clock moves before any other work, so that code reading it in this frame sees the
    // new time.
    if (auto* manual = dynamic_cast<ManualClock*>(&Clock::Get())) manual->AdvanceSeconds(deltaSeconds);
    _inFrame = true;
    ++_frameCount;
    _deltaTime = float(deltaSeconds);
    _time += deltaSeconds;

    PumpEvents();
    _input->Dispatch();
    _scenes->Update();

    // A snapshot: a component created from here on is not in it and gets its Start in the next
    // frame. Every Start in the list runs before the first Update.
    CollectComponents(_scratch);
    for (Component* c : _scratch)
        if (!c->_started && c->IsActiveAndEnabled()) {
            c->_started = true;
            c->Start();
        }
    // A component that was inactive in the loop above and is switched on by another's Update has
    // not started, so it waits for the next frame.
    for (Component* c : _scratch)
        if (c->_started && c->IsActiveAndEnabled()) c->Update(_deltaTime);

    _sequences->Tick(deltaSeconds, _frameCount);
    _tweens->Tick(_deltaTime);
    LayoutAndDraw();
    // Comes last because the component list and the drawing walk hold raw pointers that this call
    // may free.
    FlushDestroys();
    _inFrame = false;
}

// Draws the present state once more without advancing time, updates, sequences or tweens, and
// reports whether that picture was saved.
bool Engine::CaptureScreenshot(const std::string& pngPath) {
    RequestScreenshot(pngPath);
    LayoutAndDraw();
    _screenshotPath.clear();
    return _screenshotOk;
}

void Engine::RunFrames(int n, double deltaSeconds) {
    for (int i = 0; i < n && !_quit; ++i) Frame(deltaSeconds);
}

bool Engine::RunUntil(const std::function<bool()>& condition, int maxFrames, double deltaSeconds) {
    // The condition is tested before each frame and once after the last, so with maxFrames 0 it is
    // still tested once. Unlike RunFrames, a quit request does not end this loop.
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Frame(deltaSeconds);
    }
    return condition();
}

void Engine::Run() {
    double last = Clock::Get().SteadySeconds();
    while (!_quit) {
        double now = Clock::Get().SteadySeconds();
        // A stall of 3 seconds advances the game by 0.1 only, so that timers and movement do not
        // leap.
        double dt = std::clamp(now - last, 0.0, 0.1);
        last = now;
        Frame(dt);
        double spent = Clock::Get().SteadySeconds() - now;
        // Waits out the rest of a sixtieth of a second: after 4 ms of work 12.67 ms remain, which
        // the cast cuts to 12.
        if (spent < 1.0 / 60.0) SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
    }
    NotifyApplicationQuit();
}

// Undoes a centred fit that keeps the aspect ratio. In a window twice the logical width and three
// times the logical height the scale is 2, and half a logical height is left over above and below,
// which is subtracted before dividing.
Vec2 Engine::WindowToLogical(Vec2 p) const {
    int w = _config.windowWidth, h = _config.windowHeight;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    float scale = std::min(float(w) / Renderer::kLogicalWidth, float(h) / Renderer::kLogicalHeight);
    if (scale <= 0) return p;
    float ox = (float(w) - Renderer::kLogicalWidth * scale) / 2;
    float oy = (float(h) - Renderer::kLogicalHeight * scale) / 2;
    return {(p.x - ox) / scale, (p.y - oy) / scale};
}

void Engine::PumpEvents() {
    if (!_sdlVideo) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        // The renderer's logical size already maps mouse coordinates to logical ones;
        // touches arrive as mouse events too.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) _input->PointerDown({float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Remembered even with no button held, because the wheel case below needs a position;
            // the input hears of a move only during a left-button drag.
            _lastMouse = {float(e.motion.x), float(e.motion.y)};
            if (e.motion.state & SDL_BUTTON_LMASK) _input->PointerMove({float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) _input->PointerUp({float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEWHEEL:
            // Wheel notches scroll by a few rows; up on the wheel moves the content down.
            _input->Wheel(_lastMouse, {float(-e.wheel.x) * 60.0f, float(-e.wheel.y) * 60.0f});
            break;
        case SDL_TEXTINPUT: _input->Text(e.text.text); break;
        case SDL_KEYDOWN: _input->Key(int(e.key.keysym.sym)); break;
        case SDL_APP_WILLENTERBACKGROUND: NotifyApplicationPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: NotifyApplicationPause(false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Utility_Platform::SetScreenSize(e.window.data1, e.window.data2);
            // Minimised or hidden is the phone's background; back on screen is the return.
            // Losing the focus alone is not: the game keeps running beside other windows.
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                NotifyApplicationPause(true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                NotifyApplicationPause(false);
            break;
        default: break;
        }
    }
}

namespace {
// This walk and the layout and draw walks loop directly over a node's components and children, so
// their callbacks must not add to or remove from those lists on a node being walked.
void SizeNode(Node* n) {
    if (!n->activeInHierarchy()) return;
    for (auto& ch : n->children()) SizeNode(ch.get());
    for (auto& c : n->components())
        if (c->IsActiveAndEnabled()) c->LayoutSize();
}

void LayoutNode(Node* n) {
    if (!n->activeInHierarchy()) return;
    for (auto& c : n->components())
        if (c->IsActiveAndEnabled()) c->Layout();
    for (auto& ch : n->children()) LayoutNode(ch.get());
}

Affine2D LocalOf(const Node* n, Vec2 parentSize, Vec2& rectSize) {
    // With a parent 200 wide, anchors 0 to 1, size -20, pivot 0.5 and no offset, the rect is 180
    // wide and its pivot lies at 100, so the left edge falls at 10. Rotation and scale act around
    // the pivot because the last translation moves it to the origin first.
    rectSize = (n->anchorMax - n->anchorMin) * parentSize + n->size;
    Vec2 ref = n->anchorMin * parentSize + (n->anchorMax - n->anchorMin) * parentSize * n->pivot;
    Vec2 pivotPos = ref + n->anchoredPosition;
    return Affine2D::Translate(pivotPos) * Affine2D::Rotate(n->rotation) * Affine2D::Scale(n->localScale) *
           Affine2D::Translate(Vec2{-n->pivot.x * rectSize.x, -n->pivot.y * rectSize.y});
}

void DrawNode(Node* n, const DrawContext& parent, Vec2 parentSize) {
    if (!n->activeInHierarchy()) return;
    DrawContext ctx = parent;
    Vec2 rs;
    ctx.localToScreen = parent.localToScreen * LocalOf(n, parentSize, rs);
    ctx.rectSize = rs;
    ctx.totalRotation = parent.totalRotation + n->rotation;
    ctx.totalScale = parent.totalScale * n->localScale;
    // The rule of CanvasGroup::EffectiveAlpha, carried downwards: 0.5 from above and a group of
    // 0.8 give 0.4, or 0.8 if the group ignores its parents.
    if (auto* g = n->GetComponent<CanvasGroup>(); g && g->enabled()) ctx.alpha = (g->ignoreParentGroups ? 1.0f : ctx.alpha) * g->alpha;
    // Nothing under a fully transparent group shows.
    if (ctx.alpha <= 0.001f) return;
    for (auto& c : n->components())
        if (c->IsActiveAndEnabled()) c->Draw(ctx);
    for (auto& ch : n->children()) DrawNode(ch.get(), ctx, rs);
    for (auto& c : n->components())
        if (c->IsActiveAndEnabled()) c->DrawAfterChildren(ctx);
}
} // namespace

void Engine::LayoutAndDraw() {
    auto roots = Roots();
    // Sizes from the content up, then rects from the roots down.
    for (Node* r : roots) SizeNode(r);
    for (Node* r : roots) LayoutNode(r);
    _renderer->BeginFrame(_config.clearColor);
    DrawContext ctx;
    ctx.renderer = _renderer.get();
    ctx.pixelScale = _renderer->PixelScale();
    Vec2 screen{float(Renderer::kLogicalWidth), float(Renderer::kLogicalHeight)};
    for (Node* r : roots) DrawNode(r, ctx, screen);
    if (!_screenshotPath.empty()) {
        // Saved after the last node has drawn and before EndFrame closes the frame; clearing the
        // path makes one request serve one frame.
        _screenshotOk = _renderer->SaveScreenshot(_screenshotPath);
        _screenshotPath.clear();
    }
    _renderer->EndFrame();
}

void Engine::TearDown(Component* c) {
    ++c->_deactivations;
    _sequences->StopOwnedBy(c);
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
    }
    // A component that never woke gets no OnDestroy, as it had nothing to set up in Awake.
    if (c->_awoken) c->OnDestroy();
    // Input must not keep pointing at a component about to be freed. This follows OnDestroy, so
    // focus taken in that callback is dropped as well.
    if (_input->focused() == c) _input->SetFocus(nullptr);
}

void Engine::TearDown(Node* node) {
    // Both marks come before the callbacks, so a Destroy called from one of them on this node or
    // its components is ignored.
    node->_tearingDown = true;
    node->_pendingDestroy = true;
    for (size_t i = 0; i < node->_components.size(); ++i) TearDown(node->_components[i].get());
    // A copy, because callbacks in the subtree may change the child list during the walk.
    std::vector<Node*> kids;
    for (auto& k : node->_children) kids.push_back(k.get());
    for (Node* k : kids) TearDown(k);
    node->_activeInHierarchy = false;
}

void Engine::DestroyNow(Node* node) {
    TearDown(node);
    // An OnDestroy in the subtree (or one torn down earlier this flush) may have queued parts
    // of it: they go now with it, and must not be looked at again once freed.
    std::erase_if(_destroyNodes, [](Node* n) { return n->_tearingDown; });
    std::erase_if(_destroyComponents, [](Component* c) { return c->_node->_tearingDown; });
    // The owning list is the parent's for a child and the root list otherwise; with neither, the
    // node is torn down but not freed here.
    auto* list = node->_parent ? &node->_parent->_children : node->_rootList;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == node; });
    if (it != list->end()) list->erase(it);  // deletes the subtree; tweens see their targets gone
}

void Engine::FlushDestroys() {
    // Destroying can queue more (an OnDestroy that destroys something else).
    for (int guard = 0; guard < 16 && (!_destroyComponents.empty() || !_destroyNodes.empty()); ++guard) {
        // Taken out of the member first, so that callbacks can queue more without disturbing this
        // loop; those wait for the next round. After 16 rounds the rest stays queued for a later
        // flush.
        auto comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (Component* c : comps) {
            Node* n = c->_node;
            if (n->_tearingDown) continue;  // goes with its node
            TearDown(c);
            auto& list = n->_components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto nodes = std::move(_destroyNodes);
        _destroyNodes.clear();
        // A node whose ancestor is also being destroyed goes with it.
        auto hasQueuedAncestor = [&](Node* n) {
            for (Node* p = n->_parent; p; p = p->_parent)
                if (std::find(nodes.begin(), nodes.end(), p) != nodes.end()) return true;
            return false;
        };
        // If A and its child B are both queued, only A is kept. Freeing A frees B, so handling B
        // afterwards would touch freed memory.
        std::vector<Node*> tops;
        for (Node* n : nodes)
            if (!hasQueuedAncestor(n)) tops.push_back(n);
        for (Node* n : tops) DestroyNow(n);
    }
    _sequences->Sweep();
}

} // namespace korvane
