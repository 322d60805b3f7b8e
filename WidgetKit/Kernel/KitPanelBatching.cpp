/*
 * Turns a panel's sorted widget list into draw calls and keeps the two in step. Inserting or
 * dropping a widget raises refillNeeded on one draw call or rebuildPending on the panel, and
 * RefillBatch and RebuildBatches do the work those flags ask for. Both gather geometry through
 * WriteInto, which also collects render hooks in pendingRenderHook; that field is shared by all
 * batches, so it has to be emptied before the next one starts. Placement relies on drawCallList
 * being in depth order and on the firstDepth and lastDepth recorded during a rebuild.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitQueueFollower.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

// Batching: widgets kept in depth and material order, consecutive widgets of one material,
// texture and shader sharing a draw call. A changed widget refills only its own draw call; a
// widget that no longer fits its place forces a rebuild of all of them.

namespace
{
int32_t SortWidgets(KitWidget* a, KitWidget* b)
{
    return KitWidget::CompareForPanel(a, b);
}

bool IsFollower(KitWidget* widget)
{
    return dynamic_cast<KitQueueFollower*>(widget) != nullptr;
}

// Combine gives back the joined delegate and leaves its inputs as they were, so the result has to
// be stored. With nothing pending, the result is just the added hook.
KitRenderHook* Combined(KitRenderHook* pending, KitRenderHook* added)
{
    return static_cast<KitRenderHook*>(System::MulticastDelegate::Combine(pending, added));
}
}

// Finds the widget's place by comparison, then tries to fit it into an existing draw call. The
// scan runs from the back and stops at the first live widget that doesn't sort behind the new one,
// so a widget comparing equal to others lands after them.
void KitPanel::InsertWidget(KitWidget* widget)
{
    scrollViewPending = true;
    if (widgetList->count == 0)
    {
        widgetList->Append(widget);
    }
    else if (resortPending)
    {
        // The list is already out of order here, so a place found by comparing neighbours would
        // mean nothing; the sort settles it.
        widgetList->Append(widget);
        ResortWidgets();
    }
    else if (KitWidget::CompareForPanel(widget, widgetList->GetAt(0)) < 0)
    {
        widgetList->Insert(0, widget);
    }
    else
    {
        for (int32_t i = widgetList->count - 1; i >= 0; --i)
        {
            KitWidget* other = widgetList->GetAt(i);
            if (!KitAlive(other) || KitWidget::CompareForPanel(widget, other) < 0)
                continue;
            widgetList->Insert(i + 1, widget);
            break;
        }
    }
    PlaceInBatch(widget);
}

void KitPanel::DropWidget(KitWidget* widget)
{
    widgetList->RemoveFirst(widget);
    UIDrawCall* drawCall = widget->drawCall;
    if (!KitAlive(drawCall))
    {
        widget->drawCall = nullptr;
        return;
    }
    // A widget at either end of the depth range may have been the one that set it, so the recorded
    // range can now be too wide and only a rebuild measures it again. From inside the range, a
    // refill is enough.
    if (widget->depth == drawCall->firstDepth || widget->depth == drawCall->lastDepth)
        rebuildPending = true;
    drawCall->refillNeeded = true;
    widget->drawCall = nullptr;
}

// Looks for the draw call whose depth range can take the widget. A null result has two meanings:
// the widget is hidden and needs nothing yet, or no draw call fits and rebuildPending has been
// raised.
UIDrawCall* KitPanel::PlaceInBatch(KitWidget* widget)
{
    KestrumEngine::Material* material = widget->get_material();
    KestrumEngine::Texture* texture = widget->get_mainTexture();
    const int32_t depth = widget->depth;
    for (int32_t i = 0; i < drawCallList->count; ++i)
    {
        UIDrawCall* drawCall = drawCallList->GetAt(i);
        // The range stretches over the gaps up to both neighbours. With draw calls at depths 0-4,
        // 10-14 and 20-24, the middle one accepts 5 to 19. A depth of 7 also fits the first one,
        // which is tried first and settles the matter.
        const int32_t low = i == 0 ? INT32_MIN : drawCallList->GetAt(i - 1)->lastDepth + 1;
        const int32_t high = i + 1 == drawCallList->count ? INT32_MAX : drawCallList->GetAt(i + 1)->firstDepth - 1;
        if (depth < low || depth > high)
            continue;
        // A mismatch ends the search, since a widget with another material or texture at this
        // depth would have to split the draw call.
        if (!KitAlive(drawCall) || drawCall->sourceMaterial != material || drawCall->sourceTexture != texture)
            break;
        if (!widget->IsShown())
            return nullptr;
        widget->drawCall = drawCall;
        if (widget->HasGeometry())
            drawCall->refillNeeded = true;
        return drawCall;
    }
    rebuildPending = true;
    return nullptr;
}

void KitPanel::MarkAllBatchesDirty()
{
    for (int32_t i = 0; i < drawCallList->count; ++i)
        if (UIDrawCall* drawCall = drawCallList->GetAt(i); KitAlive(drawCall))
            drawCall->refillNeeded = true;
    MarkStale(true);
}

void KitPanel::ResortWidgets()
{
    resortPending = false;
    widgetList->Sort(SortWidgets);
}

void KitPanel::WriteInto(UIDrawCall* drawCall, KitWidget* widget)
{
    widget->drawCall = drawCall;
    widget->WriteGeometryTo(drawCall->vertexPositions, drawCall->vertexUVs, drawCall->vertexColors,
                            emitNormals ? drawCall->vertexNormals : nullptr,
                            emitNormals ? drawCall->vertexTangents : nullptr);
    if (widget->renderHook != nullptr)
        pendingRenderHook = Combined(pendingRenderHook, widget->renderHook);
}

// Lists and uploads a finished batch. A draw call flagged keptWithoutGeometry is listed even when
// empty, and gets neither an upload nor a render hook.
void KitPanel::CloseBatch(UIDrawCall* drawCall, int32_t widgetCount)
{
    if (drawCall != nullptr && (drawCall->vertexPositions->count > 0 || drawCall->keptWithoutGeometry))
    {
        drawCallList->Append(drawCall);
        if (!drawCall->keptWithoutGeometry)
        {
            drawCall->UploadGeometry(widgetCount);
            drawCall->renderHook = pendingRenderHook;
        }
    }
    else if (drawCall != nullptr)
    {
        // Nothing was written into it: it goes back to the pool rather than stay acquired unlisted.
        UIDrawCall::Recycle(drawCall);
    }
    // Cleared on every path, or the next batch would also run this one's hooks.
    pendingRenderHook = nullptr;
}

void KitPanel::RebuildBatches()
{
    for (int32_t i = 0; i < drawCallList->count; ++i)
        UIDrawCall::Recycle(drawCallList->GetAt(i));
    drawCallList->Empty();
    if (resortPending)
        ResortWidgets();

    KestrumEngine::Material* material = nullptr;
    KestrumEngine::Texture* texture = nullptr;
    KestrumEngine::Shader* shader = nullptr;
    UIDrawCall* current = nullptr;
    int32_t count = 0;
    for (int32_t i = 0; i < widgetList->count; ++i)
    {
        KitWidget* widget = widgetList->GetAt(i);
        if (!KitAlive(widget))
            continue;
        const bool follower = IsFollower(widget);
        if (!follower && !(widget->IsShown() && widget->HasGeometry()))
        {
            widget->drawCall = nullptr;
            continue;
        }
        KestrumEngine::Material* widgetMaterial = widget->get_material();
        KestrumEngine::Texture* widgetTexture = widget->get_mainTexture();
        KestrumEngine::Shader* widgetShader = widget->get_shader();
        // A kept draw call is closed as soon as another widget arrives, even one with the same
        // material, so a batch opened by a follower holds that follower alone.
        if (material != widgetMaterial || texture != widgetTexture || shader != widgetShader ||
            (current != nullptr && current->keptWithoutGeometry))
        {
            CloseBatch(current, count);
            current = nullptr;
            count = 0;
            material = widgetMaterial;
            texture = widgetTexture;
            shader = widgetShader;
        }
        if (material == nullptr && texture == nullptr && shader == nullptr && !follower)
            continue;
        if (current == nullptr)
        {
            current = UIDrawCall::Acquire(this, material, texture, shader);
            current->firstDepth = widget->depth;
            current->lastDepth = widget->depth;
            current->keptWithoutGeometry = follower;
            current->clipPanel = this;
        }
        else
        {
            current->firstDepth = std::min(current->firstDepth, widget->depth);
            current->lastDepth = std::max(current->lastDepth, widget->depth);
        }
        WriteInto(current, widget);
        ++count;
    }
    CloseBatch(current, count);
}

// Rewrites one draw call from the widgets that point to it, leaving its depth range alone. False
// means it ended up with no vertices and isn't one that is kept without them.
bool KitPanel::RefillBatch(UIDrawCall* drawCall)
{
    drawCall->refillNeeded = false;
    int32_t count = 0;
    for (int32_t i = 0; i < widgetList->count;)
    {
        KitWidget* widget = widgetList->GetAt(i);
        if (!KitAlive(widget))
        {
            // The index stays put after a removal, because the next widget has moved into this
            // slot.
            widgetList->RemoveAt(i);
            continue;
        }
        ++i;
        if (widget->drawCall != drawCall)
            continue;
        if (widget->IsShown() && widget->HasGeometry())
        {
            WriteInto(drawCall, widget);
            ++count;
        }
        else if (!IsFollower(widget))
        {
            // A hidden widget gives up its link, while a follower keeps its own although it has no
            // geometry.
            widget->drawCall = nullptr;
        }
    }
    if (drawCall->vertexPositions->count == 0)
    {
        pendingRenderHook = nullptr;
        return drawCall->keptWithoutGeometry;
    }
    drawCall->UploadGeometry(count);
    drawCall->renderHook = pendingRenderHook;
    pendingRenderHook = nullptr;
    return true;
}
