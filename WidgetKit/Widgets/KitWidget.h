#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector4.h"
#include "WidgetKit/Rendering/KitGeometry.h"
#include "WidgetKit/Rendering/KitRect.h"

#include <cstdint>

// The base of every drawable element of the kit, in its first form: a rectangle of whole-pixel
// size around a pivot (0-8, rows from the top), a draw depth, a tint and its geometry buffers.
// Joining a panel comes with the panel itself; until then a widget belongs to none.
class KitWidget : public KitRect
{
    CORVANE_CLASS(KitWidget, KitRect)

    KestrumEngine::Color get_color() { return color; }
    // A different colour marks the widget changed, noting whether its alpha changed.
    void set_color(KestrumEngine::Color value);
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
    int32_t get_depth() { return depth; }
    void set_depth(int32_t value);
    // The depth the event camera orders hits by: the draw depth plus 1000 per panel depth.
    int32_t HitDepth();
    KestrumEngine::Vector4 get_drawFraction() { return drawFraction; }
    void set_drawFraction(KestrumEngine::Vector4 value);

    virtual int32_t get_minimumWidth() { return 2; }
    virtual int32_t get_minimumHeight() { return 2; }
    virtual KestrumEngine::Vector4 get_borderInsets() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // Bottom-left, top-left, top-right, bottom-right in local pixels; a shared scratch array.
    corvane::Array<KestrumEngine::Vector3>* LocalCornerPoints();
    corvane::Array<KestrumEngine::Vector3>* WorldCornerPoints();
    corvane::Array<KestrumEngine::Vector3>* get_cornersWorld() override { return WorldCornerPoints(); }
    // Left, bottom, right and top of the drawn part in local pixels.
    KestrumEngine::Vector4 DrawRect();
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

private:
    bool IsLive();
    void SetCorners(bool world);
};
