#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

#include <cstdint>

class Encounter;
class EncounterEvent;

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

// The sticker packs of the worlds: the text of value i is the pack id of world i (from 0).
enum class StickerPack : int32_t
{
    world1Stickers,
    world2Stickers,
    world3Stickers,
    world4Stickers,
    world5Stickers,
    world6Stickers,
    world7Stickers,
    world8Stickers,
};
CORVANE_DECLARE_ENUM(StickerPack)

// The sticker packs the player has unlocked: each is exported to the messaging app and recorded as
// seen; a pack seen for the first time is announced with its images to whoever shows new stickers.
class StickerRewards : public corvane::Object
{
    CORVANE_CLASS(StickerRewards, corvane::Object)

    // Nothing on a device without sticker support.
    static void Unlock(corvane::String* packId);

    // Once per run, before the class is first used: the export service gets its group, and the
    // count pack is checked at every defeated encounter from then on.
    static void InitializeClass();
    // The packs of every world up to the one of the highest stage reached, the first world's
    // included.
    static void UnlockStagePacks();
    // Keyed count 2; from kCountPackThreshold on, the count pack is unlocked at each call.
    static int32_t CheckCountPack();
    static void OnEncounterEvent(Encounter* encounter);
    // The pack id of the world with that index from 0.
    static corvane::String* GetWorldPackId(int32_t world);

    static constexpr char kStickerGroup[] = "group.kestrum.stickers";
    static constexpr char kCountPackId[] = "countStickers";
    static constexpr int32_t kCountKey = 2;
    static constexpr int32_t kCountPackThreshold = 500;

    static inline NewStickersHandler* NewStickers = nullptr;
    static inline EncounterEvent* encounterHandler = nullptr;
};
