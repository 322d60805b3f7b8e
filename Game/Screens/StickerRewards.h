#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"

namespace KestrumEngine
{
class Texture2D;
}

// Takes (the images of the stickers just unlocked).
class NewStickersHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(NewStickersHandler, System::MulticastDelegate)
    void Invoke(corvane::Array<KestrumEngine::Texture2D*>* images);
};

// The sticker packs the player has unlocked: each is exported to the messaging app and recorded as
// seen; a pack seen for the first time is announced with its images to whoever shows new stickers.
class StickerRewards : public corvane::Object
{
    CORVANE_CLASS(StickerRewards, corvane::Object)

    // Nothing on a device without sticker support.
    static void Unlock(corvane::String* packId);

    static inline NewStickersHandler* NewStickers = nullptr;
};
