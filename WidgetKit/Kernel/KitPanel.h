#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "WidgetKit/Kernel/KitRect.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

#include <cstdint>

#include "ScriptAPI/Math/Bounds.h"

namespace KestrumEngine
{
class Texture;
}
namespace System
{
class Action;
}
class KitPanelMoved;

// How a panel's draw calls get their render queues.
enum class KitQueueMode : int32_t
{
    // Following the previous panel's draw calls.
    Chained = 0,
    // Counting up from the panel's first queue.
    FromStartValue = 1,
    // Every draw call at the panel's first queue.
    FixedValue = 2,
};

enum class KitClipMode : int32_t
{
    Unclipped = 0,
    // Clipped by the alpha of a mask texture.
    ByTexture = 1,
    // Clipped to the region with soft edges.
    SoftEdges = 3,
    // The region constrains dragging and scrolling but clips nothing.
    ConstrainOnly = 4,
};
CORVANE_DECLARE_ENUM(KitClipMode)

// Owns a set of widgets and turns them into draw calls. The first panel to run its late update
// updates every enabled panel once per frame: matrices, layers, widget transforms, visibility and
// geometry, then a full rebuild of its draw calls or a refill of the changed ones, then render
// queues numbered from 3000 in panel order.
class KitPanel : public KitRect
{
    CORVANE_CLASS(KitPanel, KitRect)

    using PanelList = KitGrowableList<KitPanel*>;
    using WidgetList = KitGrowableList<KitWidget*>;
    using DrawCallList = KitGrowableList<UIDrawCall*>;

    static PanelList* get_allPanels();
    static int32_t NextFreeDepth();
    static int32_t CompareForPanelOrder(KitPanel* a, KitPanel* b);
    // The frame driver: every panel once per frame, then the render queues.
    static void UpdateAllPanels();

    int32_t get_panelDepth() { return panelDepth; }
    void set_panelDepth(int32_t value);
    // The panel's drawing depth; an unchanged depth does nothing, a new one re-sorts the panels.
    void SetDepth(int32_t value) { set_panelDepth(value); }
    int32_t get_panelSortingOrder() { return panelSortingOrder; }
    void set_panelSortingOrder(int32_t value);

    // Batching.
    void InsertWidget(KitWidget* widget);
    void DropWidget(KitWidget* widget);
    UIDrawCall* PlaceInBatch(KitWidget* widget);
    void MarkAllBatchesDirty();
    void RequestRebuild() { rebuildPending = true; }
    void ForceUpdateNow();
    void ResortWidgets();
    void RebuildBatches();
    bool RefillBatch(UIDrawCall* drawCall);
    void PlaceBatches();
    void RefreshPanel();
    void RefreshLayers();
    void RefreshWidgets();

    // Clipping and visibility.
    KitClipMode get_clipMode() { return clipMode; }
    void set_clipMode(KitClipMode value);
    bool get_hasClipping() { return clipMode == KitClipMode::ByTexture || clipMode == KitClipMode::SoftEdges; }
    bool get_hasCumulativeClipping() { return get_clipLayerCount() > 0; }
    bool get_usesClipRegion() { return clipMode != KitClipMode::Unclipped; }
    int32_t get_clipLayerCount();
    KestrumEngine::Vector2 get_clipShift() { return clipShift; }
    void set_clipShift(KestrumEngine::Vector2 value);
    KestrumEngine::Vector2 GetClipOffset() { return clipShift; }
    void SetClipOffset(KestrumEngine::Vector2 value) { set_clipShift(value); }
    void ClipRegionMoved();
    KestrumEngine::Vector4 get_baseClipRegion() { return baseClipRegion; }
    void set_baseClipRegion(KestrumEngine::Vector4 value);
    KestrumEngine::Vector2 get_clipEdgeSoftness() { return clipEdgeSoftness; }
    void set_clipEdgeSoftness(KestrumEngine::Vector2 value) { clipEdgeSoftness = value; }
    KestrumEngine::Texture* get_clipMaskTexture() { return clipMaskTexture; }
    void set_clipMaskTexture(KestrumEngine::Texture* value) { clipMaskTexture = value; }
    KestrumEngine::Vector2 get_visibleSize();
    float get_width() { return get_visibleSize().x; }
    float get_height() { return get_visibleSize().y; }
    KestrumEngine::Vector4 get_finalClipRegion();
    bool get_isOrthographicUI();
    KestrumEngine::Vector2 ScaledScreenSize();
    KestrumEngine::Vector3 get_drawCallNudge();
    float get_panelAlpha() { return panelAlpha; }
    void set_panelAlpha(float value);
    // The panel's alpha.
    void set_alpha(float value) override { set_panelAlpha(value); }
    void RefreshPanelMatrix();
    bool IsInView(KestrumEngine::Vector3 worldPoint);
    bool IsInView(corvane::Array<KestrumEngine::Vector3>* worldCorners);
    bool IsInView(KitWidget* widget);
    bool Covers(KitWidget* widget);
    corvane::Array<KestrumEngine::Vector3>* get_cornersLocal();
    KestrumEngine::Vector3 ConstrainShiftOf(KestrumEngine::Vector2 min, KestrumEngine::Vector2 max)
    {
        return ConstrainShift(min, max);
    }
    virtual KestrumEngine::Vector3 ConstrainShift(KestrumEngine::Vector2 min, KestrumEngine::Vector2 max);
    bool KeepInside(KestrumEngine::Transform* target, KestrumEngine::Bounds bounds, bool immediate);
    // The same for the target's widget bounds measured relative to the panel.
    bool KeepInside(KestrumEngine::Transform* target, bool immediate);
    void PlaceRect(float x, float y, float width, float height);
    void FindEnclosingPanel();
    static KitPanel* FindFor(KestrumEngine::Transform* transform);

    // Overrides of the rect base.
    float ComputeEffectiveAlpha(int32_t frame) override;
    corvane::Array<KestrumEngine::Vector3>* get_cornersWorld() override;
    void MarkStale(bool includeChildren) override;
    corvane::Array<KestrumEngine::Vector3>* SidesRelativeTo(KestrumEngine::Transform* relativeTo) override;
    void OnSetup() override;
    void OnAnchorsChanged() override;
    void OnBegin() override;
    void OnParentChanged() override;

    // Engine messages.
    void Awake();
    void OnEnable();
    void OnDisable();
    void LateUpdate() { UpdateAllPanels(); }

    System::Action* afterGeometryUpdate = nullptr;
    bool emitNormals = false;
    bool staticWidgets = false;
    bool cullDuringDrag = true;
    bool pinBounds = false;
    bool offsetByAnchorCamera = false;
    bool padBySoftness = true;
    KitQueueMode queueMode = KitQueueMode::Chained;
    int32_t firstQueue = 3000;
    WidgetList* widgetList = WidgetList::New();
    DrawCallList* drawCallList = DrawCallList::New();
    KestrumEngine::Matrix4x4 worldToPanel = KestrumEngine::Matrix4x4::get_identity();
    KestrumEngine::Vector4 drawCallClipRegion{0.0f, 0.0f, 1.0f, 1.0f};
    KitPanelMoved* clipMoved = nullptr;
    KestrumEngine::Texture* clipMaskTexture = nullptr;
    float panelAlpha = 1.0f;
    KitClipMode clipMode = KitClipMode::Unclipped;
    KestrumEngine::Vector4 baseClipRegion{0.0f, 0.0f, 300.0f, 200.0f};
    KestrumEngine::Vector2 clipEdgeSoftness{4.0f, 4.0f};
    int32_t panelDepth = 0;
    int32_t panelSortingOrder = 0;
    bool rebuildPending = false;
    bool clipChanged = false;
    KestrumEngine::Vector2 clipShift{0.0f, 0.0f};
    float cullDelayUntil = 0.0f;
    float lastUpdateTime = 0.0f;
    int32_t transformFrame = -1;
    int32_t alphaFrame = -1;
    int32_t lastLayer = -1;
    KestrumEngine::Vector2 clipMin{0.0f, 0.0f};
    KestrumEngine::Vector2 clipMax{0.0f, 0.0f};
    bool halfPixel = false;
    bool resortPending = false;
    bool scrollViewPending = false;
    KitPanel* enclosingPanel = nullptr;
    KitRenderHook* pendingRenderHook = nullptr;
    bool forcedVisible = false;

    static inline int32_t lastUpdateFrame = -1;

private:
    // Appends a batch that holds vertices or a follower to the list, uploading it unless it draws
    // without vertices; an empty one is recycled. None does nothing.
    void CloseBatch(UIDrawCall* drawCall, int32_t widgetCount);
    void WriteInto(UIDrawCall* drawCall, KitWidget* widget);
    void NoteCullDelay();
    static corvane::Array<KestrumEngine::Vector3>* CornerScratch();

    static inline PanelList* s_AllPanels = nullptr;
    static inline corvane::Array<KestrumEngine::Vector3>* s_Corners = nullptr;
};

// Called with a panel whose clip offset or clip region changed.
class KitPanelMoved : public System::MulticastDelegate
{
    CORVANE_CLASS(KitPanelMoved, System::MulticastDelegate)
    void Invoke(KitPanel* panel);
};
