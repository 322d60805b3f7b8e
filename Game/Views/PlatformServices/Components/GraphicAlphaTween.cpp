/*
 * Fades one graphic: Begin records both end values, and ApplyProgress writes the blend between
 * them for the factor it is given. Reads and writes of the alpha share one lookup of the graphic.
 */
#include "Game/Views/PlatformServices/Components/GraphicAlphaTween.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "UISystem/Graphics/Graphic.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"

GraphicAlphaTween* GraphicAlphaTween::Begin(KestrumEngine::GameObject* target, float duration, float alpha)
{
    GraphicAlphaTween* tween = KitTweener::Begin<GraphicAlphaTween>(target, duration);
    if (tween == nullptr)
        return nullptr;
    // Both ends must be set before FinishIfInstant, which may complete the tween at once.
    tween->fromAlpha = tween->get_value();
    tween->toAlpha = alpha;
    FinishIfInstant(tween, duration);
    return tween;
}

Graphic* GraphicAlphaTween::FindGraphic()
{
    // The found graphic is kept in the field, and looked up again only when it is no longer alive.
    if (!KitAlive(graphic))
        graphic = GetComponent<Graphic>();
    return KitAlive(graphic) ? graphic : nullptr;
}

float GraphicAlphaTween::get_value()
{
    Graphic* target = FindGraphic();
    return target != nullptr ? target->get_color().a : 1.0f;
}

void GraphicAlphaTween::set_value(float alpha)
{
    Graphic* target = FindGraphic();
    if (target == nullptr)
        return;
    KestrumEngine::Color color = target->get_color();
    color.a = alpha;
    target->set_color(color);
}

void GraphicAlphaTween::ApplyProgress(float factor, bool)
{
    // Clamping holds the alpha between the two ends. From 1 to 0.2, a factor of 0.5 gives 0.6, and
    // a factor of 1.3 still gives 0.2.
    set_value(fromAlpha + (toAlpha - fromAlpha) * KestrumEngine::Mathf::Clamp01(factor));
}

CORVANE_DEFINE_CLASS(GraphicAlphaTween, GameAssembly, "", "GraphicAlphaTween", corvane::kClassPublic,
                     CORVANE_FIELD(fromAlpha, corvane::kFieldPublic), CORVANE_FIELD(toAlpha, corvane::kFieldPublic),
                     CORVANE_FIELD(graphic, corvane::kFieldPublic), CORVANE_METHOD(SetStartToCurrentValue),
                     CORVANE_METHOD(SetEndToCurrentValue))
