/*
 * Supplies input modules with reusable event records, move classification and the hover walk that
 * sends pointer exit and enter events. OnEnable finds the event system, which must be there before
 * the Prepare methods first build a record. The hover walk finds the common root of the old and
 * the new target, climbs from the old one sending exits, then from the new one sending enters. The
 * entered object and the hovered list in the pointer record carry that state to the next call, so
 * they change together with the events.
 */
#include "UISystem/EventSystem/InputModuleBase.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

#include <cmath>

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;

// The same record comes back on every call, so a caller that keeps it sees its contents replaced
// by the next move.
AxisEventRecord* InputModuleBase::PrepareAxisRecord(float x, float y, float deadZone)
{
    if (m_AxisEventData == nullptr)
        m_AxisEventData = AxisEventRecord::New(&corvane::Required(m_EventSystem));
    m_AxisEventData->Reset();
    m_AxisEventData->set_moveVector(KestrumEngine::Vector2{x, y});
    m_AxisEventData->set_moveDirection(ClassifyMove(x, y, deadZone));
    return m_AxisEventData;
}

BaseEventRecord* InputModuleBase::PrepareBaseRecord()
{
    if (m_BaseEventData == nullptr)
        m_BaseEventData = BaseEventRecord::New(&corvane::Required(m_EventSystem));
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

bool InputModuleBase::WantsActivation()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void InputModuleBase::OnEnable()
{
    UIComponentBase::OnEnable();
    // Looked up on each enable and before the refresh, which does nothing while this pointer is
    // null.
    m_EventSystem = GetComponent<EventSystem>();
    RefreshEventSystemModules();
}

void InputModuleBase::OnDisable()
{
    RefreshEventSystemModules();
    UIComponentBase::OnDisable();
}

void InputModuleBase::RefreshEventSystemModules()
{
    if (Object::op_Inequality(m_EventSystem, nullptr))
        m_EventSystem->RefreshModules();
}

// One list is shared by all raycasts of the module, so whoever fills it must empty it again, as
// PointerModuleBase::RaycastPointer does.
RaycastResultList* InputModuleBase::RaycastCache()
{
    if (m_RaycastResultCache == nullptr)
        m_RaycastResultCache = RaycastResultList::New();
    return m_RaycastResultCache;
}

// Keeps the order of the list and does no sorting, so the caller's order decides which hit wins.
RaycastResult InputModuleBase::FirstValidHit(RaycastResultList* candidates)
{
    for (int32_t i = 0; i < candidates->get_Count(); ++i)
    {
        RaycastResult candidate = candidates->get_Item(i);
        if (Object::op_Inequality(candidate.get_gameObject(), nullptr))
            return candidate;
    }
    return RaycastResult{};
}

NavigationDirection InputModuleBase::ClassifyMove(float x, float y)
{
    return ClassifyMove(x, y, 0.6f);
}

NavigationDirection InputModuleBase::ClassifyMove(float x, float y, float deadZone)
{
    // Compares squared lengths, which needs no square root. With the 0.6 zone, (0.5, 0.3) gives
    // 0.34 against 0.36 and is None; a length equal to the zone already counts as a move.
    if (x * x + y * y < deadZone * deadZone)
        return NavigationDirection::None;
    // Strictly greater, so (0.5, -0.5) falls through to the vertical test and gives Down.
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? NavigationDirection::Right : NavigationDirection::Left;
    return y > 0.0f ? NavigationDirection::Up : NavigationDirection::Down;
}

GameObject* InputModuleBase::FindCommonRoot(GameObject* a, GameObject* b)
{
    if (Object::op_Equality(a, nullptr) || Object::op_Equality(b, nullptr))
        return nullptr;
    // For each ancestor of a, starting with a itself, the whole chain of b is searched. The first
    // match is therefore the nearest one; if b is a child of a, the result is a.
    for (Transform* t1 = a->get_transform(); Object::op_Inequality(t1, nullptr); t1 = t1->get_parent())
    {
        for (Transform* t2 = b->get_transform(); Object::op_Inequality(t2, nullptr); t2 = t2->get_parent())
        {
            if (Object::op_Equality(t1, t2))
                return t1->get_gameObject();
        }
    }
    return nullptr;
}

void InputModuleBase::HandlePointerExitAndEnter(PointerEventRecord* record, GameObject* newTarget)
{
    // Without an old or a new target there is no pair to compare, so the hovered list tells who is
    // owed an exit. This also covers an entered object that is gone while its ancestors are still
    // hovered.
    if (Object::op_Equality(newTarget, nullptr) || Object::op_Equality(record->get_enteredObject(), nullptr))
    {
        // Index by the live count: an exit receiver may touch the list.
        PointerEventRecord::GameObjectList* hovered = record->hoveredObjects;
        for (int32_t i = 0; i < hovered->get_Count(); ++i)
            EventHandlerDispatch::ExecuteOn<IPointerExitReceiver>(hovered->get_Item(i), record,
                                                                  EventHandlerDispatch::pointerExitHandler());
        hovered->Clear();
        if (Object::op_Equality(newTarget, nullptr))
        {
            record->set_enteredObject(nullptr);
            return;
        }
    }
    // The usual case of a pointer resting on one object: no events are sent.
    if (Object::op_Equality(record->get_enteredObject(), newTarget))
        return;
    // With A and B both children of P, the root is P: A gets exit, B gets enter and P gets
    // neither. With no old target the root is null, so the new target and all its ancestors get
    // enter.
    GameObject* commonRoot = FindCommonRoot(record->get_enteredObject(), newTarget);
    ExitUpTo(record, record->get_enteredObject(), commonRoot);
    // Set between the two walks: exit receivers still read the old target from the record, enter
    // receivers already read the new one.
    record->set_enteredObject(newTarget);
    EnterUpTo(record, newTarget, commonRoot);
}

void InputModuleBase::ExitUpTo(PointerEventRecord* record, GameObject* from, GameObject* commonRoot)
{
    if (Object::op_Equality(from, nullptr))
        return;
    Transform* stop = Object::op_Inequality(commonRoot, nullptr) ? commonRoot->get_transform() : nullptr;
    for (Transform* t = from->get_transform(); Object::op_Inequality(t, nullptr); t = t->get_parent())
    {
        // The common root itself is excluded, since the pointer is still inside it. Without a root
        // the walk runs to the top of the hierarchy.
        if (stop != nullptr && Object::op_Equality(t, stop))
            break;
        GameObject* left = t->get_gameObject();
        EventHandlerDispatch::ExecuteOn<IPointerExitReceiver>(left, record, EventHandlerDispatch::pointerExitHandler());
        // Keeps the list equal to the objects that had enter but no exit yet; a leftover would get
        // a second exit when the list is drained.
        record->hoveredObjects->Remove(left);
    }
}

void InputModuleBase::EnterUpTo(PointerEventRecord* record, GameObject* to, GameObject* commonRoot)
{
    if (Object::op_Equality(to, nullptr))
        return;
    for (Transform* t = to->get_transform(); Object::op_Inequality(t, nullptr); t = t->get_parent())
    {
        GameObject* reached = t->get_gameObject();
        // A null root matches no object on the way, so the walk then reaches the topmost ancestor.
        if (Object::op_Equality(reached, commonRoot))
            break;
        EventHandlerDispatch::ExecuteOn<IPointerEnterReceiver>(reached, record,
                                                               EventHandlerDispatch::pointerEnterHandler());
        record->hoveredObjects->Add(reached);
    }
}

// ClassifyMove is overloaded, so each entry needs a cast to name the overload it stands for.
CORVANE_DEFINE_CLASS(
    InputModuleBase, UISystemAssembly, "KestrumEngine.EventSystems", "InputModuleBase",
    corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(m_RaycastResultCache, corvane::kFieldFamily),
    CORVANE_FIELD(m_AxisEventData, corvane::kFieldPrivate), CORVANE_FIELD(m_EventSystem, corvane::kFieldPrivate),
    CORVANE_FIELD(m_BaseEventData, corvane::kFieldPrivate), corvane::AbstractMethod<void()>("Process"),
    CORVANE_METHOD(PrepareAxisRecord), CORVANE_METHOD(PrepareBaseRecord), CORVANE_METHOD(IsPointerOverObject),
    CORVANE_METHOD(WantsActivation), CORVANE_METHOD(Deactivate), CORVANE_METHOD(Activate), CORVANE_METHOD(Tick),
    CORVANE_METHOD(IsSupported), CORVANE_METHOD(get_eventSystem), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(FirstValidHit),
    CORVANE_METHOD_NAMED("ClassifyMove",
                         static_cast<NavigationDirection (*)(float, float)>(&InputModuleBase::ClassifyMove)),
    CORVANE_METHOD_NAMED("ClassifyMove",
                         static_cast<NavigationDirection (*)(float, float, float)>(&InputModuleBase::ClassifyMove)),
    CORVANE_METHOD(FindCommonRoot), CORVANE_METHOD(HandlePointerExitAndEnter))
