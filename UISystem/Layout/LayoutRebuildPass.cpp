/*
 * Turns a changed rectangle into layout work and carries that work out. A request climbs the
 * parents to find the root to lay out, takes a pass from a shared pool, attaches it to that root
 * and offers it to the rebuild registry. In the layout stage the pass computes sizes and applies
 * them, first for one axis and then for the other, and it returns to the pool when the registry
 * reports layout finished. An immediate rebuild draws on the same pool but runs and releases its
 * pass itself. The scratch component lists are pooled too, so each Get here is paired with a
 * Release.
 */
#include "UISystem/Layout/LayoutRebuildPass.h"

#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/EventSystem/RecyclingPool.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Layout/LayoutInterfaces.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/UISystemAssembly.h"

#include <string>

CORVANE_DEFINE_INTERFACE(ILayoutController, UISystemAssembly, "KestrumEngine.UI", "ILayoutController",
                         corvane::kClassPublic, corvane::AbstractMethod<void()>(ILayoutController::kHorizontal),
                         corvane::AbstractMethod<void()>(ILayoutController::kVertical))
CORVANE_DEFINE_INTERFACE(ILayoutGroup, UISystemAssembly, "KestrumEngine.UI", "ILayoutGroup", corvane::kClassPublic)
CORVANE_DEFINE_INTERFACE(ILayoutSelfController, UISystemAssembly, "KestrumEngine.UI", "ILayoutSelfController",
                         corvane::kClassPublic)

namespace
{
using KestrumEngine::RectTransform;
using ComponentListPool = SharedListPool<KestrumEngine::Component*>;
using PassPool = RecyclingPool<LayoutRebuildPass*>;
PassPool* s_Pool = nullptr;

// Takes the rectangles the rebuild registry is asked to lay out. Installed before main: the UI
// layer is linked whole, so every program with the registry has this file too.
struct LayoutRequestRegistrar
{
    LayoutRequestRegistrar() { CanvasRebuildRegistry::SetLayoutRequestHandler(&LayoutRebuildPass::RequestLayout); }
} s_LayoutRequestRegistrar;

// Asks the engine's equality operator instead of comparing pointers, so a rect that the engine
// counts as equal to null is not live even if the pointer is set.
bool IsLive(RectTransform* rect)
{
    return !KestrumEngine::Object::op_Equality(rect, nullptr);
}

// Made on first use, with the engine's driven-rect event subscribed once.
PassPool* Pool()
{
    if (s_Pool != nullptr)
        return s_Pool;
    const corvane::Class& passClass = corvane::ClassOf<LayoutRebuildPass>();
    // The delegates have a null target because both methods are static. DetachPass empties a pass
    // on release, so whoever takes one from the pool must call Attach before using it.
    auto* detach = static_cast<PassPool::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<PassPool::Action>(), nullptr, *passClass.FindMethod("DetachPass", 1)));
    s_Pool = PassPool::New(nullptr, detach);
    // This sits behind the early return, so the handler is added only when the pool is made.
    // Driven-rect events reach this class only after some call has needed the pool.
    RectTransform::add_reapplyDrivenProperties(
        System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ReapplyDrivenProperties>(), nullptr,
                                       *passClass.FindMethod("OnDrivenRectChanged", 1)));
    return s_Pool;
}

// The components of the rect's object of the role that are not disabled behaviours.
void CollectActive(RectTransform* rect, const corvane::Class& role, LayoutComponentList* found)
{
    // Callers may pass the same list again and again, as the climb in RequestLayout does; without
    // the clear, components of an earlier rect would count for this one.
    found->Clear();
    LayoutComponentList* all = ComponentListPool::Get();
    rect->GetComponents(KestrumEngine::TypeOf<KestrumEngine::Component>(), all);
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        KestrumEngine::Component* component = all->get_Item(i);
        if (!KestrumEngine::detail::IsInstanceOf(component, role))
            continue;
        // A component that is not a behaviour has no enabled state to ask for, so it counts as
        // active.
        auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::Behaviour>(component);
        if (behaviour == nullptr || behaviour->get_isActiveAndEnabled())
            found->Add(component);
    }
    ComponentListPool::Release(all);
}

// On success the list holds the matching components. A rect that is not live gives false before
// the list is touched, so its old contents stay and must not be read as a result.
bool HasActive(RectTransform* rect, const corvane::Class& role, LayoutComponentList* components)
{
    if (!IsLive(rect))
        return false;
    CollectActive(rect, role, components);
    return components->get_Count() > 0;
}

// Looks the operation up by name, without parameters, on the driver's runtime class. A driver
// whose class has no such method is passed over silently.
void Invoke(corvane::Object* driver, const char* operation)
{
    const corvane::Method* method = driver->GetClass().FindMethod(operation, 0);
    if (method != nullptr)
        corvane::InvokeMethod(*method, driver, nullptr, nullptr);
}

// The operation on every active driver of the rect, those sizing their own rect first, then on its
// children, top-down. A rect without one ends the descent.
void ApplyPass(RectTransform* rect, const char* operation)
{
    // This also stops at a child whose transform is not a RectTransform, since the cast in the
    // recursive call then gives null.
    if (!IsLive(rect))
        return;
    // Each level of the recursion holds its own list until it returns, so the calls for the
    // children cannot overwrite the drivers still in use here.
    LayoutComponentList* drivers = ComponentListPool::Get();
    CollectActive(rect, corvane::ClassOf<ILayoutController>(), drivers);
    if (drivers->get_Count() > 0)
    {
        const corvane::Class& selfDriver = corvane::ClassOf<ILayoutSelfController>();
        // Drivers that size their own rect go first because the others may divide up that size: if
        // one widens the rect from 100 to 160, a group on the same object must share out 160, not
        // 100.
        for (int32_t i = 0; i < drivers->get_Count(); ++i)
        {
            if (KestrumEngine::detail::IsInstanceOf(drivers->get_Item(i), selfDriver))
                Invoke(drivers->get_Item(i), operation);
        }
        for (int32_t i = 0; i < drivers->get_Count(); ++i)
        {
            if (!KestrumEngine::detail::IsInstanceOf(drivers->get_Item(i), selfDriver))
                Invoke(drivers->get_Item(i), operation);
        }
        // The children come after both loops, so their drivers see the rects that the parent's
        // drivers have just set.
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            ApplyPass(KestrumEngine::SoftCast<RectTransform>(rect->GetChild(i)), operation);
    }
    ComponentListPool::Release(drivers);
}

// The rect's active size sources work out their sizes on the axis, after those of its children
// (a group's size follows from its children's). A rect without one ends the descent.
void ComputePass(RectTransform* rect, int32_t axis)
{
    if (!IsLive(rect))
        return;
    LayoutComponentList* sources = ComponentListPool::Get();
    LayoutComponentList* all = ComponentListPool::Get();
    rect->GetComponents(KestrumEngine::TypeOf<KestrumEngine::Component>(), all);
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        KestrumEngine::Component* component = all->get_Item(i);
        auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::Behaviour>(component);
        // Size sources are found by a C++ cast to the interface, not by the class test that
        // CollectActive uses, so the gathering is written out here.
        if (dynamic_cast<ILayoutElement*>(component) != nullptr &&
            (behaviour == nullptr || behaviour->get_isActiveAndEnabled()))
            sources->Add(component);
    }
    // Given back before the descent, so a deep hierarchy keeps one borrowed list per level instead
    // of two.
    ComponentListPool::Release(all);
    if (sources->get_Count() > 0)
    {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            ComputePass(KestrumEngine::SoftCast<RectTransform>(rect->GetChild(i)), axis);
        for (int32_t i = 0; i < sources->get_Count(); ++i)
        {
            auto* source = dynamic_cast<ILayoutElement*>(sources->get_Item(i));
            if (axis == 0)
                source->CalculateLayoutInputHorizontal();
            else
                source->CalculateLayoutInputVertical();
        }
    }
    ComponentListPool::Release(sources);
}
}

LayoutRebuildPass* LayoutRebuildPass::New()
{
    return static_cast<LayoutRebuildPass*>(corvane::NewObject(corvane::ClassOf<LayoutRebuildPass>()));
}

// A null parent gives false here, which is what ends the climb in RequestLayout at the top of the
// hierarchy.
bool LayoutRebuildPass::HasActiveContainer(RectTransform* rect, LayoutComponentList* components)
{
    return HasActive(rect, corvane::ClassOf<ILayoutGroup>(), components);
}

bool LayoutRebuildPass::HasActiveDriver(RectTransform* rect, LayoutComponentList* components)
{
    return HasActive(rect, corvane::ClassOf<ILayoutController>(), components);
}

void LayoutRebuildPass::RequestLayout(RectTransform* rect)
{
    if (!IsLive(rect))
        return;
    LayoutComponentList* components = ComponentListPool::Get();
    RectTransform* root = rect;
    // Climbs while the parent has an active group. For a label in a row group, in a column group,
    // in a plain panel, root moves to the row and then to the column, and stops there because the
    // panel has no group.
    while (true)
    {
        auto* parent = KestrumEngine::SoftCast<RectTransform>(root->get_parent());
        if (!HasActiveContainer(parent, components))
            break;
        root = parent;
    }
    // A root found by climbing is known to have an active group, so only a rect that never moved
    // needs the driver check. Without a driver the request is dropped.
    if (root != rect || HasActiveDriver(rect, components))
        QueueLayoutRoot(root);
    ComponentListPool::Release(components);
}

// Runs the layout stage directly, without the registry, so a pass already queued for the same rect
// stays queued. If the rect is not live, RunStage does nothing and the pass still goes back to the
// pool.
void LayoutRebuildPass::RebuildLayoutNow(RectTransform* rect)
{
    LayoutRebuildPass* pass = Pool()->Get();
    pass->Attach(rect);
    pass->RunStage(CanvasRebuildStage::Layout);
    Pool()->Release(pass);
}

void LayoutRebuildPass::QueueLayoutRoot(RectTransform* rect)
{
    if (!IsLive(rect))
        return;
    LayoutRebuildPass* pass = Pool()->Get();
    pass->Attach(rect);
    // An accepted pass stays out of the pool until LayoutFinished; releasing it here would detach
    // it while it is still queued. A refused one has no further use and goes back at once.
    if (!CanvasRebuildRegistry::TryRegisterForLayout(pass))
        Pool()->Release(pass);
}

void LayoutRebuildPass::OnDrivenRectChanged(RectTransform* rect)
{
    RequestLayout(rect);
}

void LayoutRebuildPass::Attach(RectTransform* root)
{
    m_ToRebuild = root;
    // The hash is taken once, while the root is live, so the pass keeps the same identity even if
    // the root is destroyed before the stage runs.
    m_CachedHashFromTransform = IsLive(root) ? root->GetHashCode() : 0;
}

void LayoutRebuildPass::Detach()
{
    m_ToRebuild = nullptr;
    m_CachedHashFromTransform = 0;
}

void LayoutRebuildPass::RunStage(CanvasRebuildStage stage)
{
    // The root may have been destroyed since the pass was queued, so it is checked again here.
    // Stages other than layout have no work in this class.
    if (stage != CanvasRebuildStage::Layout || IsGone())
        return;
    // All horizontal work of the hierarchy comes before any vertical work: heights may follow from
    // widths (wrapped text).
    ComputePass(m_ToRebuild, 0);
    ApplyPass(m_ToRebuild, ILayoutController::kHorizontal);
    ComputePass(m_ToRebuild, 1);
    ApplyPass(m_ToRebuild, ILayoutController::kVertical);
}

KestrumEngine::Transform* LayoutRebuildPass::get_transform()
{
    return m_ToRebuild;
}

void LayoutRebuildPass::LayoutFinished()
{
    // Releasing detaches the pass and makes it available for another root, so the caller must not
    // rely on its contents afterwards.
    Pool()->Release(this);
}

bool LayoutRebuildPass::IsGone()
{
    return !IsLive(m_ToRebuild);
}

corvane::String* LayoutRebuildPass::Describe()
{
    std::string text = "Layout pass of ";
    // The name is read only from a live root; asking a destroyed or detached one is avoided by
    // writing "null".
    text += IsLive(m_ToRebuild) ? m_ToRebuild->get_name()->ToUtf8() : std::string("null");
    return corvane::String::New(text.c_str());
}

bool LayoutRebuildPass::Equals(corvane::Object* other)
{
    // Goes by the cached hash, which is how two separate passes for one rect come out equal: both
    // copied that rect's hash in Attach.
    return other != nullptr && other->GetHashCode() == GetHashCode();
}

int32_t LayoutRebuildPass::GetHashCode()
{
    return m_CachedHashFromTransform;
}

CORVANE_DEFINE_CLASS(LayoutRebuildPass, UISystemAssembly, "KestrumEngine.UI", "LayoutRebuildPass",
                     corvane::kClassPublic, CORVANE_FIELD(m_ToRebuild, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CachedHashFromTransform, corvane::kFieldPrivate), CORVANE_METHOD(RequestLayout),
                     CORVANE_METHOD(RebuildLayoutNow), CORVANE_METHOD(QueueLayoutRoot),
                     CORVANE_METHOD(OnDrivenRectChanged), CORVANE_METHOD(DetachPass), CORVANE_METHOD(Attach),
                     CORVANE_METHOD(Detach), CORVANE_METHOD(RunStage), CORVANE_METHOD(LayoutFinished),
                     CORVANE_METHOD(IsGone), CORVANE_METHOD(Describe))
