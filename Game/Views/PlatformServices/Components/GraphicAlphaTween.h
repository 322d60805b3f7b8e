#pragma once

#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class GameObject;
}
class Graphic;

// A widget-kit tween of the alpha of a retained-mode UI graphic (the one on its object unless
// one is set); red, green and blue are kept. Without a graphic the alpha reads as 1 and writes do
// nothing.
class GraphicAlphaTween : public KitTweener
{
    CORVANE_CLASS(GraphicAlphaTween, KitTweener)

    // The object's tween from the graphic's current alpha towards the alpha; a duration of 0 or
    // less sets the alpha at once and leaves the tween disabled. None without an object.
    static GraphicAlphaTween* Begin(KestrumEngine::GameObject* target, float duration, float alpha);

    float get_value();
    void set_value(float alpha);
    void ApplyProgress(float factor, bool finished) override;
    void SetStartToCurrentValue() { fromAlpha = get_value(); }
    void SetEndToCurrentValue() { toAlpha = get_value(); }

    float fromAlpha = 1.0f;
    float toAlpha = 1.0f;
    Graphic* graphic = nullptr;

private:
    Graphic* FindGraphic();
};
