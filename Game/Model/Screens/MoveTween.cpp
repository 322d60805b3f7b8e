/*
 * Moves an object by a position tween on the object itself, which serves as the only record of a
 * running move. Each new move first stops the old one, then begins a tween and attaches the
 * completion to it.
 */
#include "Game/Model/Screens/MoveTween.h"

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

void MoveTween::To(KestrumEngine::GameObject* object, KestrumEngine::Vector3 point, System::Action* completion)
{
    // This has to come before Begin and Add: Stop clears the tween's callbacks, so a later call
    // would drop the new completion.
    Stop(object);
    KitTweenPosition* tween = KitTweenPosition::Begin(object, kDefaultSeconds, point, true);
    if (tween == nullptr)
    {
        // No tween could be added (the kit logged why): arrive at once.
        object->get_transform()->set_position(point);
        // On this path the completion runs inside To, before it returns, so callers must be ready
        // for that.
        if (completion != nullptr)
            completion->Invoke();
        return;
    }
    tween->unscaledTime = false;
    if (completion != nullptr)
        EventDelegate::Add(tween->finishedCallbacks, completion, true);
}

void MoveTween::To(KestrumEngine::GameObject* object, KestrumEngine::Transform* target, System::Action* completion)
{
    // The target's position is read once, so a target that moves afterwards is not followed.
    To(object, target->get_position(), completion);
}

void MoveTween::Stop(KestrumEngine::GameObject* object)
{
    auto* tween = object->GetComponent<KitTweenPosition>();
    if (!KestrumEngine::Object::op_Implicit(tween))
        return;
    // The callbacks go first, so the replaced move's completion is no longer attached when the
    // tween is switched off.
    tween->finishedCallbacks->Clear();
    tween->set_enabled(false);
}
