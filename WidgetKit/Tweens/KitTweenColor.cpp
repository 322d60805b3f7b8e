/*
 * Blends a colour onto whichever coloured component the object has. The first read or write runs
 * FindTargets, which remembers a widget, sprite renderer, material or light; get_value and
 * set_value then use the live one among them. Begin reads its start that way, so the search is
 * done before the first blend is written.
 */
#include "WidgetKit/Tweens/KitTweenColor.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/Light.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Color;
using KestrumEngine::GameObject;

namespace
{
// A light whose channels add up to less than this is dark, and switched off.
constexpr float kLitChannelSum = 0.01f;
}

KitTweenColor* KitTweenColor::Begin(GameObject* target, float duration, Color colour)
{
    return BeginTowards<KitTweenColor>(target, duration, colour);
}

void KitTweenColor::FindTargets()
{
    // Set before the search, so an object with no target is searched once and not at every step; a
    // target that dies later is not replaced either.
    tweenTargetsFound = true;
    GameObject* object = get_gameObject();
    tweenedWidget = object->GetComponent<KitWidget>();
    if (KitAlive(tweenedWidget))
        return;
    tweenedSpriteRenderer = object->GetComponent<KestrumEngine::SpriteRenderer>();
    if (KitAlive(tweenedSpriteRenderer))
        return;
    if (auto* renderer = object->GetComponent<KestrumEngine::Renderer>(); KitAlive(renderer))
    {
        // A renderer without a live material does not end the search, which goes on to the light.
        tweenedMaterial = renderer->get_material();
        if (KitAlive(tweenedMaterial))
            return;
    }
    tweenedLight = object->GetComponent<KestrumEngine::Light>();
    // The last resort; it may leave tweenedWidget null, and then writes do nothing.
    if (!KitAlive(tweenedLight))
        tweenedWidget = object->GetComponentInChildren<KitWidget>();
}

Color KitTweenColor::get_value()
{
    if (!tweenTargetsFound)
        FindTargets();
    // FindTargets stops at the first live target, so these checks pick the same one although their
    // order differs from that of the search.
    if (KitAlive(tweenedWidget))
        return tweenedWidget->get_color();
    if (KitAlive(tweenedMaterial))
        return tweenedMaterial->get_color();
    if (KitAlive(tweenedSpriteRenderer))
        return tweenedSpriteRenderer->get_color();
    if (KitAlive(tweenedLight))
        return tweenedLight->get_color();
    // Opaque black stands for no target; a start captured then is black, not the default white.
    return Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void KitTweenColor::set_value(Color colour)
{
    if (!tweenTargetsFound)
        FindTargets();
    if (KitAlive(tweenedWidget))
        tweenedWidget->set_color(colour);
    else if (KitAlive(tweenedMaterial))
        tweenedMaterial->set_color(colour);
    else if (KitAlive(tweenedSpriteRenderer))
        tweenedSpriteRenderer->set_color(colour);
    else if (KitAlive(tweenedLight))
    {
        tweenedLight->set_color(colour);
        // Alpha is not counted, and the sum must exceed the limit: three channels of 0.004 add up
        // to 0.012 and keep the light on, three of 0.003 add up to 0.009 and switch it off.
        tweenedLight->set_enabled(colour.r + colour.g + colour.b > kLitChannelSum);
    }
}

void KitTweenColor::ApplyProgress(float factor, bool)
{
    set_value(Color::Lerp(startValue, endValue, factor));
}

CORVANE_DEFINE_CLASS(
    KitTweenColor, WidgetKitAssembly, "", "KitTweenColor", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Color")),
    CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
    CORVANE_FIELD(tweenTargetsFound, corvane::kFieldPrivate), CORVANE_FIELD(tweenedWidget, corvane::kFieldPrivate),
    CORVANE_FIELD(tweenedMaterial, corvane::kFieldPrivate), CORVANE_FIELD(tweenedLight, corvane::kFieldPrivate),
    CORVANE_FIELD(tweenedSpriteRenderer, corvane::kFieldPrivate), CORVANE_METHOD(CaptureStart),
    CORVANE_METHOD(CaptureEnd), CORVANE_METHOD(ApplyStart), CORVANE_METHOD(ApplyEnd), CORVANE_METHOD(Begin),
    CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
