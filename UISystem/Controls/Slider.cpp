#include "UISystem/Controls/Slider.h"

#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/Image.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using ui_graphics::Exists;

namespace slider_parts
{
// The rect transform of the part's parent, or none.
RectTransform* ParentRect(RectTransform* part)
{
    KestrumEngine::Transform* parent = part->get_parent();
    return Exists(parent) ? dynamic_cast<RectTransform*>(parent) : nullptr;
}

void SetAxis(Vector2& v, int32_t axis, float x)
{
    (axis == 0 ? v.x : v.y) = x;
}
}

float Slider::get_value()
{
    return integersOnly ? Mathf::Round(value) : value;
}

void Slider::SetValue(float input)
{
    const float constrained = Constrain(input);
    if (value == constrained)
        return;
    value = constrained;
    RefreshVisuals();
}

float Slider::get_fraction()
{
    if (Mathf::Approximately(minimum, maximum))
        return 0.0f;
    return Mathf::Saturate(Mathf::InverseLerp(minimum, maximum, get_value()));
}

void Slider::set_fraction(float f)
{
    set_value(Mathf::Lerp(minimum, maximum, Mathf::Saturate(f)));
}

float Slider::Constrain(float input)
{
    const float clamped = input < minimum ? minimum : (input > maximum ? maximum : input);
    return integersOnly ? Mathf::Round(clamped) : clamped;
}

void Slider::set_minimum(float input)
{
    if (minimum == input)
        return;
    minimum = input;
    SetValue(value);
    RefreshVisuals();
}

void Slider::set_maximum(float input)
{
    if (maximum == input)
        return;
    maximum = input;
    SetValue(value);
    RefreshVisuals();
}

void Slider::set_fillPart(RectTransform* input)
{
    if (fillPart == input)
        return;
    fillPart = input;
    CacheParts();
    RefreshVisuals();
}

void Slider::set_handle(RectTransform* input)
{
    if (handle == input)
        return;
    handle = input;
    CacheParts();
    RefreshVisuals();
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    CacheParts();
    value = Constrain(value);
    RefreshVisuals();
}

void Slider::CacheParts()
{
    if (Exists(fillPart))
    {
        fillAsImage = fillPart->GetComponent<KestrumEngine::UI::Image>();
        if (RectTransform* parent = slider_parts::ParentRect(fillPart))
            fillTrack = parent;
    }
    else
    {
        fillTrack = nullptr;
        fillAsImage = nullptr;
    }
    handleTrack = Exists(handle) ? slider_parts::ParentRect(handle) : nullptr;
}

void Slider::RefreshVisuals()
{
    const float shown = get_fraction();
    const int32_t axis = Axis();
    if (Exists(fillTrack) && Exists(fillPart))
    {
        Vector2 lower{0.0f, 0.0f};
        Vector2 upper{1.0f, 1.0f};
        if (Exists(fillAsImage) && fillAsImage->get_type() == KestrumEngine::UI::ImageType::Filled)
            fillAsImage->set_fillAmount(shown);
        else if (IsReversed())
            slider_parts::SetAxis(lower, axis, 1.0f - shown);
        else
            slider_parts::SetAxis(upper, axis, shown);
        fillPart->set_anchorMin(lower);
        fillPart->set_anchorMax(upper);
    }
    if (Exists(handleTrack) && Exists(handle))
    {
        Vector2 lower{0.0f, 0.0f};
        Vector2 upper{1.0f, 1.0f};
        const float at = IsReversed() ? 1.0f - shown : shown;
        slider_parts::SetAxis(lower, axis, at);
        slider_parts::SetAxis(upper, axis, at);
        handle->set_anchorMin(lower);
        handle->set_anchorMax(upper);
    }
}

CORVANE_DEFINE_CLASS(Slider, UISystemAssembly, "KestrumEngine.UI", "Slider", corvane::kClassPublic,
                     CORVANE_FIELD(fillPart, corvane::kFieldPublic), CORVANE_FIELD(handle, corvane::kFieldPublic),
                     CORVANE_FIELD(direction, corvane::kFieldPublic), CORVANE_FIELD(minimum, corvane::kFieldPublic),
                     CORVANE_FIELD(maximum, corvane::kFieldPublic), CORVANE_FIELD(integersOnly, corvane::kFieldPublic),
                     CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(fillAsImage, corvane::kFieldPrivate),
                     CORVANE_FIELD(fillTrack, corvane::kFieldPrivate),
                     CORVANE_FIELD(handleTrack, corvane::kFieldPrivate), CORVANE_METHOD(get_value),
                     CORVANE_METHOD(set_value), CORVANE_METHOD(get_fraction), CORVANE_METHOD(set_fraction),
                     CORVANE_METHOD(OnEnable))
