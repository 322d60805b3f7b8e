#pragma once

#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class Camera;
class Transform;
}
class KitPanel;

// What a panel asks of the components that work with it from the folders above the kernel. Each
// component installs its function before main from its own source (the UI layer is linked whole,
// so every program with panels has them); a function not installed does nothing.
struct KitPanelHooks
{
    // A scroll view on the panel's object re-measures its content for its bars when widgets
    // joined or left the panel, and places the content by its bars when the clip region changed
    // (Widgets/KitScrollView.cpp).
    static inline void (*contentChanged)(KitPanel* panel) = nullptr;
    static inline void (*clipRegionChanged)(KitPanel* panel) = nullptr;
    // Keeping a target inside the panel: springs it to the local position at the strength in
    // unscaled time, or stops the spring moving it when it is placed at once
    // (Widgets/KitSpringPosition.cpp).
    static inline void (*springTo)(KestrumEngine::Transform* target, KestrumEngine::Vector3 localPosition,
                                   float strength) = nullptr;
    static inline void (*stopSpring)(KestrumEngine::Transform* target) = nullptr;
    // Whether the event camera on the camera's object picks through 3D physics, so a top-level
    // panel that camera sees moves its colliders with a kinematic body (Input/UICamera.cpp).
    static inline bool (*picksWith3DPhysics)(KestrumEngine::Camera* camera) = nullptr;
};
