/*
 * Keeps the UI's selected object, chooses the input module in charge and orders raycast hits.
 * Update works only for the instance in s_Current: it ticks the modules, lets the first willing
 * one take over, and calls Process only when no switch happened. It chooses from the list that
 * RefreshModules fills. A selection change sends deselect to the old object and select to the new
 * one, under a guard against nested changes.
 */
#include "UISystem/EventSystem/EventSystem.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Services/QualitySettings.h"
#include "UISystem/EventSystem/BaseEventRecord.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/EventSystem/InputModuleBase.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"
#include "UISystem/EventSystem/Raycasters/RaycasterRegistry.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Object;

namespace
{
// -1, 0 or 1 as a is less than, equal to or greater than b.
template<class T>
int32_t Order(T a, T b)
{
    // Compares instead of subtracting, so large integers cannot overflow. Swapping the arguments
    // reverses the order: Order(2, 5) is -1 and Order(5, 2) is 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}
}

void EventSystem::InitializeClass()
{
    // Found by name and parameter count, so CompareRaycastHits must stay registered with its two
    // parameters.
    const corvane::Method& compare = *corvane::ClassOf<EventSystem>().FindMethod("CompareRaycastHits", 2);
    s_RaycastComparer = static_cast<HitComparison*>(
        System::MulticastDelegate::New(corvane::ClassOf<HitComparison>(), nullptr, compare));
}

InputModuleList* EventSystem::Modules()
{
    // Lets Update run before the first RefreshModules; it then finds an empty list.
    if (m_SystemInputModules == nullptr)
        m_SystemInputModules = InputModuleList::New();
    return m_SystemInputModules;
}

void EventSystem::RefreshModules()
{
    InputModuleList* modules = Modules();
    modules->Clear();
    corvane::Array<InputModuleBase*>* found = GetComponents<InputModuleBase>();
    for (int32_t i = 0; i < static_cast<int32_t>(found->GetLength()); ++i)
        modules->Add((*found)[i]);
    // Runs from the end, so that RemoveAt shifts only entries already checked. A forward loop
    // would skip the entry after each removed one.
    for (int32_t i = modules->get_Count() - 1; i >= 0; --i)
    {
        InputModuleBase* module = modules->get_Item(i);
        if (Object::op_Equality(module, nullptr) || !module->IsActive())
            modules->RemoveAt(i);
    }
}

void EventSystem::SetSelectedObject(KestrumEngine::GameObject* selected, BaseEventRecord* record)
{
    // The guard is up while the receivers run. A receiver that tries to select something else
    // lands here and its request is dropped, so the selection cannot change between the deselect
    // and select deliveries.
    if (m_SelectionGuard)
    {
        // A null or destroyed object has no name to read.
        corvane::String* name =
            Object::op_Equality(selected, nullptr) ? corvane::String::New("null") : selected->get_name();
        KestrumEngine::Debug::LogError(
            corvane::String::Concat(corvane::String::New("Attempting to select "), name,
                                    corvane::String::New(" while already selecting an object.")));
        return;
    }
    m_SelectionGuard = true;
    if (Object::op_Equality(selected, m_CurrentSelected))
    {
        // The guard must come down on this way out too, or every later selection would be refused.
        m_SelectionGuard = false;
        return;
    }
    // The old object is told while it is still the current selection. If it is null, destroyed or
    // inactive, no receiver is collected and nothing is delivered.
    EventHandlerDispatch::ExecuteOn<IDeselectReceiver>(m_CurrentSelected, record,
                                                       EventHandlerDispatch::deselectHandler());
    // Set between the two deliveries, so a select receiver that asks for the selection already
    // sees the new object.
    m_CurrentSelected = selected;
    EventHandlerDispatch::ExecuteOn<ISelectReceiver>(m_CurrentSelected, record, EventHandlerDispatch::selectHandler());
    // ExecuteOn logs the script exceptions of receivers instead of passing them on, so they do not
    // keep the guard from being lowered.
    m_SelectionGuard = false;
}

void EventSystem::SetSelectedObject(KestrumEngine::GameObject* selected)
{
    // Made on first use and then kept, so selections without a record of their own share one.
    if (m_DummyData == nullptr)
        m_DummyData = BaseEventRecord::New(this);
    SetSelectedObject(selected, m_DummyData);
}

void EventSystem::CollectRaycastHits(PointerEventRecord* eventData, RaycastResultList* raycastResults)
{
    // The raycasters all append to this one list, so it is emptied once, before the loop.
    raycastResults->Clear();
    RaycasterList* raycasters = RaycasterRegistry::All();
    for (int32_t i = 0; i < raycasters->get_Count(); ++i)
    {
        RaycasterBase* raycaster = raycasters->get_Item(i);
        if (Object::op_Equality(raycaster, nullptr) || !raycaster->IsActive())
            continue;
        raycaster->Raycast(eventData, raycastResults);
    }
    // The class initializer creates the comparer, so it must have run before the field is read.
    corvane::EnsureClassInitialized(corvane::ClassOf<EventSystem>());
    raycastResults->Sort(System::Collections::Generic::Calling(s_RaycastComparer));
}

// A negative result puts lhs first. The criteria are tried in turn and the first that differs
// decides. Higher values come first, except for distance and index, where the lower one does.
int32_t EventSystem::CompareRaycastHits(RaycastResult lhs, RaycastResult rhs)
{
    // Camera depth and the two priorities belong to the module, so hits from the same module go
    // straight to the sorting layer.
    if (lhs.module != rhs.module)
    {
        KestrumEngine::Camera* lhsCamera = lhs.module->get_eventCamera();
        KestrumEngine::Camera* rhsCamera = rhs.module->get_eventCamera();
        // Camera depth counts only when both modules have a camera; otherwise the priorities
        // decide.
        if (Object::op_Inequality(lhsCamera, nullptr) && Object::op_Inequality(rhsCamera, nullptr) &&
            lhsCamera->get_depth() != rhsCamera->get_depth())
            return lhsCamera->get_depth() < rhsCamera->get_depth() ? 1 : -1;
        if (lhs.module->get_sortOrderPriority() != rhs.module->get_sortOrderPriority())
            return Order(rhs.module->get_sortOrderPriority(), lhs.module->get_sortOrderPriority());
        if (lhs.module->get_renderOrderPriority() != rhs.module->get_renderOrderPriority())
            return Order(rhs.module->get_renderOrderPriority(), lhs.module->get_renderOrderPriority());
    }
    // The IDs only show that the layers differ; their order comes from the layer values.
    if (lhs.sortingLayer != rhs.sortingLayer)
        return Order(KestrumEngine::SortingLayer::GetLayerValueFromID(rhs.sortingLayer),
                     KestrumEngine::SortingLayer::GetLayerValueFromID(lhs.sortingLayer));
    // The arguments are swapped to get descending order: with lhs 5 and rhs 2, Order(2, 5) is -1
    // and the hit with 5 comes first.
    if (lhs.sortingOrder != rhs.sortingOrder)
        return Order(rhs.sortingOrder, lhs.sortingOrder);
    if (lhs.depth != rhs.depth)
        return Order(rhs.depth, lhs.depth);
    if (lhs.distance != rhs.distance)
        return Order(lhs.distance, rhs.distance);
    // Settles what is still tied by the index, as the sort need not keep equal hits in their
    // order.
    return Order(lhs.index, rhs.index);
}

bool EventSystem::IsPointerOverObject()
{
    return IsPointerOverObject(-1);
}

bool EventSystem::IsPointerOverObject(int32_t pointerId)
{
    // Without a module in charge the answer is false.
    return m_CurrentInputModule != nullptr && m_CurrentInputModule->IsPointerOverObject(pointerId);
}

void EventSystem::OnEnable()
{
    UIComponentBase::OnEnable();
    // The first one enabled keeps the place. Another enabled meanwhile does not replace it, and
    // its Update returns at once.
    if (s_Current == nullptr)
        s_Current = this;
}

void EventSystem::OnDisable()
{
    // The module is also forgotten, not just deactivated, so that Update chooses and activates one
    // afresh after the next enable.
    if (m_CurrentInputModule != nullptr)
    {
        m_CurrentInputModule->Deactivate();
        m_CurrentInputModule = nullptr;
    }
    // Only the holder gives up the place; disabling another event system must not clear it.
    if (s_Current == this)
        s_Current = nullptr;
    UIComponentBase::OnDisable();
}

void EventSystem::TickModules()
{
    InputModuleList* modules = Modules();
    for (int32_t i = 0; i < modules->get_Count(); ++i)
    {
        InputModuleBase* module = modules->get_Item(i);
        // A module destroyed since the last RefreshModules can still be in the list.
        if (Object::op_Inequality(module, nullptr))
            module->Tick();
    }
}

void EventSystem::SwitchModule(InputModuleBase* module)
{
    if (m_CurrentInputModule == module)
        return;
    // The old module is deactivated before the new one is activated. During both calls
    // m_CurrentInputModule still names the old one.
    if (m_CurrentInputModule != nullptr)
        m_CurrentInputModule->Deactivate();
    if (module != nullptr)
        module->Activate();
    m_CurrentInputModule = module;
}

void EventSystem::Update()
{
    if (s_Current != this)
        return;
    // Modules that are not in charge are ticked too, before the loop below asks whether they want
    // activation.
    TickModules();

    InputModuleList* modules = Modules();
    bool changedModule = false;
    for (int32_t i = 0; i < modules->get_Count(); ++i)
    {
        InputModuleBase* module = modules->get_Item(i);
        // List order is the priority: the first supported module that wants activation wins.
        if (Object::op_Equality(module, nullptr) || !module->IsSupported() || !module->WantsActivation())
            continue;
        if (m_CurrentInputModule != module)
        {
            SwitchModule(module);
            changedModule = true;
        }
        // Stops even when the winner was already in charge, so a willing module further down
        // cannot displace it.
        break;
    }

    // Nobody is in charge and nobody asked to be, so the first supported module takes over without
    // being asked. The return leaves its first Process to a later Update.
    if (m_CurrentInputModule == nullptr)
    {
        for (int32_t i = 0; i < modules->get_Count(); ++i)
        {
            InputModuleBase* module = modules->get_Item(i);
            if (Object::op_Inequality(module, nullptr) && module->IsSupported())
            {
                SwitchModule(module);
                return;
            }
        }
    }

    // A module that took over in this call has only been activated. If B replaces A in one Update,
    // neither is processed then; B's Process runs in the next one, provided it stays in charge.
    if (!changedModule && m_CurrentInputModule != nullptr)
        m_CurrentInputModule->Process();
}

corvane::String* EventSystem::ToString()
{
    corvane::String* module =
        m_CurrentInputModule != nullptr ? Object::ToString(m_CurrentInputModule) : corvane::String::New("No module");
    corvane::String* selected =
        corvane::String::Concat(corvane::String::New("Selected:"), Object::ToString(m_CurrentSelected));
    return corvane::String::Concat(selected, corvane::String::New("\n\n\n"), module);
}

using corvane::Attribute;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;

// SetSelectedObject and IsPointerOverObject are each registered twice under one name, and the
// casts pick the overload. InitializeClass is attached here as the class initializer that
// CollectRaycastHits relies on.
CORVANE_DEFINE_CLASS(
    EventSystem, UISystemAssembly, "KestrumEngine.EventSystems", "EventSystem", corvane::kClassPublic,
    corvane::ClassAttributes(Attribute<KestrumEngine::ComponentMenuPathAttribute>("Event/Event System")),
    CORVANE_FIELD(m_SystemInputModules, corvane::kFieldPrivate),
    CORVANE_FIELD(m_CurrentInputModule, corvane::kFieldPrivate),
    CORVANE_FIELD(m_FirstSelectedObject, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("m_Selected"), Attribute<KestrumEngine::SerializeField>()),
    CORVANE_FIELD(m_NavigationEventsEnabled, corvane::kFieldPrivate).With(Attribute<KestrumEngine::SerializeField>()),
    CORVANE_FIELD(m_DragThresholdPixels, corvane::kFieldPrivate).With(Attribute<KestrumEngine::SerializeField>()),
    CORVANE_FIELD(m_CurrentSelected, corvane::kFieldPrivate), CORVANE_FIELD(m_SelectionGuard, corvane::kFieldPrivate),
    CORVANE_FIELD(m_DummyData, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_RaycastComparer, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_Current, corvane::kFieldPrivate), corvane::WithInitializer(&EventSystem::InitializeClass),
    CORVANE_METHOD(get_current), CORVANE_METHOD(set_current), CORVANE_METHOD(get_navigationEventsEnabled),
    CORVANE_METHOD(set_navigationEventsEnabled), CORVANE_METHOD(get_dragThresholdPixels),
    CORVANE_METHOD(set_dragThresholdPixels), CORVANE_METHOD(get_currentModule), CORVANE_METHOD(get_firstSelectedObject),
    CORVANE_METHOD(set_firstSelectedObject), CORVANE_METHOD(get_selectedObject),
    CORVANE_METHOD(get_lastSelectedGameObject)
        .With(Attribute<System::ObsoleteAttribute>("lastSelectedGameObject is no longer supported", false)),
    CORVANE_METHOD(get_isSelecting), CORVANE_METHOD(RefreshModules),
    CORVANE_METHOD_NAMED("SetSelectedObject",
                         static_cast<void (EventSystem::*)(KestrumEngine::GameObject*, BaseEventRecord*)>(
                             &EventSystem::SetSelectedObject)),
    CORVANE_METHOD_NAMED("SetSelectedObject", static_cast<void (EventSystem::*)(KestrumEngine::GameObject*)>(
                                                  &EventSystem::SetSelectedObject)),
    CORVANE_METHOD(CollectRaycastHits), CORVANE_METHOD(CompareRaycastHits),
    CORVANE_METHOD_NAMED("IsPointerOverObject",
                         static_cast<bool (EventSystem::*)()>(&EventSystem::IsPointerOverObject)),
    CORVANE_METHOD_NAMED("IsPointerOverObject",
                         static_cast<bool (EventSystem::*)(int32_t)>(&EventSystem::IsPointerOverObject)),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(ToString))
