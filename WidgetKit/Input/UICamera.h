#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

namespace KestrumEngine
{
class Camera;
}

// The widget kit's event camera, in its first form: the class-wide list of enabled event cameras,
// highest engine camera depth first, and the engine camera each one sits on. Picking and event
// delivery come with the rest of the event system.
class UICamera : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UICamera, KestrumEngine::CorvaneBehaviour)

    using CameraList = KitGrowableList<UICamera*>;

    // How the camera picks what is under a pointer.
    enum class RaycastMode : int32_t
    {
        // The first 3D physics hit.
        Scene3D = 0,
        // All 3D physics hits, by widget depth.
        Widgets3D = 1,
        // The 2D physics object at the point.
        Scene2D = 2,
        // All 2D physics objects at the point, by widget depth.
        Widgets2D = 3,
    };
    bool UsesRaycasts3D() const { return raycastMode == RaycastMode::Scene3D || raycastMode == RaycastMode::Widgets3D; }

    // The registered cameras; destroyed entries may linger until the next change and read as none.
    static CameraList* get_eventCameras();
    // The engine camera of the component's object, cached.
    KestrumEngine::Camera* OwnCamera();

    void OnEnable();
    void OnDisable();

    RaycastMode raycastMode = RaycastMode::Widgets3D;

private:
    static inline CameraList* s_EventCameras = nullptr;
    KestrumEngine::Camera* m_OwnCamera = nullptr;
};
