/*
 * Scrolls a panel by springing its transform to a target local position. Begin reuses or adds the
 * spring on an object and switches it on, and from then Update makes one step per frame through
 * AdvanceTowardsTarget. Each step moves the transform, shifts the clip offset by the opposite
 * amount and refreshes the scroll view's bars. The step that arrives also disables the component
 * and then invokes the hook.
 */
#include "WidgetKit/Widgets/KitSpringPanel.h"

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitScrollView.h"

using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

KitSpringPanel* KitSpringPanel::Begin(KestrumEngine::GameObject* object, Vector3 position, float strength)
{
    KitSpringPanel* spring = object->GetComponent<KitSpringPanel>();
    if (!KitAlive(spring))
        spring = object->AddComponent<KitSpringPanel>();
    spring->target = position;
    spring->strength = strength;
    // A hook left from an earlier run would otherwise fire for this one, so callers set theirs
    // after Begin returns.
    spring->finishedHook = nullptr;
    spring->set_enabled(true);
    return spring;
}

void KitSpringPanel::Start()
{
    CacheParts();
}

void KitSpringPanel::CacheParts()
{
    if (!KitAlive(m_Panel))
        m_Panel = GetComponent<KitPanel>();
    if (!KitAlive(m_ScrollView))
        m_ScrollView = GetComponent<KitScrollView>();
    if (!KitAlive(m_Transform))
        m_Transform = get_transform();
}

void KitSpringPanel::Update()
{
    AdvanceTowardsTarget();
}

void KitSpringPanel::AdvanceTowardsTarget()
{
    // A spring begun and run in the same frame has not started yet.
    CacheParts();
    const Vector3 before = m_Transform->get_localPosition();
    Vector3 after = KitMath::SpringApproach(before, target, strength, UnscaledClock::get_DeltaTime());
    // With 0.08 left on one axis the square is 0.0064 and the spring arrives; with 0.2 left it is
    // 0.04 and it goes on.
    const bool arrived = (after - target).get_sqrMagnitude() < kArrivedSquaredDistance;
    if (arrived)
    {
        // The snap comes before the position is written, so the clip offset below also takes in
        // this last jump.
        after = target;
        set_enabled(false);
    }
    m_Transform->set_localPosition(after);
    if (KitAlive(m_Panel))
    {
        const Vector3 moved = after - before;
        const Vector2 offset = m_Panel->GetClipOffset();
        // If the content moves from x 10 to 14, the offset's x falls by 4.
        m_Panel->SetClipOffset(Vector2(offset.x - moved.x, offset.y - moved.y));
    }
    if (KitAlive(m_ScrollView))
        m_ScrollView->SyncBars(false);
    if (!arrived)
        return;
    // The hook runs after the spring is off, so a hook that calls Begin on the same object leaves
    // it running.
    if (System::Action* hook = finishedHook)
    {
        current = this;
        hook->Invoke();
        current = nullptr;
    }
}

CORVANE_DEFINE_CLASS(KitSpringPanel, WidgetKitAssembly, "", "KitSpringPanel", corvane::kClassPublic,
                     corvane::ClassAttributes(
                         corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Internal/Spring Panel")),
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(strength, corvane::kFieldPublic),
                     CORVANE_FIELD(finishedHook, corvane::kFieldPublic), CORVANE_FIELD(m_Panel, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_ScrollView, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Transform, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPublic),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate),
                     CORVANE_METHOD(AdvanceTowardsTarget))
