#pragma once

#include "ScriptAPI/Math/Color.h"
#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class GameObject;
class Light;
class Material;
class SpriteRenderer;
}
class KitWidget;

// Tweens the colour of the object's widget, else of its sprite renderer, renderer material or
// light (or of the first widget below it); a light is switched off while its colour is black.
class KitTweenColor : public KitTweener
{
    CORVANE_CLASS(KitTweenColor, KitTweener)

    // Starts the object's tween from its current colour towards the colour; a duration of 0 or
    // less jumps there at once.
    static KitTweenColor* Begin(KestrumEngine::GameObject* target, float duration, KestrumEngine::Color colour);

    KestrumEngine::Color get_value();
    void set_value(KestrumEngine::Color colour);
    void ApplyProgress(float factor, bool finished) override;
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }
    void ApplyStart() { set_value(startValue); }
    void ApplyEnd() { set_value(endValue); }

    KestrumEngine::Color startValue{1.0f, 1.0f, 1.0f, 1.0f};
    KestrumEngine::Color endValue{1.0f, 1.0f, 1.0f, 1.0f};
    bool tweenTargetsFound = false;
    KitWidget* tweenedWidget = nullptr;
    KestrumEngine::Material* tweenedMaterial = nullptr;
    KestrumEngine::Light* tweenedLight = nullptr;
    KestrumEngine::SpriteRenderer* tweenedSpriteRenderer = nullptr;

private:
    void FindTargets();
};
