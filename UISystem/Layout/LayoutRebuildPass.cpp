#include "UISystem/Layout/LayoutRebuildPass.h"

#include "Platform/Corvane/Invoke.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/EventSystem/RecyclingPool.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Layout/LayoutInterfaces.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/UISystemAssembly.h"

CORVANE_DEFINE_INTERFACE(ILayoutController, UISystemAssembly, "KestrumEngine.UI", "ILayoutController",
                         corvane::kClassPublic, corvane::AbstractMethod<void()>(ILayoutController::kHorizontal),
                         corvane::AbstractMethod<void()>(ILayoutController::kVertical))
CORVANE_DEFINE_INTERFACE(ILayoutGroup, UISystemAssembly, "KestrumEngine.UI", "ILayoutGroup", corvane::kClassPublic)
CORVANE_DEFINE_INTERFACE(ILayoutSelfController, UISystemAssembly, "KestrumEngine.UI", "ILayoutSelfController",
                         corvane::kClassPublic)

namespace
{
using ElementPool = RecyclingPool<LayoutRebuildPass*>;
ElementPool* s_Pool = nullptr;

ElementPool* Pool()
{
    if (s_Pool == nullptr)
        s_Pool = ElementPool::New(nullptr, nullptr);
    return s_Pool;
}

// The components of the rect's object that implement the interface and are enabled.
void CollectActive(KestrumEngine::RectTransform* rect, const corvane::Class& kind, LayoutComponentList* found)
{
    found->Clear();
    LayoutComponentList* all = SharedListPool<KestrumEngine::Component*>::Get();
    rect->GetComponents(KestrumEngine::TypeOf<KestrumEngine::Component>(), all);
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        KestrumEngine::Component* component = all->get_Item(i);
        if (!KestrumEngine::detail::IsInstanceOf(component, kind))
            continue;
        auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::Behaviour>(component);
        if (behaviour == nullptr || behaviour->get_isActiveAndEnabled())
            found->Add(component);
    }
    SharedListPool<KestrumEngine::Component*>::Release(all);
}

bool HasActive(KestrumEngine::RectTransform* rect, const corvane::Class& kind, LayoutComponentList* components)
{
    if (KestrumEngine::Object::op_Equality(rect, nullptr))
        return false;
    CollectActive(rect, kind, components);
    return components->get_Count() > 0;
}

void Invoke(corvane::Object* controller, const char* operation)
{
    const corvane::Method* method = controller->GetClass().FindMethod(operation, 0);
    if (method != nullptr)
        corvane::InvokeMethod(*method, controller, nullptr, nullptr);
}

// The operation on every active controller of the rect, those sizing their own rect first, then on
// its children, top-down.
void DriveTopDown(KestrumEngine::RectTransform* rect, const char* operation)
{
    LayoutComponentList* controllers = SharedListPool<KestrumEngine::Component*>::Get();
    CollectActive(rect, corvane::ClassOf<ILayoutController>(), controllers);
    const corvane::Class& selfController = corvane::ClassOf<ILayoutSelfController>();
    for (int32_t i = 0; i < controllers->get_Count(); ++i)
    {
        if (KestrumEngine::detail::IsInstanceOf(controllers->get_Item(i), selfController))
            Invoke(controllers->get_Item(i), operation);
    }
    for (int32_t i = 0; i < controllers->get_Count(); ++i)
    {
        if (!KestrumEngine::detail::IsInstanceOf(controllers->get_Item(i), selfController))
            Invoke(controllers->get_Item(i), operation);
    }
    SharedListPool<KestrumEngine::Component*>::Release(controllers);
    for (int32_t i = 0; i < rect->get_childCount(); ++i)
    {
        auto* child = KestrumEngine::SoftCast<KestrumEngine::RectTransform>(rect->GetChild(i));
        if (child != nullptr)
            DriveTopDown(child, operation);
    }
}

// The rect's active layout elements work out their sizes on the axis, after those of its children
// (a group's size follows from its children's). A rect without one ends the descent.
void ComputeBottomUp(KestrumEngine::RectTransform* rect, int32_t axis)
{
    LayoutComponentList* elements = SharedListPool<KestrumEngine::Component*>::Get();
    LayoutComponentList* all = SharedListPool<KestrumEngine::Component*>::Get();
    rect->GetComponents(KestrumEngine::TypeOf<KestrumEngine::Component>(), all);
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        KestrumEngine::Component* component = all->get_Item(i);
        auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::Behaviour>(component);
        if (dynamic_cast<ILayoutElement*>(component) != nullptr &&
            (behaviour == nullptr || behaviour->get_isActiveAndEnabled()))
            elements->Add(component);
    }
    SharedListPool<KestrumEngine::Component*>::Release(all);
    if (elements->get_Count() > 0)
    {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
        {
            auto* child = KestrumEngine::SoftCast<KestrumEngine::RectTransform>(rect->GetChild(i));
            if (child != nullptr)
                ComputeBottomUp(child, axis);
        }
        for (int32_t i = 0; i < elements->get_Count(); ++i)
        {
            auto* element = dynamic_cast<ILayoutElement*>(elements->get_Item(i));
            if (axis == 0)
                element->CalculateLayoutInputHorizontal();
            else
                element->CalculateLayoutInputVertical();
        }
    }
    SharedListPool<KestrumEngine::Component*>::Release(elements);
}
}

LayoutRebuildPass* LayoutRebuildPass::New()
{
    return static_cast<LayoutRebuildPass*>(corvane::NewObject(corvane::ClassOf<LayoutRebuildPass>()));
}

bool LayoutRebuildPass::HasActiveContainer(KestrumEngine::RectTransform* rect, LayoutComponentList* components)
{
    return HasActive(rect, corvane::ClassOf<ILayoutGroup>(), components);
}

bool LayoutRebuildPass::HasActiveDriver(KestrumEngine::RectTransform* rect, LayoutComponentList* components)
{
    return HasActive(rect, corvane::ClassOf<ILayoutController>(), components);
}

void LayoutRebuildPass::QueueLayoutRoot(KestrumEngine::RectTransform* rect)
{
    if (KestrumEngine::Object::op_Equality(rect, nullptr))
        return;
    LayoutRebuildPass* element = Pool()->Get();
    element->m_ToRebuild = rect;
    element->m_CachedHashFromTransform = rect->GetHashCode();
    if (!CanvasRebuildRegistry::TryRegisterForLayout(element))
    {
        element->m_ToRebuild = nullptr;
        Pool()->Release(element);
    }
}

void LayoutRebuildPass::RunStage(CanvasRebuildStage stage)
{
    if (stage != CanvasRebuildStage::Layout || IsGone())
        return;
    // All horizontal work of the hierarchy comes before any vertical work: heights may follow from
    // widths (wrapped text).
    ComputeBottomUp(m_ToRebuild, 0);
    DriveTopDown(m_ToRebuild, ILayoutController::kHorizontal);
    ComputeBottomUp(m_ToRebuild, 1);
    DriveTopDown(m_ToRebuild, ILayoutController::kVertical);
}

KestrumEngine::Transform* LayoutRebuildPass::get_transform()
{
    return m_ToRebuild;
}

void LayoutRebuildPass::LayoutFinished()
{
    m_ToRebuild = nullptr;
    Pool()->Release(this);
}

bool LayoutRebuildPass::IsGone()
{
    return KestrumEngine::Object::op_Equality(m_ToRebuild, nullptr);
}

bool LayoutRebuildPass::Equals(corvane::Object* other)
{
    auto* pass = KestrumEngine::SoftCast<LayoutRebuildPass>(other);
    return pass != nullptr && pass->m_ToRebuild == m_ToRebuild;
}

int32_t LayoutRebuildPass::GetHashCode()
{
    return m_CachedHashFromTransform;
}

CORVANE_DEFINE_CLASS(LayoutRebuildPass, UISystemAssembly, "KestrumEngine.UI", "LayoutRebuildPass",
                     corvane::kClassPublic, CORVANE_FIELD(m_ToRebuild, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CachedHashFromTransform, corvane::kFieldPrivate), CORVANE_METHOD(RunStage),
                     CORVANE_METHOD(LayoutFinished), CORVANE_METHOD(IsGone))
