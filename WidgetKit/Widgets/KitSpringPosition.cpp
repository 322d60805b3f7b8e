#include "WidgetKit/Widgets/KitSpringPosition.h"

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Vector3;

namespace
{
constexpr float kPositionArrivedDistance = 0.01f;
}

KitSpringPosition* KitSpringPosition::Begin(KestrumEngine::GameObject* object, Vector3 position, float strength)
{
    KitSpringPosition* spring = object->GetComponent<KitSpringPosition>();
    if (!KitAlive(spring))
        spring = object->AddComponent<KitSpringPosition>();
    spring->target = position;
    spring->strength = strength;
    spring->finishedHook = nullptr;
    if (!spring->get_enabled())
        spring->set_enabled(true);
    return spring;
}

void KitSpringPosition::Update()
{
    const float delta = ignoreTimeScale ? UnscaledClock::get_DeltaTime() : KestrumEngine::Time::get_deltaTime();
    KestrumEngine::Transform* transform = get_transform();
    const Vector3 current = worldSpace ? transform->get_position() : transform->get_localPosition();
    Vector3 next = KitMath::SpringApproach(current, target, strength, delta);
    const bool arrived = (next - target).get_magnitude() < kPositionArrivedDistance;
    if (arrived)
        next = target;
    if (worldSpace)
        transform->set_position(next);
    else
        transform->set_localPosition(next);
    if (!arrived)
        return;
    set_enabled(false);
    if (System::Action* hook = finishedHook)
        hook->Invoke();
}

CORVANE_DEFINE_CLASS(KitSpringPosition, WidgetKitAssembly, "", "KitSpringPosition", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(strength, corvane::kFieldPublic),
                     CORVANE_FIELD(finishedHook, corvane::kFieldPublic),
                     CORVANE_FIELD(ignoreTimeScale, corvane::kFieldPublic),
                     CORVANE_FIELD(worldSpace, corvane::kFieldPublic),
                     CORVANE_FIELD(updateScrollView, corvane::kFieldPublic),
                     CORVANE_METHOD(Update, corvane::kMethodPrivate))
