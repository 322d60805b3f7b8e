#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector4.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Kernel/KitGeometry.h"
#include "WidgetKit/Kernel/KitRect.h"

#include <cstdint>

namespace KestrumEngine
{
class Material;
class Shader;
class Texture;
class Transform;
}
namespace System
{
class Action;
}
class KitAfterFill;
class KitHitTest;
class KitPanel;
class KitRenderHook;
class UIDrawCall;

// The base of every drawable element of the kit, in its first form: a rectangle of whole-pixel
// size around a pivot (0-8, rows from the top), a draw depth, a tint and its geometry buffers.
// Once set up on an active object it joins the nearest panel above it, which batches its geometry
// into draw calls.
class KitWidget : public KitRect
{
    CORVANE_CLASS(KitWidget, KitRect)

    KestrumEngine::Color get_color() { return color; }
    // A different colour marks the widget changed, noting whether its alpha changed.
    void set_color(KestrumEngine::Color value);
    // The colour's alpha, the rest of the colour kept.
    void set_alpha(float value) override;
    int32_t get_pivot() { return pivot; }
    // Changes the pivot without moving the content: the rectangle moves around the new pivot.
    void SetPivotRaw(int32_t value);
    // Changes the pivot and moves the widget so that its rectangle stays where it was.
    void set_pivotIndex(int32_t value);
    KestrumEngine::Vector2 PivotFraction();
    int32_t get_width() { return width; }
    int32_t get_height() { return height; }
    // Raised to the minimum; a change against the aspect lock is ignored.
    void set_width(int32_t value);
    void set_height(int32_t value);
    // Stores the size and applies the aspect lock, without the minimum.
    void ApplySize(int32_t newWidth, int32_t newHeight);
    void SetSize(int32_t newWidth, int32_t newHeight) { ApplySize(newWidth, newHeight); }
    // Places the rectangle (in the parent's space) by whole pixels, keeping centred axes even,
    // and moves live anchors onto its edges.
    void PlaceRect(float x, float y, float rectWidth, float rectHeight);
    // Old widgets were sized by their scale: the scale becomes the size, and the collider follows.
    virtual void UpgradeFromScale();
    // Whether the object's collider is a box (3D, else 2D).
    bool HasBoxShape();
    // Resizes the object's box collider to the widget while it is enabled on an active object.
    void FitColliderNow();
    int32_t get_depth() { return depth; }
    void set_depth(int32_t value);
    // The depth the event camera orders hits by: the draw depth plus 1000 per panel depth.
    int32_t HitDepth();
    KestrumEngine::Vector4 get_drawFraction() { return drawFraction; }
    void set_drawFraction(KestrumEngine::Vector4 value);
    // The drawn region from its four values; the widget is updated only when one of them changed.
    void SetRegion(float x, float y, float z, float w) { set_drawFraction(KestrumEngine::Vector4(x, y, z, w)); }

    virtual int32_t get_minimumWidth() { return 2; }
    virtual int32_t get_minimumHeight() { return 2; }
    virtual KestrumEngine::Vector4 get_borderInsets() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // Bottom-left, top-left, top-right, bottom-right in local pixels; a shared scratch array.
    corvane::Array<KestrumEngine::Vector3>* LocalCornerPoints();
    corvane::Array<KestrumEngine::Vector3>* WorldCornerPoints();
    // From the bottom-left corner to the top-right one.
    KestrumEngine::Vector2 LocalSpan();
    // The rectangle's middle, locally and in the world.
    KestrumEngine::Vector3 LocalMidpoint();
    KestrumEngine::Vector3 WorldMidpoint();
    corvane::Array<KestrumEngine::Vector3>* get_cornersWorld() override { return WorldCornerPoints(); }
    // The world midpoints of the left, top, right and bottom edges, in relativeTo's space when
    // given; the shared scratch array.
    corvane::Array<KestrumEngine::Vector3>* EdgeMidpoints(KestrumEngine::Transform* relativeTo);
    corvane::Array<KestrumEngine::Vector3>* SidesRelativeTo(KestrumEngine::Transform* relativeTo) override
    {
        return EdgeMidpoints(relativeTo);
    }
    // The rectangle's bounds locally, or in relativeTo's space when given.
    KestrumEngine::Bounds BoundsIn(KestrumEngine::Transform* relativeTo = nullptr);
    // Follows the anchors: the edges they give become the position and size.
    void OnAnchorsChanged() override;
    // A new parent may put the widget under another panel.
    void OnParentChanged() override;
    // Left, bottom, right and top of the drawn part in local pixels.
    virtual KestrumEngine::Vector4 DrawRect();
    // Marks the widget changed while it is enabled on an active object.
    virtual void NoteChange(bool alphaChanged);
    virtual void SnapToPixels();

    // The names the rest of the kit uses.
    int32_t get_drawDepth() { return depth; }
    void set_drawDepth(int32_t value) { set_depth(value); }
    KestrumEngine::Color get_tintColor() { return color; }
    void set_tintColor(KestrumEngine::Color value) { set_color(value); }
    int32_t PickDepth() { return HitDepth(); }
    KestrumEngine::Vector4 get_visibleRegion() { return drawFraction; }
    void set_visibleRegion(KestrumEngine::Vector4 value) { set_drawFraction(value); }
    KestrumEngine::Vector4 get_drawingBounds() { return DrawRect(); }
    corvane::Array<KestrumEngine::Vector3>* get_cornersLocal() { return LocalCornerPoints(); }
    KitGeometry* get_geometry() { return vertexData; }
    void FlagChanged(bool alphaChanged) { NoteChange(alphaChanged); }

    // What the widget draws with; the base draws nothing.
    virtual KestrumEngine::Material* get_material() { return nullptr; }
    virtual KestrumEngine::Texture* get_mainTexture() { return nullptr; }
    virtual KestrumEngine::Shader* get_shader() { return nullptr; }
    // Kinds that draw with their own material, texture or shader take them; the others raise a
    // not-implemented error naming their kind.
    virtual void set_material(KestrumEngine::Material* value);
    virtual void set_mainTexture(KestrumEngine::Texture* value);
    virtual void set_shader(KestrumEngine::Shader* value);
    // Moves the hook in the chain of the draw call that holds the widget.
    void set_renderHook(KitRenderHook* value);
    // Appends the widget's quads in widget space; the base has none.
    virtual void FillGeometry(KitGrowableList<KestrumEngine::Vector3>*, KitGrowableList<KestrumEngine::Vector2>*,
                              KitGrowableList<KestrumEngine::Color32>*)
    {
    }
    // Runs the after-fill callback, when there is one, over what a fill added from firstIndex on.
    void RunAfterFill(int32_t firstIndex, KitGrowableList<KestrumEngine::Vector3>* positions,
                      KitGrowableList<KestrumEngine::Vector2>* uvs, KitGrowableList<KestrumEngine::Color32>* colours);

    // The panel side: what batching reads and writes.
    void AttachToPanel();
    void DetachFromPanel();
    bool IsShown();
    bool HasGeometry() { return KitAlive(this) && vertexData != nullptr && vertexData->get_hasPositions(); }
    void WriteGeometryTo(KitGrowableList<KestrumEngine::Vector3>* positions,
                         KitGrowableList<KestrumEngine::Vector2>* uvs, KitGrowableList<KestrumEngine::Color32>* colours,
                         KitGrowableList<KestrumEngine::Vector3>* normals,
                         KitGrowableList<KestrumEngine::Vector4>* tangents);
    bool RefreshTransform(int32_t frame);
    float ChainAlpha(int32_t frame);
    bool SetShownFlags(bool byAlpha, bool byPanel);
    bool RefreshGeometry(int32_t frame);
    // Depth first; at equal depth by material instance, a widget without material last.
    static int32_t CompareForPanel(KitWidget* a, KitWidget* b);
    // Widgets of several panels in drawing order: by their panels first, then as within a panel.
    static int32_t CompareForDrawOrder(KitWidget* a, KitWidget* b);
    float ComputeEffectiveAlpha(int32_t frame) override;
    void OnSetup() override;
    void OnDisable();

    KestrumEngine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t pivot = 4;
    int32_t width = 100;
    int32_t height = 100;
    int32_t depth = 0;
    bool fitCollider = false;
    // 0 free, 1 height follows width, 2 width follows height.
    int32_t aspectLock = 0;
    float aspect = 1.0f;
    KitGeometry* vertexData = KitGeometry::New();
    KestrumEngine::Vector4 drawFraction{0.0f, 0.0f, 1.0f, 1.0f};
    bool sizeMoved = false;
    corvane::Array<KestrumEngine::Vector3>* cornerScratch = corvane::Array<KestrumEngine::Vector3>::New(4);
    KitPanel* panel = nullptr;
    UIDrawCall* drawCall = nullptr;
    bool visibleByAlpha = true;
    bool visibleByPanel = true;
    bool inFront = true;
    float lastAlpha = 0.0f;
    KitRenderHook* renderHook = nullptr;
    bool hideWhenOffScreen = false;
    bool fillsOwnGeometry = true;
    bool moved = false;
    KestrumEngine::Matrix4x4 panelMatrix = KestrumEngine::Matrix4x4::get_identity();
    int32_t matrixFrame = -1;
    KestrumEngine::Vector3 lastCornerLow{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 lastCornerHigh{0.0f, 0.0f, 0.0f};
    System::Action* changeHook = nullptr;
    // When set, picking asks it whether the widget may be picked at a point.
    KitHitTest* hitTest = nullptr;
    // When set, run after the widget filled its geometry, with the first vertex the fill added.
    KitAfterFill* afterFill = nullptr;
    int32_t alphaFrame = -1;

private:
    bool IsLive();
    void RefreshPanelMatrix(int32_t frame);
    void SetCorners(bool world);
};
