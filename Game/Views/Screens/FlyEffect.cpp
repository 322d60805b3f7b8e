/*
 * Places an icon at a screen point, shows it and has MoveTween carry it to the corner, with the
 * destruction of the icon's object as the end. Launch hands Arrive to the tween as its callback
 * and calls it directly when there is no corner, so a launch uses the object up.
 */
#include "Game/Views/Screens/FlyEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Screens/MoveTween.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"

using KestrumEngine::Object;

void FlyEffect::Launch(KestrumEngine::Vector2 screenPoint)
{
    KestrumEngine::Transform* transform = get_transform();
    auto* plane = dynamic_cast<KestrumEngine::RectTransform*>(transform->get_parent());
    // Used as it stands, at depth zero, when the parent is no rectangle.
    KestrumEngine::Vector3 start(screenPoint.x, screenPoint.y, 0.0f);
    if (Object::op_Implicit(plane))
        KestrumEngine::RectTransformUtility::ScreenToWorldInRect(plane, screenPoint, camera, start);
    transform->set_position(start);
    get_gameObject()->SetActive(true);
    if (!Object::op_Implicit(corner))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoCornerMessage));
        Arrive();
        return;
    }
    // The callback is bound by the text "Arrive", so renaming the method means changing it here
    // and in the class definition.
    MoveTween::To(get_gameObject(), corner,
                  static_cast<System::Action*>(
                      EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Arrive", 0)));
}

void FlyEffect::Arrive()
{
    Object::Destroy(get_gameObject());
}

CORVANE_DEFINE_CLASS(FlyEffect, GameAssembly, "", "FlyEffect", corvane::kClassPublic,
                     CORVANE_FIELD(corner, corvane::kFieldPublic), CORVANE_FIELD(camera, corvane::kFieldPublic),
                     CORVANE_METHOD(Launch), CORVANE_METHOD(Arrive))
