/*
 * Unlocks sticker packs for worlds reached and for a keyed count. The class initializer sets the
 * export group and hooks the encounter event, so each defeat runs OnEncounterEvent, CheckCountPack
 * and, from the threshold on, Unlock. UnlockStagePacks feeds the same Unlock with one pack id per
 * world. The named flags in the player's progress decide whether a pack is still new.
 */
#include "Game/Model/Screens/StickerRewards.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/StickerCatalog.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Textures/Texture2D.h"

void NewStickersHandler::Invoke(corvane::Array<KestrumEngine::Texture2D*>* images)
{
    // The array is a reference already, so the pointer itself goes in as the argument, not its
    // address.
    void* arguments[] = {images};
    MulticastDelegate::Invoke(arguments);
}

void StickerRewards::Unlock(corvane::String* packId)
{
    // Makes sure the initializer has set the sticker group before anything is exported.
    corvane::EnsureClassInitialized(corvane::ClassOf<StickerRewards>());
    StickerCatalog* catalog = StickerCatalog::get_Instance();
    // Leaves before the flag is set, so a pack is not recorded as seen on such a device.
    if (!catalog->IsSupported())
        return;
    IdFlagsModel* flags = Game::get_Progress()->get_IdFlags();
    // The images are loaded when someone listens and the pack is unseen; otherwise the pack is
    // just exported. Without a listener the pack is still flagged below, so it is not announced
    // later.
    if (NewStickers != nullptr && !flags->GetNamedFlag(packId))
        NewStickers->Invoke(catalog->LoadAndExport(packId));
    else
        catalog->Export(packId);
    // Comes after the test above, which needs the flag's earlier value.
    flags->SetNamedFlag(packId);
}

void StickerRewards::InitializeClass()
{
    StickerCatalog::SetGroupId(corvane::String::New(kStickerGroup));
    // The target is null because OnEncounterEvent is static; the method is found by its name and
    // its one parameter.
    if (encounterHandler == nullptr)
        encounterHandler = static_cast<EncounterEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<EncounterEvent>(), nullptr,
                                           *corvane::ClassOf<StickerRewards>().FindMethod("OnEncounterEvent", 1)));
    // Combine keeps the handlers already attached; assigning the handler alone would drop them.
    Encounter::Defeated =
        static_cast<EncounterEvent*>(System::MulticastDelegate::Combine(Encounter::Defeated, encounterHandler));
}

corvane::String* StickerRewards::GetWorldPackId(int32_t world)
{
    // The enum member's name is the id itself: 0 gives world1Stickers and 7 gives world8Stickers.
    return System::EnumServices::ToString(corvane::ClassOf<StickerPack>(), world);
}

void StickerRewards::UnlockStagePacks()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<StickerRewards>());
    const int32_t highest = Game::get_Progress()->get_StageProgress()->get_HighestStage();
    StageRange* world = StageRef::New(0, highest)->get_World();
    // Without a world for the highest stage, just pack 0 is unlocked. World index 2 unlocks packs
    // 0, 1 and 2, and those seen before are exported again.
    const int32_t last = world != nullptr ? world->index : 0;
    for (int32_t i = 0; i <= last; ++i)
        Unlock(GetWorldPackId(i));
}

int32_t StickerRewards::CheckCountPack()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<StickerRewards>());
    const int32_t count = Game::get_Progress()->get_KeyedCounts()->GetOrDefault(kCountKey);
    // A count of 499 returns here; 500 goes on to unlock.
    if (count < kCountPackThreshold)
        return count;
    Unlock(corvane::String::New(kCountPackId));
    return count;
}

void StickerRewards::OnEncounterEvent(Encounter* encounter)
{
    (void)encounter;
    CheckCountPack();
}

CORVANE_DEFINE_ENUM(StickerPack, GameAssembly, "", "StickerPack", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(world1Stickers), CORVANE_ENUM_VALUE(world2Stickers),
                    CORVANE_ENUM_VALUE(world3Stickers), CORVANE_ENUM_VALUE(world4Stickers),
                    CORVANE_ENUM_VALUE(world5Stickers), CORVANE_ENUM_VALUE(world6Stickers),
                    CORVANE_ENUM_VALUE(world7Stickers), CORVANE_ENUM_VALUE(world8Stickers))
CORVANE_DEFINE_CLASS(NewStickersHandler, GameAssembly, "", "NewStickersHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Array<KestrumEngine::Texture2D*>*)>("Invoke"))
CORVANE_DEFINE_CLASS(StickerRewards, GameAssembly, "", "StickerRewards", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(NewStickers, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(encounterHandler, corvane::kFieldPrivate),
                     corvane::WithInitializer(&StickerRewards::InitializeClass), CORVANE_METHOD(Unlock),
                     CORVANE_METHOD(UnlockStagePacks), CORVANE_METHOD(CheckCountPack), CORVANE_METHOD(OnEncounterEvent),
                     CORVANE_METHOD(GetWorldPackId))
