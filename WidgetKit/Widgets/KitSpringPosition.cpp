/*
 * Moves an object to a target position with a spring, in world or local space and on scaled or
 * unscaled time. Begin aims the object's one spring, and Update moves it each frame until the
 * distance left falls within the threshold, then places it exactly, reports and disables itself. A
 * static object also plugs this spring into the panel hooks, so panel code can start and stop it
 * through KitPanelHooks.
 */
#include "WidgetKit/Widgets/KitSpringPosition.h"

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Kernel/KitPanelHooks.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitScrollView.h"

using KestrumEngine::Vector3;

namespace
{
// A panel keeps a target inside itself with a spring on the target's local position in unscaled
// time, and stops that spring when it places the target at once.
struct SpringPanelHooks
{
    // The constructor runs during static initialisation, which fills both hooks without an
    // explicit set-up call.
    SpringPanelHooks()
    {
        KitPanelHooks::springTo = [](KestrumEngine::Transform* target, Vector3 localPosition, float strength) {
            KitSpringPosition* spring = KitSpringPosition::Begin(target->get_gameObject(), localPosition, strength);
            // Begin leaves these two fields as they were on a reused spring, so they are set on
            // each call.
            spring->ignoreTimeScale = true;
            spring->worldSpace = false;
        };
        KitPanelHooks::stopSpring = [](KestrumEngine::Transform* target) {
            if (auto* spring = target->get_gameObject()->GetComponent<KitSpringPosition>(); KitAlive(spring))
                spring->set_enabled(false);
        };
    }
} s_SpringPanelHooks;
}

KitSpringPosition* KitSpringPosition::Begin(KestrumEngine::GameObject* object, Vector3 position, float strength)
{
    KitSpringPosition* spring = object->GetComponent<KitSpringPosition>();
    if (!KitAlive(spring))
        spring = object->AddComponent<KitSpringPosition>();
    spring->target = position;
    spring->strength = strength;
    spring->finishedHook = nullptr;
    // Zero marks a stopping distance not yet measured; Update fills it in on its next run.
    if (!spring->get_enabled())
    {
        spring->threshold = 0.0f;
        spring->set_enabled(true);
    }
    return spring;
}

void KitSpringPosition::Start()
{
    m_Transform = get_transform();
    // The scroll view is looked up just once, so setting updateScrollView after Start has no
    // effect on the bars.
    if (updateScrollView)
        m_ScrollView = KestrumEngine::FindComponentUpwards<KitScrollView>(get_gameObject());
}

void KitSpringPosition::Update()
{
    if (!KitAlive(m_Transform))
        m_Transform = get_transform();
    const float delta = ignoreTimeScale ? UnscaledClock::get_DeltaTime() : KestrumEngine::Time::get_deltaTime();
    const Vector3 current = worldSpace ? m_Transform->get_position() : m_Transform->get_localPosition();
    // A local move of 100 pixels gives 10000 * 0.00001 = 0.1, so it stops within about 0.32
    // pixels. A world move of 2 units gives 4 * 0.001 = 0.004, or about 0.06 units.
    if (threshold == 0.0f)
        threshold = (target - current).get_sqrMagnitude() * (worldSpace ? kWorldStopShare : kLocalStopShare);
    Vector3 next = KitMath::SpringApproach(current, target, strength, delta);
    const bool arrived = threshold >= (target - next).get_sqrMagnitude();
    // The test uses the position after this step, so the arriving frame already draws the object
    // on its target.
    if (arrived)
        next = target;
    if (worldSpace)
        m_Transform->set_position(next);
    else
        m_Transform->set_localPosition(next);
    if (arrived)
    {
        NotifyFinished();
        set_enabled(false);
    }
    if (KitAlive(m_ScrollView))
        m_ScrollView->SyncBars(true);
}

void KitSpringPosition::NotifyFinished()
{
    // Both the hook and the message run while current is set, so either receiver can read which
    // spring finished.
    current = this;
    if (System::Action* hook = finishedHook)
        hook->Invoke();
    if (KitAlive(eventReceiver) && callWhenFinished != nullptr && callWhenFinished->GetLength() > 0)
        eventReceiver->SendMessage(callWhenFinished, this, KestrumEngine::SendMessageOptions::DontRequireReceiver);
    current = nullptr;
}

CORVANE_DEFINE_CLASS(
    KitSpringPosition, WidgetKitAssembly, "", "KitSpringPosition", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Spring Position")),
    CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(strength, corvane::kFieldPublic),
    CORVANE_FIELD(worldSpace, corvane::kFieldPublic), CORVANE_FIELD(ignoreTimeScale, corvane::kFieldPublic),
    CORVANE_FIELD(updateScrollView, corvane::kFieldPublic), CORVANE_FIELD(finishedHook, corvane::kFieldPublic),
    CORVANE_FIELD(eventReceiver, corvane::kFieldPublic), CORVANE_FIELD(callWhenFinished, corvane::kFieldPublic),
    CORVANE_FIELD(m_Transform, corvane::kFieldPrivate), CORVANE_FIELD(threshold, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ScrollView, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(current, corvane::kFieldPublic),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate))
