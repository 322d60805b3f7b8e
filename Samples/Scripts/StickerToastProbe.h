#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StickerToast;

namespace Showcase
{
// The sticker toast sample's first completed stage: at its unlockFrame'th update it unlocks the
// packs of the worlds reached, as a completed stage does, then logs once
// "StickerToastProbe: sticker shown 1" (whether the toast shows a sticker).
class StickerToastProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StickerToastProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    StickerToast* toast = nullptr;
    int32_t unlockFrame = 10;
    int32_t updates = 0;
};
}
