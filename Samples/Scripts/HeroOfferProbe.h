#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroOfferPanel;

namespace Showcase
{
// The hero offer sample's witness: once the game runs it hires Aldric, Brenna, Corwin, Fenna and
// Garrick (Aldric and Brenna lead their kinds), starts the offer at Fenna, opens the panel and logs
// "HeroOfferProbe: offered <first> and <second>".
class HeroOfferProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroOfferProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    HeroOfferPanel* panel = nullptr;
    bool opened = false;
};
}
