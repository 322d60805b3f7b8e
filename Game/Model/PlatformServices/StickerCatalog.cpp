/*
 * Reads a JSON catalogue into two tables, one from sticker id to file name and one from pack key
 * to sticker ids, and serves every lookup from them. A pack export runs from the key to its ids,
 * from each id to a file name, and from there to a copy in the container named by groupId.
 * Textures are read from the streaming-assets folder, not from the copies, so a failed copy does
 * not stop a texture from loading. The group id has to be set before the first export, since each
 * export reads it anew. Script exceptions from file access are caught here and logged, and callers
 * see null or a shorter result instead.
 */
#include "Game/Model/PlatformServices/StickerCatalog.h"

#include "Assets/Plugins/iOS/StickersNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/IO/File.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <cstdlib>
#include <string>

namespace
{
using StickerJsonObject = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using StickerJsonList = System::Collections::Generic::List<corvane::Object*>;

void StickerLog(const std::string& text)
{
    const std::string line = StickerCatalog::kLogPrefix + text;
    ::StickersLog(line.c_str());
}

// Null becomes an empty string, so log lines can be joined without a check, and a null file name
// later fails IsPlainStickerName as an empty one.
std::string StickerUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

// A plain file name: not empty, not absolute, no separator and no "..".
bool IsPlainStickerName(const std::string& name)
{
    // The ".." is looked for anywhere in the name, so "a..b.png" is refused as well as "../b.png".
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Joins without any check of its own: callers pass either the constant kCatalogueFile or a name
// that IsPlainStickerName has accepted.
corvane::String* StickerAssetPath(const std::string& fileName)
{
    return corvane::String::New(
        (StickerUtf8(KestrumEngine::Application::get_streamingAssetsPath()) + "/" + fileName).c_str());
}

// Catalogue values may be strings or other JSON values: a string is returned as it is, a number
// such as 12 becomes "12", and null stays null.
corvane::String* StickerObjectText(corvane::Object* value)
{
    if (value == nullptr)
        return nullptr;
    if (auto* text = BackendJson::AsOrNull<corvane::String>(value))
        return text;
    return System::Convert::ToString(value);
}
}

StickerCatalog* StickerCatalog::get_Instance()
{
    if (instance == nullptr)
    {
        // The instance is stored before Load runs, and Load logs a failed read instead of passing
        // it on, so a catalogue that could not be read is not tried again on the next call.
        instance = static_cast<StickerCatalog*>(corvane::NewObject(corvane::ClassOf<StickerCatalog>()));
        instance->Load();
    }
    return instance;
}

void StickerCatalog::Load()
{
    // Both tables are made before anything can fail, so after a missing or broken catalogue the
    // lookups find empty tables rather than null ones.
    stickerFiles = FileTable::New();
    stickerPacks = PackTable::New();
    try
    {
        corvane::Array<uint8_t>* bytes = nullptr;
        try
        {
            bytes = System::IO::File::ReadAllBytes(StickerAssetPath(kCatalogueFile));
        }
        catch (const corvane::ScriptThrow&)
        {
            // A failed read is folded into the empty-file case below, so both end in the same log
            // line.
            bytes = nullptr;
        }
        if (bytes == nullptr || bytes->GetLength() == 0)
        {
            StickerLog(kNoCatalogue);
            return;
        }
        corvane::String* text = System::Text::Encoding::get_UTF8()->GetString(bytes);
        auto* root = &corvane::Required(BackendJson::AsOrNull<StickerJsonObject>(DictListJson::Deserialize(text)));
        auto* files = &corvane::Required(
            BackendJson::AsOrNull<StickerJsonObject>(root->get_Item(corvane::String::New(kFilesMember))));
        // The files are read before the packs, and nothing is rolled back: if an exception ends
        // the load among the packs, all the files and the packs added so far stay usable. The keys
        // come from a dictionary, so Add meets no duplicate.
        for (auto entry : *files)
            stickerFiles->Add(entry.key, StickerObjectText(entry.value));
        auto* packs = &corvane::Required(
            BackendJson::AsOrNull<StickerJsonObject>(root->get_Item(corvane::String::New(kPacksMember))));
        for (auto entry : *packs)
        {
            // A pack may be written as one string or as a list. "hats": "a" gives an array holding
            // just "a", while "hats": ["a", "b"] gives two entries in list order, so later code
            // deals with arrays only.
            Names* ids = nullptr;
            if (auto* single = BackendJson::AsOrNull<corvane::String>(entry.value))
            {
                ids = Names::New(1);
                (*ids)[0] = single;
            }
            else
            {
                auto* list = &corvane::Required(BackendJson::AsOrNull<StickerJsonList>(entry.value));
                ids = Names::New(list->get_Count());
                for (int32_t i = 0; i < list->get_Count(); ++i)
                    (*ids)[static_cast<size_t>(i)] = StickerObjectText(list->get_Item(i));
            }
            stickerPacks->Add(entry.key, ids);
        }
        StickerLog(std::to_string(stickerFiles->get_Count()) + " sticker files, " +
                   std::to_string(stickerPacks->get_Count()) + " sticker packs");
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        StickerLog(kCatalogueError + StickerUtf8(thrown.GetException()->get_Message()));
    }
}

bool StickerCatalog::IsSupported()
{
    return ::StickersIsOsSupported();
}

corvane::String* StickerCatalog::GetFileName(corvane::String* id)
{
    // Null can also be the answer for a known id, when the catalogue holds a null value for it;
    // callers treat both cases alike.
    corvane::String* fileName = nullptr;
    if (id == nullptr || !stickerFiles->TryGetValue(id, &fileName))
        return nullptr;
    return fileName;
}

// Null stands for a refused name or a failed read, each logged. The name is checked before any
// path is built from it.
KestrumEngine::Texture2D* StickerCatalog::LoadTexture(corvane::String* fileName)
{
    const std::string name = StickerUtf8(fileName);
    if (!IsPlainStickerName(name))
    {
        StickerLog(kUnsafeName + name);
        return nullptr;
    }
    corvane::Array<uint8_t>* bytes = nullptr;
    try
    {
        bytes = System::IO::File::ReadAllBytes(StickerAssetPath(name));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        StickerLog(StickerUtf8(thrown.GetException()->get_Message()));
        return nullptr;
    }
    // The 1 by 1 size is only a starting size, as the image's own dimensions are not known before
    // its bytes are handed to LoadImage.
    KestrumEngine::Texture2D* texture = KestrumEngine::Texture2D::New(1, 1);
    texture->LoadImage(bytes, true);
    return texture;
}

KestrumEngine::Texture2D* StickerCatalog::LoadStickerTexture(corvane::String* id)
{
    corvane::String* fileName = GetFileName(id);
    return fileName != nullptr ? LoadTexture(fileName) : nullptr;
}

// Null is returned only when no file name was found. Every later failure still returns the name,
// because the source image may be loadable even though its copy is not in the container.
corvane::String* StickerCatalog::ExportSticker(corvane::String* id)
{
    StickerLog("exporting sticker " + StickerUtf8(id) + " to the group's container");
    corvane::String* fileName = GetFileName(id);
    if (fileName == nullptr)
        return nullptr;
    const std::string name = StickerUtf8(fileName);
    if (!IsPlainStickerName(name))
    {
        StickerLog(kUnsafeName + name);
        return fileName;
    }
    const std::string group = StickerUtf8(groupId);
    char* container = ::StickersContainerPath(group.c_str());
    const std::string folder = container != nullptr ? container : "";
    // The container path is a C buffer owned by this method, so it is copied into folder first and
    // then released; free accepts the null of a missing container.
    std::free(container);
    if (folder.empty())
    {
        StickerLog(std::string(kNoContainer) + " (" + group + ")");
        return fileName;
    }
    try
    {
        // No separator is put between folder and name, so the container path has to end with its
        // own. The false forbids overwriting: exporting a sticker a second time raises an
        // exception, which is logged below, and the earlier copy stays.
        System::IO::File::Copy(StickerAssetPath(name), corvane::String::New((folder + name).c_str()), false);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        StickerLog(kCopyError + StickerUtf8(thrown.GetException()->get_Message()));
    }
    return fileName;
}

// Exports first, then reads the texture from the streaming-assets folder, so the texture can be
// returned even when the copy failed.
KestrumEngine::Texture2D* StickerCatalog::ExportStickerTexture(corvane::String* id)
{
    corvane::String* fileName = ExportSticker(id);
    return fileName != nullptr ? LoadTexture(fileName) : nullptr;
}

StickerCatalog::Names* StickerCatalog::ExportPack(corvane::String* key)
{
    // Every start exports its pack: a verbose run's line.
    if (GameLog::get_IsVerbose())
        StickerLog("exporting pack " + StickerUtf8(key));
    Names* ids = nullptr;
    if (key == nullptr || !stickerPacks->TryGetValue(key, &ids))
        return nullptr;
    // The result keeps one slot per id, with null for an id that has no file name, so index i in
    // it always matches index i in the pack.
    Names* fileNames = Names::New(static_cast<int64_t>(ids->GetLength()));
    for (size_t i = 0; i < ids->GetLength(); ++i)
        (*fileNames)[i] = ExportSticker((*ids)[i]);
    return fileNames;
}

StickerCatalog::Images* StickerCatalog::GetPackTextures(corvane::String* key)
{
    StickerLog("loading the textures of pack " + StickerUtf8(key));
    Names* fileNames = ExportPack(key);
    if (fileNames == nullptr)
        return nullptr;
    // Gathered in a list first because the final count is unknown until each load has been tried.
    // For a pack of three ids with one unknown, fileNames has three slots, one of them null, and
    // the result has at most two textures, so its indexes need not match the pack's.
    System::Collections::Generic::List<KestrumEngine::Texture2D*>* textures =
        System::Collections::Generic::List<KestrumEngine::Texture2D*>::New();
    for (corvane::String* fileName : *fileNames)
        if (fileName != nullptr)
            if (KestrumEngine::Texture2D* texture = LoadTexture(fileName))
                textures->Add(texture);
    Images* images = Images::New(textures->get_Count());
    for (int32_t i = 0; i < textures->get_Count(); ++i)
        (*images)[static_cast<size_t>(i)] = textures->get_Item(i);
    return images;
}

// Turns the null of an unknown pack into an empty array, so callers can loop over the result
// without a null check.
StickerCatalog::Images* StickerCatalog::LoadAndExport(corvane::String* packId)
{
    Images* images = GetPackTextures(packId);
    return images != nullptr ? images : Images::New(0);
}

CORVANE_DEFINE_CLASS(StickerCatalog, GameAssembly, "", "StickerCatalog", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(groupId, corvane::kFieldPrivate),
                     CORVANE_FIELD(stickerFiles, corvane::kFieldPrivate),
                     CORVANE_FIELD(stickerPacks, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(GetGroupId), CORVANE_METHOD(SetGroupId), CORVANE_METHOD(IsSupported),
                     CORVANE_METHOD(IsStickerExportSupported), CORVANE_METHOD(GetFileName), CORVANE_METHOD(LoadTexture),
                     CORVANE_METHOD(LoadStickerTexture), CORVANE_METHOD(ExportSticker),
                     CORVANE_METHOD(ExportStickerFile), CORVANE_METHOD(ExportStickerTexture),
                     CORVANE_METHOD(ExportPack), CORVANE_METHOD(GetPackTextures), CORVANE_METHOD(Export),
                     CORVANE_METHOD(LoadAndExport))
