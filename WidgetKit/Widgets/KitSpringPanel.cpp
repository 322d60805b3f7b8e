#include "WidgetKit/Widgets/KitSpringPanel.h"

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Rendering/KitPanel.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
constexpr float kPanelArrivedDistance = 0.01f;
}

KitSpringPanel* KitSpringPanel::Begin(KestrumEngine::GameObject* object, Vector3 position, float strength)
{
    KitSpringPanel* spring = object->GetComponent<KitSpringPanel>();
    if (!KitAlive(spring))
        spring = object->AddComponent<KitSpringPanel>();
    spring->target = position;
    spring->strength = strength;
    spring->finishedHook = nullptr;
    spring->set_enabled(true);
    return spring;
}

void KitSpringPanel::Update()
{
    if (!KitAlive(m_Panel))
        m_Panel = get_gameObject()->GetComponent<KitPanel>();
    KestrumEngine::Transform* transform = get_transform();
    const Vector3 before = transform->get_localPosition();
    Vector3 after = KitMath::SpringApproach(before, target, strength, UnscaledClock::get_DeltaTime());
    const bool arrived = (after - target).get_magnitude() < kPanelArrivedDistance;
    if (arrived)
        after = target;
    transform->set_localPosition(after);
    if (KitAlive(m_Panel))
    {
        const Vector3 moved = after - before;
        const Vector2 shift = m_Panel->get_clipShift();
        m_Panel->set_clipShift(Vector2(shift.x - moved.x, shift.y - moved.y));
    }
    if (!arrived)
        return;
    set_enabled(false);
    if (System::Action* hook = finishedHook)
        hook->Invoke();
}

CORVANE_DEFINE_CLASS(KitSpringPanel, WidgetKitAssembly, "", "KitSpringPanel", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(strength, corvane::kFieldPublic),
                     CORVANE_FIELD(finishedHook, corvane::kFieldPublic), CORVANE_FIELD(m_Panel, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update, corvane::kMethodPrivate))
