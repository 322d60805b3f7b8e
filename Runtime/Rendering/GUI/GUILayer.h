#pragma once

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"

class Camera;
class GUIElement;

// Put next to a camera: draws the enabled GUI elements whose layer the camera sees after the
// camera's image, and answers which element lies under a screen point.
class GUILayer : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 92;
    static constexpr char kClassName[] = "GUILayer";

    GUILayer(MemoryLabel label, ObjectCreationMode mode);
    ~GUILayer() override;

    int32_t GetDynamicClassID() const override;

    // Called by the camera's render sequence after the render loop and the image filters: applies
    // the registry's pending changes, then draws the elements back to front (ascending local z)
    // with sRGB writes off. Nothing without a camera on the game object.
    void Render();
    // The element under the screen point with the largest local z (the smaller instance ID on a
    // tie); null outside the camera's viewport, without a camera, or when none is hit. Elements on
    // layer 2 are never hit.
    GUIElement* HitTest(float x, float y);

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    Camera* GetCamera() const;
};
