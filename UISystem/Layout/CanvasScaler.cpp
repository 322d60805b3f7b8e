/*
 * Turns the screen size or density and the stored settings into two numbers on a root canvas.
 * Handle chooses one routine by render mode and scale mode, and each routine ends in
 * SetScaleFactor and SetReferencePixelsPerUnit, which remember the last value written. OnEnable
 * has to run first because it looks up the canvas the others use. The property setters only store,
 * so a new setting shows at the next Handle.
 */
#include "UISystem/Layout/CanvasScaler.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/Canvas.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>
#include <cmath>

namespace KestrumEngine::UI
{
namespace
{
constexpr float kSmallestResolution = 0.00001f;

// Pushes a tiny component out to the limit on its own side: -0.000001 becomes -0.00001, while 800
// passes unchanged. NaN fails both comparisons and is returned as it is.
float AwayFromZero(float component)
{
    if (component > -kSmallestResolution && component < kSmallestResolution)
        return Mathf::Sign(component) * kSmallestResolution;
    return component;
}

// log2 of the ratio, worked in double precision.
float Log2(float ratio)
{
    return static_cast<float>(std::log(static_cast<double>(ratio)) / std::log(2.0));
}

// How many of the unit make one inch; an unknown value counts as inches.
float UnitsPerInch(int32_t unit)
{
    switch (unit)
    {
    case CanvasScaler::Centimeters: return 2.54f;
    case CanvasScaler::Millimeters: return 25.4f;
    case CanvasScaler::Inches: return 1.0f;
    case CanvasScaler::Points: return 72.0f;
    case CanvasScaler::Picas: return 6.0f;
    default: return 1.0f;
    }
}
}

void CanvasScaler::set_scaleFactor(float value)
{
    // The limit comes first on purpose: std::max returns its first argument when the comparison is
    // false, so NaN also ends up as 0.01.
    m_ScaleFactor = std::max(0.01f, value);
}

void CanvasScaler::set_referenceResolution(Vector2 value)
{
    m_ReferenceResolution = Vector2(AwayFromZero(value.x), AwayFromZero(value.y));
}

void CanvasScaler::OnEnable()
{
    m_Canvas = GetComponent<Canvas>();
    Handle();
}

// Goes through the cached setters, so a scaler that never wrote to a canvas still holds 1 and 100
// and both calls return before touching m_Canvas.
void CanvasScaler::OnDisable()
{
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
}

void CanvasScaler::Handle()
{
    // A nested canvas is left untouched; only the root one is scaled.
    if (Object::op_Equality(m_Canvas, nullptr) || !m_Canvas->get_isRootCanvas())
        return;
    // World space is tested before the scale mode, so m_ScaleMode has no effect on such a canvas.
    if (m_Canvas->get_renderMode() == RenderMode::WorldSpace)
    {
        HandleWorldCanvas();
        return;
    }
    switch (m_ScaleMode)
    {
    case FixedPixelSize: HandleFixedPixelSize(); break;
    case ScaleWithScreen: HandleScaleWithScreen(); break;
    case FixedPhysicalSize: HandleFixedPhysicalSize(); break;
    default: break;
    }
}

void CanvasScaler::HandleWorldCanvas()
{
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleFixedPixelSize()
{
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

// On a 1600 by 600 screen with an 800 by 600 reference the ratios are 2 and 1. ExpandCanvas takes
// 1, at which the whole reference area still fits the screen; ShrinkCanvas takes 2, at which it
// covers the screen. BlendWidthOrHeight at 0.5 averages the logarithms 1 and 0 to 0.5 and gives
// about 1.41.
void CanvasScaler::HandleScaleWithScreen()
{
    const Vector2 screen(static_cast<float>(Screen::get_width()), static_cast<float>(Screen::get_height()));
    const float widthRatio = screen.x / m_ReferenceResolution.x;
    const float heightRatio = screen.y / m_ReferenceResolution.y;
    float scale = 0.0f;
    switch (m_ScreenMatchMode)
    {
    case BlendWidthOrHeight:
    {
        // Blending the logarithms makes a match of 0.5 the geometric mean of the two ratios.
        const float logWidth = Log2(widthRatio);
        const float logHeight = Log2(heightRatio);
        const float blended = logWidth + (logHeight - logWidth) * Mathf::Saturate(m_MatchWidthOrHeight);
        scale = std::exp2(blended);
        break;
    }
    case ExpandCanvas: scale = std::min(widthRatio, heightRatio); break;
    case ShrinkCanvas: scale = std::max(widthRatio, heightRatio); break;
    default: break;
    }
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

// With points at 96 dpi and the default settings the scale is 96 / 72, about 1.33, and the
// reference pixels per unit are 72 * 100 / 96 = 75.
void CanvasScaler::HandleFixedPhysicalSize()
{
    float dpi = Screen::get_dpi();
    // A reported density of 0 would give a scale of 0, so the fallback setting takes its place.
    if (dpi == 0.0f)
        dpi = m_FallbackScreenDPI;
    const float unitsPerInch = UnitsPerInch(m_PhysicalUnit);
    SetScaleFactor(dpi / unitsPerInch);
    SetReferencePixelsPerUnit(unitsPerInch * m_ReferencePixelsPerUnit / m_DefaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float scaleFactor)
{
    // Exact comparison is enough, as unchanged inputs give the same float again. It compares with
    // this scaler's own last write, not with the canvas, so a scale set on the canvas by other
    // code stays until the computed value changes.
    if (scaleFactor == m_PrevScaleFactor)
        return;
    m_Canvas->set_scaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit)
{
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit)
        return;
    m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::UI::CanvasScaler;
}

// The settings carry SerializeField; the canvas and the two last written values do not, being
// working state that OnEnable and the setters fill.
CORVANE_DEFINE_CLASS(
    KestrumEngine::UI::CanvasScaler, UISystemAssembly, "KestrumEngine.UI", "CanvasScaler", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Layout/Canvas Scaler",
                                                                                           101)),
    CORVANE_FIELD(m_ScaleMode, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ReferencePixelsPerUnit, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ScaleFactor, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ReferenceResolution, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ScreenMatchMode, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_MatchWidthOrHeight, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_PhysicalUnit, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FallbackScreenDPI, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_DefaultSpriteDPI, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_DynamicPixelsPerUnit, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Canvas, corvane::kFieldPrivate), CORVANE_FIELD(m_PrevScaleFactor, corvane::kFieldPrivate),
    CORVANE_FIELD(m_PrevReferencePixelsPerUnit, corvane::kFieldPrivate), CORVANE_METHOD(get_scaleMode),
    CORVANE_METHOD(set_scaleMode), CORVANE_METHOD(get_scaleFactor), CORVANE_METHOD(set_scaleFactor),
    CORVANE_METHOD(get_referenceResolution), CORVANE_METHOD(set_referenceResolution),
    CORVANE_METHOD(get_screenMatchMode), CORVANE_METHOD(set_screenMatchMode), CORVANE_METHOD(get_matchWidthOrHeight),
    CORVANE_METHOD(set_matchWidthOrHeight), CORVANE_METHOD(get_physicalUnit), CORVANE_METHOD(set_physicalUnit),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(Handle),
    CORVANE_METHOD(get_referencePixelsPerUnit), CORVANE_METHOD(set_referencePixelsPerUnit),
    CORVANE_METHOD(get_fallbackScreenDPI), CORVANE_METHOD(set_fallbackScreenDPI), CORVANE_METHOD(get_defaultSpriteDPI),
    CORVANE_METHOD(set_defaultSpriteDPI), CORVANE_METHOD(get_dynamicPixelsPerUnit),
    CORVANE_METHOD(set_dynamicPixelsPerUnit))
