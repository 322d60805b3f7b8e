#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Transform;
}

// Shows every coin credit of the battle as a gain label, "+N" in the short number form with the
// art of the amount's tier, flying up under the coin counter. The label's own animation ends and
// removes it.
class CoinGainLabels : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinGainLabels, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    // Nothing for a credit of nothing (the chimes after a large credit); without a label prefab in
    // the game configuration the coins are only not shown, with an error.
    void OnCoinsCredited(double amount);
    // "+" and the amount in the short number form.
    static corvane::String* TextFor(double amount);

    // Where the labels start; this object without one.
    KestrumEngine::Transform* anchor = nullptr;

    static constexpr char kNoPrefabError[] = "Coin gain labels: the game configuration names no gain label prefab";

private:
    System::MulticastDelegate* creditedHandler = nullptr;
};
