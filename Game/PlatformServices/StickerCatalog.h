#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace KestrumEngine
{
class Texture2D;
}

// The export of the game's sticker packs to the device's messaging app. This host has no messaging
// app to export to: stickers are not supported, and an export asked for anyway is refused with an
// error.
class StickerCatalog : public corvane::Object
{
    CORVANE_CLASS(StickerCatalog, corvane::Object)
    using Images = corvane::Array<KestrumEngine::Texture2D*>;

    static StickerCatalog* get_Instance();
    bool IsSupported() { return false; }
    void Export(corvane::String* packId);
    // The pack's images, exported; none here.
    Images* LoadAndExport(corvane::String* packId);

    static constexpr char kUnsupportedMessage[] = "Stickers cannot be exported on this device: ";

    static inline StickerCatalog* instance = nullptr;
};
