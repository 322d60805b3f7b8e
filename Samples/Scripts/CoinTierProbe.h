#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The coin tier popup sample's fixture and witness: at start it runs the tier-up of the coins from
// tier 0 to tier 2; it logs "CoinTierProbe: popup open" when the popup has come up and
// "CoinTierProbe: tier-up done" once the tier-up has ended with the popup's close.
class CoinTierProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinTierProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();
    corvane::Enumerator RunTierUp();

    bool seenOpen = false;
};
}
