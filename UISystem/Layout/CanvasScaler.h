#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/EventSystem/UIComponentBase.h"

#include <cstdint>

namespace KestrumEngine
{
class Canvas;
}

namespace KestrumEngine::UI
{
// Fits a root canvas to the screen every frame: works out the canvas's scale factor and reference
// pixels per unit from the screen and the settings below, and writes them to the canvas only when
// they change. Screens designed for one reference resolution so fit every phone and tablet.
class CanvasScaler : public UIComponentBase
{
    CORVANE_CLASS(CanvasScaler, UIComponentBase)
    enum CanvasScaleMode : int32_t
    {
        FixedPixelSize = 0,
        ScaleWithScreen = 1,
        FixedPhysicalSize = 2,
    };
    enum ScreenMatchMode : int32_t
    {
        BlendWidthOrHeight = 0,
        ExpandCanvas = 1,
        ShrinkCanvas = 2,
    };
    enum PhysicalUnit : int32_t
    {
        Centimeters = 0,
        Millimeters = 1,
        Inches = 2,
        Points = 3,
        Picas = 4,
    };

    int32_t get_scaleMode() { return m_ScaleMode; }
    void set_scaleMode(int32_t value) { m_ScaleMode = value; }
    float get_referencePixelsPerUnit() { return m_ReferencePixelsPerUnit; }
    void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    float get_scaleFactor() { return m_ScaleFactor; }
    // At least 0.01.
    void set_scaleFactor(float value);
    KestrumEngine::Vector2 get_referenceResolution() { return m_ReferenceResolution; }
    // Each component at least 0.00001 from zero, keeping its sign, so that no ratio divides by 0.
    void set_referenceResolution(KestrumEngine::Vector2 value);
    int32_t get_screenMatchMode() { return m_ScreenMatchMode; }
    void set_screenMatchMode(int32_t value) { m_ScreenMatchMode = value; }
    // 0 matches the width, 1 the height, between blends them.
    float get_matchWidthOrHeight() { return m_MatchWidthOrHeight; }
    void set_matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
    int32_t get_physicalUnit() { return m_PhysicalUnit; }
    void set_physicalUnit(int32_t value) { m_PhysicalUnit = value; }
    float get_fallbackScreenDPI() { return m_FallbackScreenDPI; }
    void set_fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
    float get_defaultSpriteDPI() { return m_DefaultSpriteDPI; }
    void set_defaultSpriteDPI(float value) { m_DefaultSpriteDPI = value; }
    float get_dynamicPixelsPerUnit() { return m_DynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

    void OnEnable() override;
    void Update() { Handle(); }
    // The canvas goes back to its neutral scale 1 and 100 pixels per unit.
    void OnDisable() override;

    int32_t m_ScaleMode = FixedPixelSize;
    float m_ReferencePixelsPerUnit = 100.0f;
    float m_ScaleFactor = 1.0f;
    KestrumEngine::Vector2 m_ReferenceResolution{800.0f, 600.0f};
    int32_t m_ScreenMatchMode = BlendWidthOrHeight;
    float m_MatchWidthOrHeight = 0.0f;
    int32_t m_PhysicalUnit = Points;
    float m_FallbackScreenDPI = 96.0f;
    float m_DefaultSpriteDPI = 96.0f;
    float m_DynamicPixelsPerUnit = 1.0f;
    KestrumEngine::Canvas* m_Canvas = nullptr;
    float m_PrevScaleFactor = 1.0f;
    float m_PrevReferencePixelsPerUnit = 100.0f;

protected:
    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleFixedPixelSize();
    virtual void HandleScaleWithScreen();
    virtual void HandleFixedPhysicalSize();
    // Each writes the canvas only when the value differs from the one written last.
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);
};
}
