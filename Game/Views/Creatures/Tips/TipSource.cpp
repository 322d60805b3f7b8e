/*
 * Lets a scene object offer its tip to an overlay and reduces the overlay's result to whether the
 * tip was displayed.
 */
#include "Game/Views/Creatures/Tips/TipSource.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Tips/Tip.h"
#include "Game/Views/Creatures/Tips/TipOverlay.h"

bool TipSource::TryShow(TipOverlay* overlay)
{
    return overlay->TryShow(tip) == TipShowResult::Displayed;
}

CORVANE_DEFINE_CLASS(TipSource, GameAssembly, "", "TipSource", corvane::kClassPublic,
                     CORVANE_FIELD(tip, corvane::kFieldPublic), CORVANE_METHOD(TryShow))
