/*
 * Offers the source's tip to an overlay and reduces the overlay's answer to yes or no.
 */
#include "Game/Creatures/Tips/TipSource.h"

#include "Game/Creatures/Tips/Tip.h"
#include "Game/Creatures/Tips/TipOverlay.h"
#include "Game/GameAssembly.h"

bool TipSource::TryShow(TipOverlay* overlay)
{
    // Every result other than Displayed reads as false, so the caller can't tell why a tip was not
    // shown.
    return overlay->TryShow(tip) == TipShowResult::Displayed;
}

CORVANE_DEFINE_CLASS(TipSource, GameAssembly, "", "TipSource", corvane::kClassPublic,
                     CORVANE_FIELD(tip, corvane::kFieldPublic), CORVANE_METHOD(TryShow))
