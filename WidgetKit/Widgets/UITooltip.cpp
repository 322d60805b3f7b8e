#include "WidgetKit/Widgets/UITooltip.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector3;

namespace
{
constexpr float kTooltipSnapDistance = 0.001f;
}

void UITooltip::Show(corvane::String* text)
{
    if (KitAlive(instance))
        instance->DisplayText(text);
}

void UITooltip::HideNow()
{
    if (!KitAlive(instance))
        return;
    instance->hoverTarget = nullptr;
    instance->targetAlpha = 0.0f;
}

bool UITooltip::get_IsShown()
{
    return KitAlive(instance) && instance->targetAlpha == 1.0f;
}

void UITooltip::ApplyAlpha(float alpha)
{
    if (fadedWidgets == nullptr)
        return;
    for (int32_t i = 0; i < static_cast<int32_t>(fadedWidgets->GetLength()); ++i)
    {
        KitWidget* widget = (*fadedWidgets)[i];
        if (!KitAlive(widget))
            continue;
        KestrumEngine::Color colour = widget->get_color();
        colour.a = alpha;
        widget->set_color(colour);
    }
}

void UITooltip::DisplayText(corvane::String* text)
{
    if (!KitAlive(textLabel) || text == nullptr || text->get_Length() == 0)
    {
        hoverTarget = nullptr;
        targetAlpha = 0.0f;
        return;
    }
    targetAlpha = 1.0f;
    hoverTarget = UICamera::hoverTarget;
    // Shown before its start, it still knows where it is.
    if (ownTransform == nullptr)
        ownTransform = get_transform();
    textLabel->set_text(text);
    anchorPoint = KestrumEngine::Input::get_mousePosition();
    KestrumEngine::Transform* labelTransform = textLabel->get_transform();
    const Vector3 lp = labelTransform->get_localPosition();
    const Vector3 ls = labelTransform->get_localScale();
    const KestrumEngine::Vector2 printed = textLabel->get_textExtent();
    tipSize = Vector3(printed.x * ls.x, printed.y * ls.y, 0.0f);
    if (KitAlive(backdrop))
    {
        const KestrumEngine::Vector4 b = backdrop->get_borderInsets();
        tipSize.x += b.x + b.z + (lp.x - b.x) * 2.0f;
        tipSize.y += b.y + b.w + (-lp.y - b.y) * 2.0f;
        backdrop->set_width(KitMath::RoundHalfEven(tipSize.x));
        backdrop->set_height(KitMath::RoundHalfEven(tipSize.y));
    }
    const float screenWidth = static_cast<float>(KestrumEngine::Screen::get_width());
    const float screenHeight = static_cast<float>(KestrumEngine::Screen::get_height());
    if (KitAlive(eventCamera))
    {
        float x = Mathf::Clamp01(anchorPoint.x / screenWidth);
        float y = Mathf::Clamp01(anchorPoint.y / screenHeight);
        KestrumEngine::Transform* parent = ownTransform->get_parent();
        const float parentScale = KitAlive(parent) ? parent->get_lossyScale().y : 1.0f;
        const float halfHeight = eventCamera->get_orthographicSize() / parentScale;
        const float ratio = screenHeight * 0.5f / halfHeight;
        const float mx = ratio * tipSize.x / screenWidth;
        const float my = ratio * tipSize.y / screenHeight;
        x = Mathf::Min(x, 1.0f - mx);
        y = Mathf::Max(y, my);
        // The pointer decides x and y; the tip keeps its own depth, since the pointer's lies on the
        // camera's own plane, which a camera with a near plane in front of it never draws.
        const float ownDepth = ownTransform->get_localPosition().z;
        ownTransform->set_position(eventCamera->ViewportToWorldPoint(Vector3(x, y, anchorPoint.z)));
        Vector3 local = ownTransform->get_localPosition();
        local.x = static_cast<float>(KitMath::RoundHalfEven(local.x));
        local.y = static_cast<float>(KitMath::RoundHalfEven(local.y));
        local.z = ownDepth;
        ownTransform->set_localPosition(local);
        anchorPoint = local;
        return;
    }
    if (anchorPoint.x + tipSize.x > screenWidth)
        anchorPoint.x = screenWidth - tipSize.x;
    if (anchorPoint.y - tipSize.y < 0.0f)
        anchorPoint.y = tipSize.y;
    anchorPoint.x -= screenWidth * 0.5f;
    anchorPoint.y -= screenHeight * 0.5f;
}

void UITooltip::Awake()
{
    instance = this;
}

void UITooltip::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void UITooltip::Start()
{
    ownTransform = get_transform();
    fadedWidgets = GetComponentsInChildren<KitWidget>();
    anchorPoint = ownTransform->get_localPosition();
    if (!KitAlive(eventCamera))
        eventCamera = ZindleTools::FindLayerCamera(get_gameObject()->get_layer());
    ApplyAlpha(0.0f);
}

void UITooltip::Update()
{
    if (hoverTarget != UICamera::hoverTarget)
    {
        hoverTarget = nullptr;
        targetAlpha = 0.0f;
    }
    if (currentAlpha != targetAlpha)
    {
        currentAlpha = Mathf::Lerp(currentAlpha, targetAlpha, UnscaledClock::get_DeltaTime() * fadeSpeed);
        if (Mathf::Abs(currentAlpha - targetAlpha) < kTooltipSnapDistance)
            currentAlpha = targetAlpha;
        ApplyAlpha(currentAlpha * currentAlpha);
    }
    if (animateScale)
    {
        const Vector3 offset(tipSize.x * 0.25f, -tipSize.y * 0.25f, tipSize.z * 0.25f);
        const float scale = 1.5f - currentAlpha * 0.5f;
        ownTransform->set_localScale(Vector3(scale, scale, scale));
        ownTransform->set_localPosition(Vector3::Lerp(anchorPoint - offset, anchorPoint, currentAlpha));
    }
}

CORVANE_DEFINE_CLASS(
    UITooltip, WidgetKitAssembly, "", "UITooltip", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Tooltip")),
    CORVANE_FIELD(eventCamera, corvane::kFieldPublic), CORVANE_FIELD(textLabel, corvane::kFieldPublic),
    CORVANE_FIELD(backdrop, corvane::kFieldPublic), CORVANE_FIELD(fadeSpeed, corvane::kFieldPublic),
    CORVANE_FIELD(animateScale, corvane::kFieldPublic), CORVANE_FIELD(hoverTarget, corvane::kFieldPrivate),
    CORVANE_FIELD(ownTransform, corvane::kFieldPrivate), CORVANE_FIELD(targetAlpha, corvane::kFieldPrivate),
    CORVANE_FIELD(currentAlpha, corvane::kFieldPrivate), CORVANE_FIELD(anchorPoint, corvane::kFieldPrivate),
    CORVANE_FIELD(tipSize, corvane::kFieldPrivate), CORVANE_FIELD(fadedWidgets, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(instance, corvane::kFieldPublic), CORVANE_METHOD(Show), CORVANE_METHOD(HideNow),
    CORVANE_METHOD(get_IsShown), CORVANE_METHOD(ApplyAlpha, corvane::kMethodPublic | corvane::kMethodVirtual),
    CORVANE_METHOD(DisplayText, corvane::kMethodPublic | corvane::kMethodVirtual),
    CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate))
