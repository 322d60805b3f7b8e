#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;

// The running total of the coin pickups a player taps: it starts again from the first amount
// each time it appears, and shows the total in the current coin type.
class RunningCoinCounter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RunningCoinCounter, KestrumEngine::CorvaneBehaviour)

public:
    void Add(double amount);

    ::Text* label = nullptr;
    double total = 0.0;
};
