/*
 * Gives a milestone scene's canvas its camera, switches its objects by mode and raises the close
 * event. MilestoneScene connects its Close to the static CloseRequested, so a caller of
 * RequestClose needs no reference to the scene.
 */
#include "Game/Views/Screens/Milestones/MilestoneCanvas.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Views/Screens/UiCameraHolder.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"

void MilestoneCanvas::Start()
{
    UiCameraHolder* holder = UiCameraHolder::get_Instance();
    if (!KestrumEngine::Object::op_Implicit(holder) || !KestrumEngine::Object::op_Implicit(canvas))
        return;
    auto* camera = holder->GetComponent<KestrumEngine::Camera>();
    if (!KestrumEngine::Object::op_Implicit(camera))
        return;
    // Read before it is replaced, so that it can be switched off afterwards. If it is already the
    // interface camera it stays on, or the canvas would lose the camera that draws it.
    KestrumEngine::Camera* old = canvas->get_worldCamera();
    canvas->set_worldCamera(camera);
    if (old != camera && KestrumEngine::Object::op_Implicit(old))
        old->get_gameObject()->SetActive(false);
}

void MilestoneCanvas::RequestClose()
{
    // The event is null while nobody is connected, and the request is then dropped.
    if (CloseRequested != nullptr)
        CloseRequested->Invoke();
}

// The two lists always move opposite ways: true hides the first and shows the second, false does
// the reverse. A null list is skipped.
void MilestoneCanvas::SetMode(bool on)
{
    if (hiddenInMode != nullptr)
        for (KestrumEngine::GameObject* object : *hiddenInMode)
            ObjectActivation::SetActiveIfChanged(object, !on);
    if (shownInMode != nullptr)
        for (KestrumEngine::GameObject* object : *shownInMode)
            ObjectActivation::SetActiveIfChanged(object, on);
}

CORVANE_DEFINE_CLASS(MilestoneCanvas, GameAssembly, "", "MilestoneCanvas", corvane::kClassPublic,
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(hiddenInMode, corvane::kFieldPublic),
                     CORVANE_FIELD(shownInMode, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(CloseRequested, corvane::kFieldPublic), CORVANE_METHOD(Start),
                     CORVANE_METHOD(RequestClose), CORVANE_METHOD(SetMode))
