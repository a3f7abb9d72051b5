/*
 * Switches a tab's 3D camera, content and image on with the tab, and the camera and content off
 * once the tab has faded out. Start records the texture's name and size.
 */
#include "ui/tabs/GameTab3DBlender.h"

#include "core/GlobalSettings.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"

namespace korvane {

int GameTab3DBlender::gencount = 0;

void GameTab3DBlender::Start() {
    // gencount is shared by all instances, so each gets its own name: the first ends in 0, the
    // next in 1.
    renderTextureName = "Script Generated Render Texture " + std::to_string(gencount);
    ++gencount;
    renderTextureWidth = engine()->config().windowWidth;
    renderTextureHeight = engine()->config().windowHeight;
}

void GameTab3DBlender::RequestActivate() {
    // The switch is read on every activation, and all three targets follow it; a target that is
    // not set is skipped.
    const bool on = !GlobalSettings::DISABLE_MIXED_IN_3D;
    if (Node* c = target3dCamera.get()) c->SetActive(on);
    if (Node* o = target3dObject.get()) o->SetActive(on);
    if (Image* i = displayedRenderTexture.get()) i->node()->SetActive(on);
}

void GameTab3DBlender::ActuallyDeactivate() {
    if (Node* c = target3dCamera.get()) c->SetActive(false);
    if (Node* o = target3dObject.get()) o->SetActive(false);
}

bool GameTab3DBlender::showing3D() const {
    Node* c = target3dCamera.get();
    Node* o = target3dObject.get();
    return c && o && c->activeSelf() && o->activeSelf();
}

} // namespace korvane
