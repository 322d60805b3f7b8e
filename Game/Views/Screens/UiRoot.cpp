/*
 * Finds the interface camera through the canvas on the same game object.
 */
#include "Game/Views/Screens/UiRoot.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"

KestrumEngine::Camera* UiRoot::get_Camera()
{
    auto* canvas = GetComponent<KestrumEngine::Canvas>();
    // The mode is tested before the camera is read, so an overlay canvas yields none even if one
    // is assigned.
    if (!KestrumEngine::Object::op_Implicit(canvas) ||
        canvas->get_renderMode() == KestrumEngine::RenderMode::ScreenSpaceOverlay)
        return nullptr;
    return canvas->get_worldCamera();
}

CORVANE_DEFINE_CLASS(UiRoot, GameAssembly, "", "UiRoot", corvane::kClassPublic, CORVANE_METHOD(get_Camera))
