/*
 * Hands the interface camera to a canvas: Awake settles which canvas, Start looks the camera up
 * through UiCameraHolder.
 */
#include "Game/Views/Screens/UiCameraCanvas.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Views/Screens/UiCameraHolder.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"

using KestrumEngine::Object;

void UiCameraCanvas::Awake()
{
    if (!Object::op_Implicit(canvas))
        canvas = GetComponent<KestrumEngine::Canvas>();
}

void UiCameraCanvas::Start()
{
    // No canvas at all ends quietly; only a missing camera is logged.
    if (!Object::op_Implicit(canvas))
        return;
    // Looked up in Start because the holder registers itself in its Awake, which may run after
    // this object's.
    UiCameraHolder* holder = UiCameraHolder::get_Instance();
    auto* camera = Object::op_Implicit(holder) ? holder->GetComponent<KestrumEngine::Camera>() : nullptr;
    if (!Object::op_Implicit(camera))
    {
        GameLog::Error(corvane::String::New(kNoUiCameraMessage));
        return;
    }
    canvas->set_worldCamera(camera);
}

CORVANE_DEFINE_CLASS(UiCameraCanvas, GameAssembly, "", "UiCameraCanvas", corvane::kClassPublic,
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(Start))
