#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroOffer;
class HeroOfferModel;
class HeroOfferPanel;

namespace Showcase
{
// The hero offer sample's witness: once the game runs it hires Aldric, Brenna, Corwin, Fenna and
// Garrick (Aldric and Brenna lead their kinds), starts the offer at Fenna, opens the hero offer
// screen and, once the screen's panel is open, logs "HeroOfferProbe: offered <first> and <second>".
// It then follows the panel's reroll transition:
// "transition started at T s" when the panel turns busy, "rerolled to <first> and <second> at
// T s" when a new pair is on offer while it is busy, "transition ended at T s" when the
// panel's animator ends it.
class HeroOfferProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroOfferProbe, KestrumEngine::CorvaneBehaviour)

    void Update();
    void FollowTransition(HeroOfferModel* model);
    // The panel of the open hero offer screen, or null while the screen loads.
    static HeroOfferPanel* OpenPanel();

    HeroOfferPanel* panel = nullptr;
    bool opened = false;
    bool busy = false;
    HeroOffer* shown = nullptr;
};
}
