#include "WidgetKit/Input/UICamera.h"

#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/WidgetKitAssembly.h"

UICamera::CameraList* UICamera::get_eventCameras()
{
    if (s_EventCameras == nullptr)
        s_EventCameras = CameraList::New();
    return s_EventCameras;
}

KestrumEngine::Camera* UICamera::OwnCamera()
{
    if (!KestrumEngine::Object::op_Implicit(m_OwnCamera))
        m_OwnCamera = GetComponent<KestrumEngine::Camera>();
    return m_OwnCamera;
}

void UICamera::OnEnable()
{
    CameraList* cameras = get_eventCameras();
    // A stable insertion: behind every camera of the same or a higher depth.
    const float depth = KestrumEngine::Object::op_Implicit(OwnCamera()) ? OwnCamera()->get_depth() : 0.0f;
    int32_t position = 0;
    while (position < cameras->count)
    {
        UICamera* present = cameras->GetAt(position);
        KestrumEngine::Camera* camera = KestrumEngine::Object::op_Implicit(present) ? present->OwnCamera() : nullptr;
        if (KestrumEngine::Object::op_Implicit(camera) && camera->get_depth() < depth)
            break;
        ++position;
    }
    cameras->Insert(position, this);
}

void UICamera::OnDisable()
{
    get_eventCameras()->Remove(this);
}

CORVANE_DEFINE_CLASS(UICamera, WidgetKitAssembly, "", "UICamera", corvane::kClassPublic,
                     CORVANE_FIELD(raycastMode, corvane::kFieldPublic),
                     CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDisable, corvane::kMethodPrivate))
