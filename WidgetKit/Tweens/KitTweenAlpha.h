#pragma once

#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class GameObject;
class Material;
class SpriteRenderer;
}
class KitRect;

// Tweens the alpha of the object's widget or panel, else of its sprite renderer, else of its
// renderer's material (or of the first rect below it); red, green and blue are kept.
class KitTweenAlpha : public KitTweener
{
    CORVANE_CLASS(KitTweenAlpha, KitTweener)

    // Starts the object's tween from its current alpha towards the alpha; a duration of 0 or less
    // jumps there at once.
    static KitTweenAlpha* Begin(KestrumEngine::GameObject* target, float duration, float alpha);

    float get_value();
    void set_value(float alpha);
    void ApplyProgress(float factor, bool finished) override;
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }

    float startValue = 1.0f;
    float endValue = 1.0f;
    bool tweenTargetsFound = false;
    KitRect* tweenedRect = nullptr;
    KestrumEngine::Material* tweenedMaterial = nullptr;
    KestrumEngine::SpriteRenderer* tweenedSpriteRenderer = nullptr;

private:
    void FindTargets();
    float RectAlpha();
    void SetRectAlpha(float alpha);
};
