#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine
{
class Animator;
}

// A coin amount in the current coin type's notation, with an animation trigger on every show.
// Amounts shown one after the other add up until the label is reset.
class CoinGainLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinGainLabel, KestrumEngine::CorvaneBehaviour)

public:
    // Without a coin-type table, or one without types, only the amount changes.
    void Show(double value);
    void Play();
    void Reset() { accumulating = false; }
    double get_Amount() { return amount; }

    static constexpr char kShowTrigger[] = "Show";

    ::Text* label = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    double amount = 0.0;
    bool accumulating = false;
};
