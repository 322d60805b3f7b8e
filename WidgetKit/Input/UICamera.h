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

    // The registered cameras; destroyed entries may linger until the next change and read as none.
    static CameraList* get_eventCameras();
    // The engine camera of the component's object, cached.
    KestrumEngine::Camera* OwnCamera();

    void OnEnable();
    void OnDisable();

private:
    static inline CameraList* s_EventCameras = nullptr;
    KestrumEngine::Camera* m_OwnCamera = nullptr;
};
