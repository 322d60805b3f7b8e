#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

namespace KestrumEngine
{
class Texture2D;
}

// The game's sticker packs for the messaging application's extension. The catalogue (read once
// from kCatalogueFile in the streaming-assets folder) maps sticker ids to image files there and
// pack keys to their stickers; exporting a pack copies its images into the application group's
// container that the extension reads. File names and the group id never lead outside their
// folders: a name that is absolute or holds '/', '\' or ".." is refused and logged.
class StickerCatalog : public corvane::Object
{
    CORVANE_CLASS(StickerCatalog, corvane::Object)
    using Images = corvane::Array<KestrumEngine::Texture2D*>;
    using Names = corvane::Array<corvane::String*>;
    using FileTable = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    using PackTable = System::Collections::Generic::Dictionary<corvane::String*, Names*>;

    // Made, and its catalogue read, on first use.
    static StickerCatalog* get_Instance();
    static corvane::String* GetGroupId() { return groupId; }
    static void SetGroupId(corvane::String* id) { groupId = id; }
    // Whether the system is new enough for stickers (version 10 on).
    static bool IsSupported();
    static bool IsStickerExportSupported() { return IsSupported(); }

    // Null for an id the catalogue does not hold.
    corvane::String* GetFileName(corvane::String* id);
    // The image in the streaming-assets folder as a texture; null when it cannot be read.
    static KestrumEngine::Texture2D* LoadTexture(corvane::String* fileName);
    KestrumEngine::Texture2D* LoadStickerTexture(corvane::String* id);
    // Copies the image into the container (never over an existing file; a failure is logged) and
    // returns its file name, also after a failure; null for an unknown id.
    corvane::String* ExportSticker(corvane::String* id);
    corvane::String* ExportStickerFile(corvane::String* id) { return ExportSticker(id); }
    KestrumEngine::Texture2D* ExportStickerTexture(corvane::String* id);
    // The file names in the pack's order; null for an unknown pack.
    Names* ExportPack(corvane::String* key);
    // The textures of the exported files that could be read; null for an unknown pack.
    Images* GetPackTextures(corvane::String* key);

    // The forms the sticker rewards call: the pack exported, with or without its textures.
    void Export(corvane::String* packId) { ExportPack(packId); }
    Images* LoadAndExport(corvane::String* packId);

    static constexpr char kCatalogueFile[] = "stickers.json";
    static constexpr char kFilesMember[] = "stickerFiles";
    static constexpr char kPacksMember[] = "stickerPacks";
    static constexpr char kLogPrefix[] = "Stickers: ";
    static constexpr char kNoCatalogue[] = "the catalogue could not be read";
    static constexpr char kCatalogueError[] = "the catalogue stopped loading: ";
    static constexpr char kCopyError[] = "a sticker could not be copied: ";
    static constexpr char kUnsafeName[] = "a file name or group id that leaves its folder was refused: ";
    static constexpr char kNoContainer[] = "the sticker group has no container";

    static inline StickerCatalog* instance = nullptr;
    static inline corvane::String* groupId = nullptr;

    FileTable* stickerFiles = nullptr;
    PackTable* stickerPacks = nullptr;

private:
    void Load();
};
