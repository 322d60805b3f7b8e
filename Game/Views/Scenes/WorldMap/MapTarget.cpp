/*
 * Carries map targets through events and passes taps on to map objects. Targets travel as plain
 * objects and are turned back into the interface by AsMapTarget, which also filters out destroyed
 * ones. MapTapTarget forwards to its tappable, whose OnTap gives the answer.
 */
#include "Game/Views/Scenes/WorldMap/MapTarget.h"

#include "Game/Base/GameAssembly.h"

void MapTargetEvent::Invoke(corvane::Object* target)
{
    void* arguments[] = {target};
    MulticastDelegate::Invoke(arguments);
}

void MapTargetOpenedEvent::Invoke(corvane::Object* target, bool fromTap)
{
    // The object goes in as its own pointer, the bool by address. That address is that of the
    // parameter, which lives until the call returns.
    void* arguments[] = {target, &fromTap};
    MulticastDelegate::Invoke(arguments);
}

corvane::Object* MapTargetOwner(IMapTarget* target)
{
    // The interface does not derive from the object type, so only a dynamic cast can cross between
    // them; a null target gives null.
    return dynamic_cast<corvane::Object*>(target);
}

IMapTarget* AsMapTarget(corvane::Object* object)
{
    if (object == nullptr)
        return nullptr;
    // A destroyed behaviour would still pass the cast below, so its liveness is checked first.
    // Objects outside the engine's hierarchy skip this test.
    if (auto* engineObject = dynamic_cast<KestrumEngine::Object*>(object);
        engineObject != nullptr && !KestrumEngine::Object::op_Implicit(engineObject))
        return nullptr;
    return dynamic_cast<IMapTarget*>(object);
}

bool MapTappable::OnTap(bool, KestrumEngine::Vector2)
{
    return false;
}

bool MapTapTarget::Tap(float x, float y)
{
    if (!KestrumEngine::Object::op_Implicit(tappable))
        return false;
    // The true marks a real touch, whereas MapTappable::TryOpen sends false with a zero position.
    return tappable->OnTap(true, KestrumEngine::Vector2(x, y));
}

bool MapTapTarget::CanTap()
{
    return KestrumEngine::Object::op_Implicit(tappable) && tappable->get_CanTap();
}

CORVANE_DEFINE_CLASS(MapTargetEvent, GameAssembly, "", "MapTargetEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Object*)>("Invoke"))
CORVANE_DEFINE_CLASS(MapTargetOpenedEvent, GameAssembly, "", "MapTargetOpenedEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Object*, bool)>("Invoke"))
CORVANE_DEFINE_CLASS(MapTappable, GameAssembly, "", "MapTappable", corvane::kClassPublic, CORVANE_METHOD(OnTap),
                     CORVANE_METHOD(get_CanTap), CORVANE_METHOD(TryOpen))
CORVANE_DEFINE_CLASS(MapTapTarget, GameAssembly, "", "MapTapTarget", corvane::kClassPublic,
                     CORVANE_FIELD(tappable, corvane::kFieldPublic), CORVANE_METHOD(Tap), CORVANE_METHOD(CanTap))
