#pragma once
#include <string>

#include "platform/Component.h"

namespace korvane {

class Image;

// A tab's optional 3D companion: a camera drawing 3D content into a texture the tab shows.
// The build switch DISABLE_MIXED_IN_3D keeps the camera and the content off; the companion
// still follows its tab's life, so turning the switch off needs nothing else.
class GameTab3DBlender : public Component {
public:
    static int gencount;

    Ref<Node> target3dCamera;
    Ref<Node> target3dObject;
    Ref<Image> displayedRenderTexture;
    // The texture made before the first frame: the screen's size, named by its number.
    std::string renderTextureName;
    int renderTextureWidth = 0, renderTextureHeight = 0;

    void RequestActivate();
    void ActuallyDeactivate();
    bool showing3D() const;

    void Start() override;
    std::string TypeName() const override { return "GameTab3DBlender"; }
};

} // namespace korvane
