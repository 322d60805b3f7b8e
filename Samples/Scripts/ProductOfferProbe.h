#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The product offer sample's fixture and witness: at start it opens the product offer screen with
// the shop's coin packs and the amount, then logs "ProductOfferProbe: screen open, N rows" once
// the screen is there with its rows.
class ProductOfferProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ProductOfferProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    double amount = 0.0;
    bool seenOpen = false;
};
}
