/*
 * Gathers UI elements in two unique queues and works through both in one pass per before-render
 * event of the canvases. The first get_instance makes the registry and subscribes RunRebuildPass
 * to that event; the Add and Remove methods then fill or thin the queues between passes. A pass
 * purges dead entries, sorts the layout queue by depth, walks it stage by stage, calls the
 * clipping hook, then walks the graphic queue. Two running flags, one per queue, decide which
 * changes are refused meanwhile, so each must be raised before its walk and lowered after its
 * queue is cleared.
 */
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/UISystemAssembly.h"

#include <string>

namespace
{
// The three parts are joined with no separator, so callers put the spaces into before and after.
void LogRefused(const char* before, corvane::Object* element, const char* after)
{
    // Named by its class: an element's own text may need the engine, which is busy rebuilding.
    KestrumEngine::Debug::LogError(
        corvane::String::New((std::string(before) + element->GetClass().GetFullName() + after).c_str()));
}

// Called first in both removals, so a null element raises even while a pass runs, before anything
// is called through it.
CanvasRebuildElement& Required(CanvasRebuildElement* element)
{
    if (element == nullptr)
        corvane::Raise(nullptr);
    return *element;
}
}

void CanvasRebuildRegistry::InitializeClass()
{
    // Looked up by name and parameter count and dereferenced unchecked: renaming CompareByDepth
    // means changing this string too. The method is static, hence the null delegate target.
    const corvane::Method& compare = *corvane::ClassOf<CanvasRebuildRegistry>().FindMethod("CompareByDepth", 2);
    s_SortLayoutQueue = static_cast<System::Comparison<corvane::Object*>*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Comparison<corvane::Object*>>(), nullptr, compare));
}

CanvasRebuildRegistry* CanvasRebuildRegistry::get_instance()
{
    // InitializeClass sets the comparison the pass sorts with, so it has to have run before the
    // registry can receive an event.
    corvane::EnsureClassInitialized(corvane::ClassOf<CanvasRebuildRegistry>());
    if (s_Instance == nullptr)
    {
        auto* made = static_cast<CanvasRebuildRegistry*>(corvane::NewObject(corvane::ClassOf<CanvasRebuildRegistry>()));
        made->m_LayoutQueue = RebuildQueue::New();
        made->m_GraphicQueue = RebuildQueue::New();
        // Published only once both queues exist, yet before subscribing, so a get_instance call
        // made during the subscription finds this registry instead of making a second.
        s_Instance = made;
        const corvane::Method& pass = *corvane::ClassOf<CanvasRebuildRegistry>().FindMethod("RunRebuildPass", 0);
        KestrumEngine::Canvas::add_willRenderCanvases(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::WillRenderCanvases>(), made, pass));
    }
    return s_Instance;
}

// The two removals are judged separately: during the layout stages the first is refused and
// logged, while the second still takes the element out of the graphic queue.
void CanvasRebuildRegistry::Dequeue(CanvasRebuildElement* element)
{
    CanvasRebuildRegistry* registry = get_instance();
    registry->RemoveFromLayoutQueue(element);
    registry->RemoveFromGraphicQueue(element);
}

bool CanvasRebuildRegistry::AddToLayoutQueue(CanvasRebuildElement* element)
{
    corvane::Object* item = ScriptObjectOf(element);
    // An element already queued keeps its place, so queueing it again in the middle of a walk does
    // not make it run twice. A new one is appended after the sort and gets only the current stage
    // and those after it.
    if (m_LayoutQueue->Contains(item))
        return false;
    return m_LayoutQueue->AddUnique(item);
}

bool CanvasRebuildRegistry::AddToGraphicQueue(CanvasRebuildElement* element)
{
    corvane::Object* item = ScriptObjectOf(element);
    // Only the graphic flag counts here: an element queued during the layout stages or the
    // clipping pass is still drawn in the same pass, because the graphic queue is walked last.
    if (m_GraphicPassRunning)
    {
        LogRefused("Trying to add ", item,
                   " for graphic rebuild while we are already inside a graphic rebuild loop. "
                   "This is not supported.");
        return false;
    }
    return m_GraphicQueue->AddUnique(item);
}

void CanvasRebuildRegistry::RemoveFromLayoutQueue(CanvasRebuildElement* element)
{
    Required(element);
    if (m_LayoutPassRunning)
    {
        LogRefused("Trying to remove ", ScriptObjectOf(element),
                   " from rebuild list while we are already inside a rebuild loop. This is not supported.");
        return;
    }
    // Called whether or not the element was queued, since membership is not checked first.
    element->LayoutFinished();
    m_LayoutQueue->Remove(ScriptObjectOf(element));
}

void CanvasRebuildRegistry::RemoveFromGraphicQueue(CanvasRebuildElement* element)
{
    Required(element);
    // Tests the graphic flag alone, so leaving this queue during the layout stages is allowed.
    if (m_GraphicPassRunning)
    {
        LogRefused("Trying to remove ", ScriptObjectOf(element),
                   " from rebuild list while we are already inside a rebuild loop. This is not supported.");
        return;
    }
    element->GraphicsFinished();
    m_GraphicQueue->Remove(ScriptObjectOf(element));
}

bool CanvasRebuildRegistry::IsLiveElement(corvane::Object* element)
{
    if (element == nullptr)
        return false;
    // An engine object can be destroyed while its script object is still referenced, which a plain
    // pointer test misses; the engine's own comparison with null detects it. Elements that are not
    // engine objects count as live whenever they are not null.
    if (KestrumEngine::detail::IsInstanceOf(element, corvane::ClassOf<KestrumEngine::Object>()))
        return KestrumEngine::Object::op_Inequality(static_cast<KestrumEngine::Object*>(element), nullptr);
    return true;
}

int32_t CanvasRebuildRegistry::AncestorCount(KestrumEngine::Transform* transform)
{
    if (KestrumEngine::Object::op_Equality(transform, nullptr))
        return 0;
    int32_t count = 0;
    // With Canvas > Panel > Label, the label counts 2, the panel 1 and the canvas 0.
    for (KestrumEngine::Transform* parent = transform->get_parent();
         KestrumEngine::Object::op_Inequality(parent, nullptr); parent = parent->get_parent())
        ++count;
    return count;
}

// A panel at depth 1 against a label at depth 2 gives -1, so the panel sorts first. Counts are
// never negative, so the subtraction cannot overflow. Neither argument may be null, which is why
// the purge comes before the sort.
int32_t CanvasRebuildRegistry::CompareByDepth(corvane::Object* a, corvane::Object* b)
{
    return AncestorCount(RebuildElementOf(a)->get_transform()) - AncestorCount(RebuildElementOf(b)->get_transform());
}

void CanvasRebuildRegistry::PurgeDeadElements()
{
    // Backwards, so a removal at i disturbs only places already visited.
    for (int32_t i = m_LayoutQueue->get_Count() - 1; i >= 0; --i)
    {
        corvane::Object* item = m_LayoutQueue->get_Item(i);
        if (item == nullptr)
        {
            m_LayoutQueue->RemoveAt(i);
        }
        else if (RebuildElementOf(item)->IsGone())
        {
            // Taken out before it is told, so the queue no longer holds the element if
            // LayoutFinished reaches back into the registry.
            m_LayoutQueue->RemoveAt(i);
            RebuildElementOf(item)->LayoutFinished();
        }
    }
    for (int32_t i = m_GraphicQueue->get_Count() - 1; i >= 0; --i)
    {
        corvane::Object* item = m_GraphicQueue->get_Item(i);
        if (item == nullptr)
        {
            m_GraphicQueue->RemoveAt(i);
        }
        else if (RebuildElementOf(item)->IsGone())
        {
            m_GraphicQueue->RemoveAt(i);
            RebuildElementOf(item)->GraphicsFinished();
        }
    }
}

void CanvasRebuildRegistry::RunStages(RebuildQueue* queue, CanvasRebuildStage first, CanvasRebuildStage last)
{
    // Stage is the outer loop: the whole queue goes through one stage before the next begins. This
    // relies on the enum values between first and last being consecutive.
    for (int32_t stage = static_cast<int32_t>(first); stage <= static_cast<int32_t>(last); ++stage)
    {
        // The count is read again each step: an element appended during the walk is visited too.
        for (int32_t i = 0; i < queue->get_Count(); ++i)
        {
            corvane::Object* item = queue->get_Item(i);
            // Asked at every stage, since an earlier step may have destroyed an element that is
            // still queued.
            if (!IsLiveElement(item))
                continue;
            CanvasRebuildElement* element = RebuildElementOf(item);
            // One element's script exception is logged against its transform and the walk goes on.
            // If it escaped, the running flag would stay raised and removals would be refused
            // until a later pass completed.
            try
            {
                element->RunStage(static_cast<CanvasRebuildStage>(stage));
            }
            catch (const corvane::ScriptThrow& thrown)
            {
                KestrumEngine::Debug::LogException(thrown.GetException(), element->get_transform());
            }
        }
    }
}

void CanvasRebuildRegistry::RunRebuildPass()
{
    PurgeDeadElements();

    // Raised before the sort and lowered after the clear, so no removal can shift entries while
    // the queue is sorted, walked or told it has finished.
    m_LayoutPassRunning = true;
    m_LayoutQueue->Sort(s_SortLayoutQueue);
    RunStages(m_LayoutQueue, CanvasRebuildStage::BeforeLayout, CanvasRebuildStage::AfterLayout);
    for (int32_t i = 0; i < m_LayoutQueue->get_Count(); ++i)
        RebuildElementOf(m_LayoutQueue->get_Item(i))->LayoutFinished();
    m_LayoutQueue->Clear();
    m_LayoutPassRunning = false;

    // Runs with both flags down. Graphics queued here are drawn in this pass; layout queued here
    // waits for the next one.
    if (s_RunClipping != nullptr)
        s_RunClipping();

    m_GraphicPassRunning = true;
    // The graphic queue is not sorted by depth; elements run in the queue's own order.
    RunStages(m_GraphicQueue, CanvasRebuildStage::BeforeRender, CanvasRebuildStage::LateBeforeRender);
    for (int32_t i = 0; i < m_GraphicQueue->get_Count(); ++i)
        RebuildElementOf(m_GraphicQueue->get_Item(i))->GraphicsFinished();
    m_GraphicQueue->Clear();
    m_GraphicPassRunning = false;
}

void CanvasRebuildRegistry::MarkLayoutDirty(KestrumEngine::RectTransform* rect)
{
    // Without a handler the request is dropped, not kept for later.
    if (s_RequestLayout != nullptr)
        s_RequestLayout(rect);
}

// CompareByDepth and RunRebuildPass are found by name at run time, so their entries here must stay
// in step with those lookups. The two hooks are plain function pointers and are not listed.
CORVANE_DEFINE_CLASS(CanvasRebuildRegistry, UISystemAssembly, "KestrumEngine.UI", "CanvasRebuildRegistry",
                     corvane::kClassPublic, CORVANE_FIELD(m_LayoutPassRunning, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_GraphicPassRunning, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_LayoutQueue, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_GraphicQueue, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_SortLayoutQueue, corvane::kFieldPrivate),
                     corvane::WithInitializer(&CanvasRebuildRegistry::InitializeClass), CORVANE_METHOD(get_instance),
                     CORVANE_METHOD(RunRebuildPass), CORVANE_METHOD(CompareByDepth),
                     CORVANE_METHOD(IsLayoutPassRunning), CORVANE_METHOD(IsGraphicPassRunning))
