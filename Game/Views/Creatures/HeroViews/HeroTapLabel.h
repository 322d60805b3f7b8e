#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BattleHeroView;
class Text;
namespace System
{
class MulticastDelegate;
}
namespace KestrumEngine
{
class AnimationCurve;
class CanvasGroup;
}

// A label that pops up over a battle hero view and fades out along its curve. Its text stays
// hidden while the rest of its object fades. It follows every tap on a battle hero view from the
// time it wakes, and waits hidden for the first.
class HeroTapLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroTapLabel, KestrumEngine::CorvaneBehaviour)

public:
    // Follows the views' taps and hides until the first.
    void Awake();
    void OnDestroy();
    // The start message: no text.
    void ClearLabel();
    void Start() { ClearLabel(); }
    // Moves over the view (keeping its own depth) and fades again from the start; bound to a view's
    // event where the label is placed.
    void ShowAt(BattleHeroView* view);
    void SetAlpha(float value);
    void UpdateLabel();
    void Update();

    ::Text* label = nullptr;
    KestrumEngine::CanvasGroup* fadeGroup = nullptr;
    KestrumEngine::AnimationCurve* fadeCurve = nullptr;
    float duration = 4.0f;
    float elapsed = 0.0f;

private:
    System::MulticastDelegate* tapHandler = nullptr;
};
