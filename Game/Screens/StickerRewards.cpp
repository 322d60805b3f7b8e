/*
 * Exports a sticker pack through the catalog and records it under a flag in the player's progress.
 * While that flag is still unset and NewStickers has a listener, the pack's images are also loaded
 * and announced.
 */
#include "Game/Screens/StickerRewards.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/IdFlagsModel.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/PlatformServices/StickerCatalog.h"
#include "ScriptAPI/Textures/Texture2D.h"

void NewStickersHandler::Invoke(corvane::Array<KestrumEngine::Texture2D*>* images)
{
    void* arguments[] = {images};
    MulticastDelegate::Invoke(arguments);
}

void StickerRewards::Unlock(corvane::String* packId)
{
    StickerCatalog* catalog = StickerCatalog::get_Instance();
    if (!catalog->IsSupported())
        return;
    IdFlagsModel* flags = Game::get_Progress()->get_IdFlags();
    // The flag must be read before SetNamedFlag sets it below, or no pack would count as new.
    // Without a listener the pack is still exported and flagged, so a later listener hears nothing
    // of it.
    if (NewStickers != nullptr && !flags->GetNamedFlag(packId))
        NewStickers->Invoke(catalog->LoadAndExport(packId));
    else
        catalog->Export(packId);
    flags->SetNamedFlag(packId);
}

CORVANE_DEFINE_CLASS(NewStickersHandler, GameAssembly, "", "NewStickersHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Array<KestrumEngine::Texture2D*>*)>("Invoke"))
CORVANE_DEFINE_CLASS(StickerRewards, GameAssembly, "", "StickerRewards", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(NewStickers, corvane::kFieldPublic), CORVANE_METHOD(Unlock))
