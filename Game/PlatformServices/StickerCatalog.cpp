/*
 * Answers sticker export requests by logging an error and returning no images, through one shared
 * instance created on first use.
 */
#include "Game/PlatformServices/StickerCatalog.h"

#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <string>

StickerCatalog* StickerCatalog::get_Instance()
{
    if (instance == nullptr)
        instance = static_cast<StickerCatalog*>(corvane::NewObject(corvane::ClassOf<StickerCatalog>()));
    return instance;
}

void StickerCatalog::Export(corvane::String* packId)
{
    // A null packId adds nothing, so the message then ends after its colon.
    const std::string text = kUnsupportedMessage + (packId != nullptr ? packId->ToUtf8() : std::string());
    GameLog::Error(corvane::String::New(text.c_str()));
}

StickerCatalog::Images* StickerCatalog::LoadAndExport(corvane::String* packId)
{
    Export(packId);
    // An empty array rather than null, so a caller can read its length or loop over it without a
    // check.
    return Images::New(0);
}

CORVANE_DEFINE_CLASS(StickerCatalog, GameAssembly, "", "StickerCatalog", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(IsSupported), CORVANE_METHOD(Export), CORVANE_METHOD(LoadAndExport))
