/*
 * Keeps the sorted registry of active panels and drives their update. OnSetup enters a panel and
 * OnDisable takes it out, while depth changes re-sort the list that UpdateAllPanels walks. Other
 * code mostly leaves flags behind (a pending rebuild, a changed clip, a draw call in need of a
 * refill), and the next RefreshPanel acts on them. The static frame number shared by all panels
 * lets the driver run once per frame, and ForceUpdateNow resets it to get another run.
 */
#include "WidgetKit/Kernel/KitPanel.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include <algorithm>

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Kernel/KitPanelHooks.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Kernel/UIDrawCall.h"
#include "WidgetKit/WidgetKitAssembly.h"

// The panel registry, its life cycle and the once-per-frame driver with its render queues.

namespace
{
int32_t SortPanels(KitPanel* a, KitPanel* b)
{
    return KitPanel::CompareForPanelOrder(a, b);
}
}

void KitPanelMoved::Invoke(KitPanel* panel)
{
    void* arguments[] = {panel};
    InvokeInto(arguments, nullptr);
}

KitPanel::PanelList* KitPanel::get_allPanels()
{
    // Created on first use, so callers never see a null list.
    if (s_AllPanels == nullptr)
        s_AllPanels = PanelList::New();
    return s_AllPanels;
}

// One above the highest depth of the live panels: depths 0, 3 and 7 give 8. INT32_MIN marks that
// no live panel raised the maximum, and the answer is then 0, as for an empty list.
int32_t KitPanel::NextFreeDepth()
{
    PanelList* panels = get_allPanels();
    if (panels->count == 0)
        return 0;
    int32_t highest = INT32_MIN;
    for (int32_t i = 0; i < panels->count; ++i)
        if (KitPanel* panel = panels->GetAt(i); KitAlive(panel) && panel->panelDepth > highest)
            highest = panel->panelDepth;
    return highest == INT32_MIN ? 0 : highest + 1;
}

// Lower depths come first, and so get lower queues when panels are chained. A null on either side
// compares as equal.
int32_t KitPanel::CompareForPanelOrder(KitPanel* a, KitPanel* b)
{
    if (a == b || a == nullptr || b == nullptr)
        return 0;
    if (a->panelDepth != b->panelDepth)
        return a->panelDepth < b->panelDepth ? -1 : 1;
    // Equal depths fall back to the instance ID, so the order of two distinct panels does not
    // depend on where the sort found them.
    return a->GetInstanceID() < b->GetInstanceID() ? -1 : 1;
}

void KitPanel::set_panelDepth(int32_t value)
{
    if (value == panelDepth)
        return;
    panelDepth = value;
    // Sorted at once, because the render queues are handed out in list order.
    get_allPanels()->Sort(SortPanels);
}

void KitPanel::set_panelSortingOrder(int32_t value)
{
    if (value == panelSortingOrder)
        return;
    panelSortingOrder = value;
    // The draw calls already exist, so placing them again is enough and no rebuild is requested.
    PlaceBatches();
}

void KitPanel::UpdateAllPanels()
{
    const int32_t frame = KestrumEngine::Time::get_frameCount();
    if (lastUpdateFrame == frame)
        return;
    // Stamped before the work starts, so a nested call during the refresh returns at once instead
    // of recursing.
    lastUpdateFrame = frame;
    PanelList* panels = get_allPanels();
    // All panels are refreshed before any queue is given out, since the numbering below depends on
    // each panel's final count of draw calls.
    for (int32_t i = 0; i < panels->count; ++i)
        if (KitPanel* panel = panels->GetAt(i); KitAlive(panel))
            panel->RefreshPanel();

    // The next free queue. A chained panel with 3 draw calls takes 3000 to 3002 and leaves 3003
    // for the next one.
    int32_t queue = 3000;
    for (int32_t i = 0; i < panels->count; ++i)
    {
        KitPanel* panel = panels->GetAt(i);
        if (!KitAlive(panel))
            continue;
        const int32_t drawCalls = panel->drawCallList->count;
        switch (panel->queueMode)
        {
        case KitQueueMode::Chained:
            // This overwrites the stored first queue each frame, so a value set by hand lasts only
            // in the other two modes.
            panel->firstQueue = queue;
            panel->PlaceBatches();
            queue += drawCalls;
            break;
        case KitQueueMode::FromStartValue:
            panel->PlaceBatches();
            // The maximum keeps the counter from moving backwards. With the counter at 3003, a
            // first queue of 3100 and 2 draw calls move it to 3102, whereas a first queue of 2900
            // leaves it at 3003. Without draw calls nothing is reserved.
            if (drawCalls > 0)
                queue = std::max(queue, panel->firstQueue + drawCalls);
            break;
        case KitQueueMode::FixedValue:
            panel->PlaceBatches();
            // All of the panel's draw calls share one queue, so a single number is reserved
            // however many there are.
            if (drawCalls > 0)
                queue = std::max(queue, panel->firstQueue + 1);
            break;
        }
    }
}

// Requests a full rebuild of this panel and clears the frame stamp so that the driver can run a
// second time in the same frame. All registered panels are refreshed, not just this one. If the
// first entry is not alive nothing runs now, and both changes wait for the next late update.
void KitPanel::ForceUpdateNow()
{
    rebuildPending = true;
    lastUpdateFrame = -1;
    PanelList* panels = get_allPanels();
    if (panels->count > 0 && KitAlive(panels->GetAt(0)))
        UpdateAllPanels();
}

void KitPanel::RefreshPanel()
{
    // Taken first, because RefreshWidgets compares the culling deadline with this time.
    lastUpdateTime = UnscaledClock::get_Time();
    RefreshPanelMatrix();
    RefreshLayers();
    // Must come before the draw calls are handled, as it is what marks them for refilling.
    RefreshWidgets();
    if (rebuildPending)
    {
        // Cleared before the rebuild, so that a request raised while it runs is not wiped out
        // afterwards.
        rebuildPending = false;
        RebuildBatches();
    }
    else
    {
        // The index advances only past a draw call that stays; after a removal the next one has
        // moved into the same position.
        for (int32_t i = 0; i < drawCallList->count;)
        {
            UIDrawCall* drawCall = drawCallList->GetAt(i);
            // A scene unload may have destroyed it behind the list's back.
            if (!KitAlive(drawCall))
            {
                drawCallList->RemoveAt(i);
                continue;
            }
            // A refill that returns false gives the draw call up: it is recycled and leaves the
            // list.
            if (drawCall->refillNeeded && !RefillBatch(drawCall))
            {
                UIDrawCall::Recycle(drawCall);
                drawCallList->RemoveAt(i);
                continue;
            }
            ++i;
        }
    }
    // Widgets joined or left: a scroll view on the panel re-measures its content for its bars.
    if (scrollViewPending && KitPanelHooks::contentChanged != nullptr)
        KitPanelHooks::contentChanged(this);
    // Dropped even when no hook is installed, so a hook set later hears only of later changes.
    scrollViewPending = false;
}

// Hands the panel object's layer on to its widgets and draw calls, but only when it differs from
// the last one seen. Widgets whose parent rectangle is something other than this panel are passed
// over.
void KitPanel::RefreshLayers()
{
    const int32_t layer = get_gameObjectCache()->get_layer();
    if (layer == lastLayer)
        return;
    lastLayer = layer;
    for (int32_t i = 0; i < widgetList->count; ++i)
        if (KitWidget* widget = widgetList->GetAt(i); KitAlive(widget) && widget->get_parentRect() == this)
            widget->get_gameObject()->set_layer(layer);
    RefreshAnchorTargets();
    for (int32_t i = 0; i < drawCallList->count; ++i)
        if (UIDrawCall* drawCall = drawCallList->GetAt(i); KitAlive(drawCall))
            drawCall->get_gameObject()->set_layer(layer);
}

// Updates transform, visibility and geometry for each enabled widget that belongs to this panel,
// and marks or creates the draw calls that have to change.
void KitPanel::RefreshWidgets()
{
    // With culling during drags turned off, everything counts as visible until the deadline
    // passes. Each switch in or out of that state sets clipChanged, so even widgets that have not
    // moved get their flags worked out again.
    const bool forced = !cullDuringDrag && cullDelayUntil > lastUpdateTime;
    if (forced != forcedVisible)
    {
        forcedVisible = forced;
        clipChanged = true;
    }
    const int32_t clipping = get_clipLayerCount();
    const int32_t frame = KestrumEngine::Time::get_frameCount();
    bool geometryChanged = false;
    for (int32_t i = 0; i < widgetList->count; ++i)
    {
        KitWidget* widget = widgetList->GetAt(i);
        if (!KitAlive(widget) || widget->panel != this || !widget->get_enabled())
            continue;
        // RefreshTransform stands first so that it runs for every widget; behind clipChanged, the
        // short circuit would skip it.
        if (widget->RefreshTransform(frame) || clipChanged)
        {
            const bool byAlpha = forced || widget->ChainAlpha(frame) > 0.001f;
            // An alpha of 0.001 or less counts as invisible, unless visibility is forced.
            const bool byPanel = forced || ((clipping > 0 || widget->hideWhenOffScreen) ? IsInView(widget) : true);
            // The view test is made only when something clips or the widget asks to be hidden off
            // screen; otherwise the widget passes.
            widget->SetShownFlags(byAlpha, byPanel);
        }
        if (widget->RefreshGeometry(frame))
        {
            geometryChanged = true;
            // A pending rebuild makes per-widget batch work pointless, since RefreshPanel rebuilds
            // everything right after this.
            if (!rebuildPending)
            {
                // A widget that already has a live draw call only needs that one refilled; one
                // without has to be placed in a batch.
                if (KitAlive(widget->drawCall))
                    widget->drawCall->refillNeeded = true;
                else
                    PlaceInBatch(widget);
            }
        }
    }
    // Raised at most once per refresh, however many widgets changed.
    if (geometryChanged && afterGeometryUpdate != nullptr)
        afterGeometryUpdate->Invoke();
    // Cleared only after the loop, so that every widget has seen the change.
    clipChanged = false;
}

void KitPanel::Awake()
{
    get_gameObjectCache();
    get_transformCache();
    // The half-pixel offset belongs to a graphics back end this host never runs.
    halfPixel = false;
}

void KitPanel::OnEnable()
{
    rebuildPending = true;
    // No frame has the number -1, so neither stamp can match the current frame.
    transformFrame = -1;
    alphaFrame = -1;
    OnBegin();
    KitRect::OnEnable();
    // Reset once more in case the base call stamped it.
    transformFrame = -1;
}

void KitPanel::OnBegin()
{
    // Recording the current layer keeps the first RefreshLayers from treating it as a change.
    lastLayer = get_gameObjectCache()->get_layer();
}

// Registers the panel. The membership test makes repeated calls harmless, and without it the panel
// would be listed and refreshed twice.
void KitPanel::OnSetup()
{
    PanelList* panels = get_allPanels();
    if (panels->Contains(this))
        return;
    KitRect::OnSetup();
    // Has to precede the test below, which gives a body only to panels without an enclosing one.
    FindEnclosingPanel();
    // A top-level panel seen by a camera that picks through 3D physics moves its colliders with a
    // kinematic body.
    if (!KitAlive(enclosingPanel) && !KitAlive(get_gameObjectCache()->GetComponent<KestrumEngine::Rigidbody>()))
    {
        KestrumEngine::Camera* camera = get_linkCamera();
        if (KitAlive(camera) && KitPanelHooks::picksWith3DPhysics != nullptr &&
            KitPanelHooks::picksWith3DPhysics(camera))
        {
            auto* body = get_gameObjectCache()->AddComponent<KestrumEngine::Rigidbody>();
            body->set_isKinematic(true);
            body->set_useGravity(false);
        }
    }
    rebuildPending = true;
    transformFrame = -1;
    alphaFrame = -1;
    panels->Append(this);
    // Append puts the panel last whatever its depth, so the order is restored here.
    panels->Sort(SortPanels);
}

// Gives back the draw calls and leaves the registry before the base class shuts down.
void KitPanel::OnDisable()
{
    for (int32_t i = 0; i < drawCallList->count; ++i)
        UIDrawCall::Recycle(drawCallList->GetAt(i));
    drawCallList->Empty();
    PanelList* panels = get_allPanels();
    panels->RemoveFirst(this);
    transformFrame = -1;
    alphaFrame = -1;
    // The last panel to go also destroys the draw calls that are left, and resets the frame stamp
    // so that a panel enabled later in the same frame is still updated.
    if (panels->count == 0)
    {
        UIDrawCall::DestroyAll();
        lastUpdateFrame = -1;
    }
    KitRect::OnDisable();
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

// Describes the clip mode, the delegate and the panel to the runtime. IsInView and KeepInside are
// overloaded, so each version is registered by name with a cast that selects it; the bare member
// address would be ambiguous.
CORVANE_DEFINE_ENUM(KitClipMode, WidgetKitAssembly, "", "KitClipMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Unclipped), CORVANE_ENUM_VALUE(ByTexture), CORVANE_ENUM_VALUE(SoftEdges),
                    CORVANE_ENUM_VALUE(ConstrainOnly))
CORVANE_DEFINE_CLASS(KitPanelMoved, WidgetKitAssembly, "", "KitPanelMoved",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(KitPanel*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    KitPanel, WidgetKitAssembly, "", "KitPanel", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Zindle Panel")),
    CORVANE_FIELD(afterGeometryUpdate, corvane::kFieldPublic), CORVANE_FIELD(emitNormals, corvane::kFieldPublic),
    CORVANE_FIELD(staticWidgets, corvane::kFieldPublic), CORVANE_FIELD(cullDuringDrag, corvane::kFieldPublic),
    CORVANE_FIELD(pinBounds, corvane::kFieldPublic), CORVANE_FIELD(offsetByAnchorCamera, corvane::kFieldPublic),
    CORVANE_FIELD(padBySoftness, corvane::kFieldPublic), CORVANE_FIELD(queueMode, corvane::kFieldPublic),
    CORVANE_FIELD(firstQueue, corvane::kFieldPublic), CORVANE_FIELD(widgetList, corvane::kFieldPublic),
    CORVANE_FIELD(drawCallList, corvane::kFieldPublic), CORVANE_FIELD(worldToPanel, corvane::kFieldPublic),
    CORVANE_FIELD(drawCallClipRegion, corvane::kFieldPublic), CORVANE_FIELD(clipMoved, corvane::kFieldPublic),
    // The stored look of a panel: its clipping, alpha and place in the order.
    CORVANE_FIELD(clipMaskTexture, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(panelAlpha, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(clipMode, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(baseClipRegion, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(clipEdgeSoftness, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(panelDepth, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(panelSortingOrder, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(clipShift, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(enclosingPanel, corvane::kFieldPrivate), CORVANE_FIELD(pendingRenderHook, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_AllPanels, corvane::kFieldPublic), CORVANE_STATIC_FIELD(s_Corners, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(LateUpdate, corvane::kMethodPrivate),
    CORVANE_METHOD(get_allPanels), CORVANE_METHOD(NextFreeDepth), CORVANE_METHOD(CompareForPanelOrder),
    CORVANE_METHOD(UpdateAllPanels), CORVANE_METHOD(get_panelDepth), CORVANE_METHOD(set_panelDepth),
    CORVANE_METHOD(get_panelSortingOrder), CORVANE_METHOD(set_panelSortingOrder), CORVANE_METHOD(InsertWidget),
    CORVANE_METHOD(DropWidget), CORVANE_METHOD(PlaceInBatch), CORVANE_METHOD(MarkAllBatchesDirty),
    CORVANE_METHOD(RequestRebuild), CORVANE_METHOD(ForceUpdateNow), CORVANE_METHOD(PlaceBatches),
    CORVANE_METHOD(get_clipMode), CORVANE_METHOD(set_clipMode), CORVANE_METHOD(get_hasClipping),
    CORVANE_METHOD(get_hasCumulativeClipping), CORVANE_METHOD(get_usesClipRegion), CORVANE_METHOD(get_clipLayerCount),
    CORVANE_METHOD(get_clipShift), CORVANE_METHOD(set_clipShift), CORVANE_METHOD(ClipRegionMoved),
    CORVANE_METHOD(get_baseClipRegion), CORVANE_METHOD(set_baseClipRegion), CORVANE_METHOD(get_clipEdgeSoftness),
    CORVANE_METHOD(set_clipEdgeSoftness), CORVANE_METHOD(get_clipMaskTexture), CORVANE_METHOD(set_clipMaskTexture),
    CORVANE_METHOD(get_visibleSize), CORVANE_METHOD(get_width), CORVANE_METHOD(get_height),
    CORVANE_METHOD(get_finalClipRegion), CORVANE_METHOD(get_isOrthographicUI), CORVANE_METHOD(ScaledScreenSize),
    CORVANE_METHOD(get_drawCallNudge), CORVANE_METHOD(get_panelAlpha), CORVANE_METHOD(set_panelAlpha),
    CORVANE_METHOD(get_cornersLocal),
    CORVANE_METHOD_NAMED("IsInView", static_cast<bool (KitPanel::*)(KestrumEngine::Vector3)>(&KitPanel::IsInView)),
    CORVANE_METHOD_NAMED("IsInView",
                         static_cast<bool (KitPanel::*)(corvane::Array<KestrumEngine::Vector3>*)>(&KitPanel::IsInView)),
    CORVANE_METHOD_NAMED("IsInView", static_cast<bool (KitPanel::*)(KitWidget*)>(&KitPanel::IsInView)),
    CORVANE_METHOD(Covers), CORVANE_METHOD(ConstrainShift),
    CORVANE_METHOD_NAMED(
        "KeepInside",
        static_cast<bool (KitPanel::*)(KestrumEngine::Transform*, KestrumEngine::Bounds, bool)>(&KitPanel::KeepInside)),
    CORVANE_METHOD_NAMED("KeepInside",
                         static_cast<bool (KitPanel::*)(KestrumEngine::Transform*, bool)>(&KitPanel::KeepInside)),
    CORVANE_METHOD(FindFor), CORVANE_METHOD(FindEnclosingPanel), CORVANE_METHOD(ComputeEffectiveAlpha),
    CORVANE_METHOD(MarkStale), CORVANE_METHOD(OnAnchorsChanged), CORVANE_METHOD(OnBegin), CORVANE_METHOD(OnSetup),
    CORVANE_METHOD(PlaceRect), CORVANE_METHOD(SidesRelativeTo), CORVANE_METHOD(get_cornersWorld),
    CORVANE_STATIC_FIELD(lastUpdateFrame, corvane::kFieldPublic), CORVANE_METHOD(set_alpha))
