/*
 * Fades an object by moving one alpha value between a start and an end. ApplyProgress turns the
 * tween's progress into an alpha and passes it to set_value, which writes it to whichever target
 * FindTargets has found: a rect, a sprite renderer or a material. The search happens on the first
 * read or write and its result is kept in fields, so later calls go straight to the target.
 * Reading and writing test the targets in the same order, so both use the same one.
 */
#include "WidgetKit/Tweens/KitTweenAlpha.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Color;
using KestrumEngine::GameObject;

KitTweenAlpha* KitTweenAlpha::Begin(GameObject* target, float duration, float alpha)
{
    return BeginTowards<KitTweenAlpha>(target, duration, alpha);
}

void KitTweenAlpha::FindTargets()
{
    // Marks the search as done even if it finds nothing, so it is not repeated on each step. A
    // component added later goes unnoticed while this flag is set.
    tweenTargetsFound = true;
    GameObject* object = get_gameObject();
    tweenedRect = object->GetComponent<KitRect>();
    tweenedSpriteRenderer = object->GetComponent<KestrumEngine::SpriteRenderer>();
    // A rect or sprite renderer on the object itself is enough; the renderer's material is not
    // touched in that case.
    if (KitAlive(tweenedRect) || KitAlive(tweenedSpriteRenderer))
        return;
    if (auto* renderer = object->GetComponent<KestrumEngine::Renderer>(); KitAlive(renderer))
        tweenedMaterial = renderer->get_material();
    // The last resort is a rect further down, taken only when the object has no material of its
    // own to fade.
    if (!KitAlive(tweenedMaterial))
        tweenedRect = object->GetComponentInChildren<KitRect>();
}

// A widget's alpha is its tint's; a panel's its own.
float KitTweenAlpha::RectAlpha()
{
    if (auto* widget = KestrumEngine::SoftCast<KitWidget>(tweenedRect))
        return widget->get_color().a;
    if (auto* panel = KestrumEngine::SoftCast<KitPanel>(tweenedRect))
        return panel->get_panelAlpha();
    // A rect that is neither a widget nor a panel reads as fully opaque, and SetRectAlpha leaves
    // it unchanged.
    return 1.0f;
}

void KitTweenAlpha::SetRectAlpha(float alpha)
{
    if (auto* widget = KestrumEngine::SoftCast<KitWidget>(tweenedRect))
    {
        // The whole colour is read and written back with a new alpha, so red, green and blue keep
        // their values.
        Color colour = widget->get_color();
        colour.a = alpha;
        widget->set_color(colour);
    }
    else if (auto* panel = KestrumEngine::SoftCast<KitPanel>(tweenedRect))
        panel->set_panelAlpha(alpha);
}

float KitTweenAlpha::get_value()
{
    if (!tweenTargetsFound)
        FindTargets();
    if (KitAlive(tweenedRect))
        return RectAlpha();
    if (KitAlive(tweenedSpriteRenderer))
        return tweenedSpriteRenderer->get_color().a;
    if (KitAlive(tweenedMaterial))
        return tweenedMaterial->get_color().a;
    // Without any target the value reads as opaque, and set_value does nothing.
    return 1.0f;
}

void KitTweenAlpha::set_value(float alpha)
{
    if (!tweenTargetsFound)
        FindTargets();
    if (KitAlive(tweenedRect))
        SetRectAlpha(alpha);
    else if (KitAlive(tweenedSpriteRenderer))
    {
        Color colour = tweenedSpriteRenderer->get_color();
        colour.a = alpha;
        tweenedSpriteRenderer->set_color(colour);
    }
    else if (KitAlive(tweenedMaterial))
    {
        Color colour = tweenedMaterial->get_color();
        colour.a = alpha;
        tweenedMaterial->set_color(colour);
    }
}

void KitTweenAlpha::ApplyProgress(float factor, bool)
{
    // The alpha is computed from the two end values and not from the current one, so errors do not
    // add up: from 1 to 0, a factor of 0.25 gives 0.75. The second argument is not used.
    set_value(KestrumEngine::Mathf::Lerp(startValue, endValue, factor));
}

// Describes the class to the script runtime. The entries name the C++ members themselves, so
// renaming a field or method means changing its entry too.
CORVANE_DEFINE_CLASS(
    KitTweenAlpha, WidgetKitAssembly, "", "KitTweenAlpha", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Alpha")),
    CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
    CORVANE_FIELD(tweenTargetsFound, corvane::kFieldPrivate), CORVANE_FIELD(tweenedRect, corvane::kFieldPrivate),
    CORVANE_FIELD(tweenedMaterial, corvane::kFieldPrivate),
    CORVANE_FIELD(tweenedSpriteRenderer, corvane::kFieldPrivate), CORVANE_METHOD(CaptureStart),
    CORVANE_METHOD(CaptureEnd), CORVANE_METHOD(Begin), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
