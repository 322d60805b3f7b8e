/*
 * Turns the assets of a JSON description into engine objects, places each in a file of the data
 * folder and fills in its contents. BuildEntries does this in three passes: it makes and places
 * the objects, then fills sprites, materials and flares, which refer to other assets, and last
 * sets the remaining members as fields. Build and BuildBuiltin both run it, with different rules
 * for the file and local identifier an object gets. Build puts off the fields of script assets, so
 * CompleteScriptAssets has to be called after it. A faulty entry is recorded under its JSON path
 * and the loop goes on to the next, so one run can report several faults.
 */
#include "Tools/kestrum-datagen/DescribedAssets.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Tools/kestrum-datagen/ArtImages.h"
#include "Tools/kestrum-datagen/AssetFiles.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedAudioClips.h"
#include "Tools/kestrum-datagen/DescribedBundles.h"
#include "Tools/kestrum-datagen/DescribedFields.h"
#include "Tools/kestrum-datagen/DescribedFlares.h"
#include "Tools/kestrum-datagen/DescribedMaterials.h"
#include "Tools/kestrum-datagen/DescribedMeshes.h"
#include "Tools/kestrum-datagen/DescribedReferences.h"
#include "Tools/kestrum-datagen/DescribedScriptAssets.h"
#include "Tools/kestrum-datagen/DescribedShaders.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"
#include "Tools/kestrum-datagen/DynamicFonts.h"
#include "Tools/kestrum-datagen/GameDataAssets.h"

#include <cstring>
#include <map>
#include <vector>

namespace
{
typedef rapidjson::Value Json;

// The file for assets that belong to neither a bundle nor the resources folder; the shader names
// are set up with it too.
constexpr char kSharedAssetsFile[] = "sharedobjects0.assets";
constexpr char kBuiltinAssetsKey[] = "builtinAssets";
// The GUI's default skin, looked up by this name in the built-in resources, and its script class.
constexpr char kGameSkinName[] = "GameSkin/GameSkin.guiskin";
constexpr char kGameSkinScript[] = "KestrumEngine.GUISkin";
// The members of an asset entry that are not fields.
const char* const kAssetKeys[] = {
    "class",          "script",        "image",         "width",  "height", "mipmaps",  "texture", "rect",
    "pivot",          "pixelsPerUnit", "border",        "dejavu", "shape",  "vertices", "uv",      "normals",
    "triangles",      "shader",        "properties",    "file",   "wav",    "program",  "colors",  "meshType",
    "programDefines", "elements",      "textureLayout", "useFog", nullptr};

// What the second and third passes need to know of an asset from the first. An entry that was
// refused, or whose path could not be registered, has no record here.
struct MadeAsset
{
    Object* object;
    // Points into the caller's JSON and owns nothing, so that document must stay in place and
    // unchanged while the record or a copy of it is in use.
    const Json* json;
    std::string path;
    // The class of a script asset, null for an engine asset.
    const corvane::Class* scriptClass;
};

// Reads an optional list of exactly count numbers over the defaults already in out. A missing key
// or a list of the wrong length leaves the defaults alone. A member that is not a number sets its
// own slot to 0 and ends the reading: [1, "a", 3, 4] gives 1 and 0, and the last two slots keep
// their defaults.
bool Numbers(const Json& entry, const char* key, float* out, rapidjson::SizeType count, const std::string& path,
             DescriptionFaults& faults)
{
    if (!entry.HasMember(key))
        return true;
    const Json& value = entry[key];
    bool ok = value.IsArray() && value.Size() == count;
    // The length was checked first, so the index stays inside the list; ok in the condition stops
    // the loop at the first member that is not a number.
    for (rapidjson::SizeType i = 0; ok && i < count; ++i)
    {
        ok = value[i].IsNumber();
        out[i] = ok ? value[i].GetFloat() : 0.0f;
    }
    return ok || faults.Add(JsonMemberPath(path, key), "must be a list of " + std::to_string(count) + " numbers");
}

// An optional whole number from 1 up to the 32-bit maximum. The fallback is returned for a faulty
// value as well as a missing one, so the caller carries on and may find more faults.
int32_t WholeNumber(const Json& entry, const char* key, int32_t fallback, const std::string& path,
                    DescriptionFaults& faults)
{
    if (!entry.HasMember(key))
        return fallback;
    // A number written as 2.0 is refused too, since the parser holds it as a double and IsInt is
    // false for it.
    if (!entry[key].IsInt() || entry[key].GetInt() <= 0)
        return faults.Add(JsonMemberPath(path, key), "must be a whole number above 0"), fallback;
    return entry[key].GetInt();
}

// A sprite's "meshType": "fullRect" (the default) draws its whole rectangle, "tight" a mesh traced
// around the art's visible pixels, so its transparent margins cost no drawing.
int32_t SpriteMeshType(const Json& entry, const std::string& path, DescriptionFaults& faults)
{
    if (!entry.HasMember("meshType"))
        return Sprite::kMeshFullRect;
    const Json& value = entry["meshType"];
    if (value.IsString() && std::strcmp(value.GetString(), "tight") == 0)
        return Sprite::kMeshTight;
    // "tight" has already returned, so "fullRect" is the one value that passes here without a
    // fault; anything else is recorded and still gives the full rectangle.
    if (!value.IsString() || std::strcmp(value.GetString(), "fullRect") != 0)
        faults.Add(JsonMemberPath(path, "meshType"), "must be \"fullRect\" or \"tight\"");
    return Sprite::kMeshFullRect;
}
}

// Makes the object of one entry at a time and lives for one BuildEntries call. What it cannot
// place itself, because the file is chosen later, it keeps in m_Glyphs and m_ClipData for
// BuildEntries to pick up.
class DescribedAssets::Maker
{
public:
    // m_Shaders is declared before m_Owner and so is initialised first, whatever the order here;
    // it has to read from the parameter, not through m_Owner.
    Maker(DescribedAssets& owner) : m_Shaders(owner.m_EngineShaders, kSharedAssetsFile), m_Owner(owner) {}

    // Returns a new object that is not yet placed, or null when the entry cannot be made.
    // scriptClass is set for a script asset and null for an engine asset, which later decides
    // whether the fields may be put off.
    Object* Make(const Json& entry, const std::string& path, const corvane::Class*& scriptClass)
    {
        DescriptionFaults& faults = m_Owner.m_Faults;
        scriptClass = nullptr;
        // An entry with both "script" and "class" is not taken here; it is made as an engine asset
        // of its class.
        if (entry.IsObject() && entry.HasMember("script") && !entry.HasMember("class"))
            return MakeDescribedScriptAsset(m_Owner.m_Writer, m_Owner.m_ScriptOf, entry, path, faults, scriptClass);
        if (!entry.IsObject() || !entry.HasMember("class") || !entry["class"].IsString())
            return faults.Add(path, "an asset is {\"class\": NAME, ...} or {\"script\": \"Namespace.Class\", ...}"),
                   nullptr;
        const char* name = entry["class"].GetString();
        const int32_t classID = ClassRegistry::NameToClassID(name);
        if (classID < 0)
            return faults.Add(JsonMemberPath(path, "class"), std::string("unknown class \"") + name + "\""), nullptr;
        // The first test is what makes the cast to NamedObject and the SetName call below valid;
        // the second turns away component classes.
        if (!ClassRegistry::IsDerivedFrom(classID, NamedObject::kClassID) ||
            ClassRegistry::IsDerivedFrom(classID, Kestrum::Component::kClassID))
            return faults.Add(JsonMemberPath(path, "class"), std::string(name) + " is not an asset class"), nullptr;
        auto* asset = m_Owner.m_Writer.Make<NamedObject>(classID);
        if (asset == nullptr)
            return faults.Add(JsonMemberPath(path, "class"), std::string("this build cannot make a ") + name), nullptr;
        asset->SetName(GetLastPathNameComponent(path).c_str());
        // A texture is its pixels and a font its outlines: without them it is not made.
        bool filled = true;
        // Classes filled here need nothing from other entries. Sprites, materials and flares are
        // left out of the chain, since the assets they name may stand later in the description. A
        // text asset without "file" is also left as it is and gets its text as an ordinary field.
        if (classID == Texture2D::kClassID)
            filled = FillTexture(static_cast<Texture2D&>(*asset), entry, path);
        else if (classID == TextRenderingPrivate::Font::kClassID)
            filled = FillFont(static_cast<TextRenderingPrivate::Font&>(*asset), entry, path);
        else if (classID == Mesh::kClassID)
            filled = FillDescribedMesh(static_cast<Mesh&>(*asset), entry, path, faults);
        else if (classID == AudioClip::kClassID)
            filled = FillDescribedAudioClip(static_cast<AudioClip&>(*asset), entry, m_Owner.m_Folder, m_ClipData[asset],
                                            faults, path);
        else if (classID == Shader::kClassID)
            filled =
                FillDescribedShader(static_cast<Shader&>(*asset), entry, m_Owner.m_Folder, m_Shaders, faults, path);
        else if (classID == TextAsset::kClassID && entry.HasMember("file"))
            filled = FillTextFromFile(static_cast<TextAsset&>(*asset), entry, path);
        if (!filled)
        {
            // The audio branch creates the map entry before it fills the clip, so a failed clip
            // leaves one behind. It must go before the object does: a later object at the same
            // address would otherwise be taken for a clip with data. For other classes this does
            // nothing.
            m_ClipData.erase(asset);
            DeleteObjectImmediately(asset);
            return nullptr;
        }
        return asset;
    }

    // A text asset may hold a whole file of the description's folder (a language table) instead of
    // its "m_Script" text.
    bool FillTextFromFile(TextAsset& text, const Json& entry, const std::string& path)
    {
        const std::string filePath = JsonMemberPath(path, "file");
        if (!entry["file"].IsString())
            return m_Owner.m_Faults.Add(filePath, "must be the path of a text file");
        // The name in the description is relative to the description's folder, not to the folder
        // the tool runs in.
        const std::string file = AppendPathName(m_Owner.m_Folder, entry["file"].GetString());
        std::string bytes;
        std::string reason;
        if (!ReadAssetFile(file, bytes, reason))
            return m_Owner.m_Faults.Add(filePath, file + " " + reason);
        // The length is passed along with the bytes, so the text does not depend on a terminating
        // zero.
        text.SetScriptText(CoreString(bytes.data(), bytes.size()));
        return true;
    }

    // The sprite's geometry from its texture, once every texture has its pixels.
    void FillSprite(Sprite& sprite, const Json& entry, const std::string& path)
    {
        DescriptionFaults& faults = m_Owner.m_Faults;
        Texture2D* texture = nullptr;
        if (!entry.HasMember("texture"))
            faults.Add(path, "a sprite needs its \"texture\": {\"asset\": PATH}");
        else
        {
            // The cast below is right only as long as Resolve holds to the type named here. When
            // it fails, texture stays null and the sprite is left without geometry.
            int32_t instanceID = 0;
            if (m_Owner.m_References.Resolve(entry["texture"], "PPtr<Texture2D>", JsonMemberPath(path, "texture"),
                                             instanceID))
                texture = static_cast<Texture2D*>(InstanceIDToObject(instanceID));
        }
        if (texture == nullptr)
            return;
        // The defaults are the whole texture, so a 256 x 128 texture gives 0, 0, 256, 128. The
        // size comes from the texture itself, which is why its pixels must be filled first.
        float rect[4] = {0.0f, 0.0f, static_cast<float>(texture->GetDataWidth()),
                         static_cast<float>(texture->GetDataHeight())};
        float pivot[2] = {0.5f, 0.5f};
        float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float pixelsPerUnit = 100.0f;
        Numbers(entry, "rect", rect, 4, path, faults);
        Numbers(entry, "pivot", pivot, 2, path, faults);
        Numbers(entry, "border", border, 4, path, faults);
        const int32_t meshType = SpriteMeshType(entry, path, faults);
        if (entry.HasMember("pixelsPerUnit"))
        {
            const Json& value = entry["pixelsPerUnit"];
            // Written as a negated "greater than" so that NaN is refused along with zero and
            // negative numbers.
            if (!value.IsNumber() || !(value.GetDouble() > 0.0))
                faults.Add(JsonMemberPath(path, "pixelsPerUnit"), "must be a number above 0");
            else
                pixelsPerUnit = value.GetFloat();
        }
        // rect is x, y, width and height in pixels, and its far edge may touch the texture's edge.
        // In a texture 256 wide, x 192 with width 64 ends at 256 and passes; x 200 with width 64
        // ends at 264 and is refused. A list that Numbers already found faulty can be reported a
        // second time here, because a slot it set to 0 may be the width or height.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > texture->GetDataWidth() ||
            rect[1] + rect[3] > texture->GetDataHeight())
        {
            faults.Add(JsonMemberPath(path, "rect"), "must lie inside its texture of " +
                                                         std::to_string(texture->GetDataWidth()) + " x " +
                                                         std::to_string(texture->GetDataHeight()) + " pixels");
            return;
        }
        sprite.Initialize(texture, Rectf(rect[0], rect[1], rect[2], rect[3]), Vector2f(pivot[0], pivot[1]),
                          pixelsPerUnit, 0, meshType, Vector4f(border[0], border[1], border[2], border[3]), false,
                          nullptr);
    }

private:
    // A dynamic font of a DejaVu file, with its glyph texture placed beside it.
    bool FillFont(TextRenderingPrivate::Font& font, const Json& entry, const std::string& path)
    {
        DescriptionFaults& faults = m_Owner.m_Faults;
        if (!entry.HasMember("dejavu") || !entry["dejavu"].IsString())
            return faults.Add(JsonMemberPath(path, "dejavu"),
                              "a font needs its \"dejavu\" file, \"DejaVuSans.ttf\" or another of " +
                                  std::string(kDejaVuFolder));
        auto* glyphs = m_Owner.m_Writer.Make<Texture2D>(Texture2D::kClassID);
        std::string reason;
        if (glyphs == nullptr || !FillDejaVuFont(font, entry["dejavu"].GetString(), *glyphs, reason))
        {
            // The glyph texture is neither placed nor recorded yet, so it has to be deleted here.
            // The font itself is deleted by Make when this returns false.
            if (glyphs != nullptr)
                DeleteObjectImmediately(glyphs);
            return faults.Add(JsonMemberPath(path, "dejavu"), reason);
        }
        // Recorded only on success, so the list never holds a font that Make then deletes for
        // failing to fill.
        m_Glyphs.emplace_back(&font, glyphs);
        return true;
    }

    bool FillTexture(Texture2D& texture, const Json& entry, const std::string& path)
    {
        DescriptionFaults& faults = m_Owner.m_Faults;
        if (!entry.HasMember("image") || !entry["image"].IsString())
            return faults.Add(JsonMemberPath(path, "image"),
                              "a texture needs its \"image\", the path of a PNG file or an SVG drawing");
        const Json& image = entry["image"];
        // A size that is not given goes to ReadArtImage as 0. From there on the code uses
        // art.width and art.height, the size of the image that was read.
        const int32_t width = WholeNumber(entry, "width", 0, path, faults);
        const int32_t height = WholeNumber(entry, "height", 0, path, faults);
        const bool mipmaps = entry.HasMember("mipmaps") && entry["mipmaps"].IsBool() && entry["mipmaps"].GetBool();
        if (entry.HasMember("mipmaps") && !entry["mipmaps"].IsBool())
            faults.Add(JsonMemberPath(path, "mipmaps"), "must be true or false");
        ArtImage art;
        std::string reason;
        const std::string file = AppendPathName(m_Owner.m_Folder, image.GetString());
        if (!ReadArtImage(file, width, height, art, reason))
            return faults.Add(JsonMemberPath(path, "image"), file + " " + reason);
        // The level count here and the mip chain option below follow from the same flag and must
        // agree, or the storage would not match what RebuildMipMaps fills.
        const int32_t levels = mipmaps ? CalculateMipMapCount3D(art.width, art.height, 1) : 1;
        if (!texture.InitTextureStorage(art.width, art.height, kTexFormatRGBA32,
                                        mipmaps ? uint32_t(kTextureOptionMipChain) : 0u, 1, levels, nullptr))
            return faults.Add(JsonMemberPath(path, "image"), "its texture storage could not be made");
        ImageReference level;
        if (!texture.GetImageReference(level, 0, 0))
            return faults.Add(JsonMemberPath(path, "image"), "its texture has no image to fill");
        // Texture rows run bottom-up.
        const size_t rowBytes = static_cast<size_t>(art.width) * 4;
        // Flips the image: with a height of 4, row 0 of the art goes to row 3 of the texture and
        // row 3 to row 0. Copying row by row through GetRowPtr also means the texture's rows need
        // not lie directly after one another. A row is four bytes a pixel, as the RGBA32 format
        // has it.
        for (int32_t row = 0; row < art.height; ++row)
            std::memcpy(level.GetRowPtr(art.height - 1 - row), art.pixels.data() + row * rowBytes, rowBytes);
        // Has to follow the copy, since the smaller levels are worked out from the full-size one.
        if (mipmaps)
            texture.RebuildMipMaps();
        texture.SetIsReadable(true);
        return true;
    }

public:
    // Each font's glyph texture, placed in its font's file.
    std::vector<std::pair<Object*, Texture2D*>> m_Glyphs;
    // Each clip's WAV file, placed in the resource file beside its clip's file.
    std::map<Object*, std::string> m_ClipData;
    // The shaders materials name: the described ones, and the engine's as they are named.
    ShaderNames m_Shaders;

private:
    DescribedAssets& m_Owner;
};

// The builder makes the engine's own shaders, font and font material in the built-in resources
// itself (a described material would store its engine shader elsewhere), and a clip's samples are
// read from beside the data folder's files: those classes are not described there.
bool DescribedAssets::BuiltinEntryFits(const Json& entry, const std::string& path)
{
    // A malformed entry and a script asset are let through on purpose: Make checks the shape of an
    // entry, and reporting it here too would record the same fault twice.
    if (!entry.IsObject() || !entry.HasMember("class") || !entry["class"].IsString())
        return true;
    const int32_t classID = ClassRegistry::NameToClassID(entry["class"].GetString());
    // An unknown class name matches none of these identifiers and passes as well, so that Make can
    // report it.
    if (classID != Shader::kClassID && classID != TextRenderingPrivate::Font::kClassID &&
        classID != AudioClip::kClassID && classID != Material::kClassID)
        return true;
    return m_Faults.Add(JsonMemberPath(path, "class"), std::string("a ") + entry["class"].GetString() +
                                                           " cannot be described in the built-in resources");
}

DescribedAssets::DescribedAssets(DataFolderWriter& writer, StoredEngineShaders& engineShaders,
                                 DescribedReferences& references, DescriptionFaults& faults, std::string folder,
                                 ScriptOfClass scriptOf)
    : m_Writer(writer),
      m_EngineShaders(engineShaders),
      m_References(references),
      m_Faults(faults),
      m_Folder(std::move(folder)),
      m_ScriptOf(std::move(scriptOf))
{
}

void DescribedAssets::Build(const Json* assets, ResourceManager* resources, const DescribedBundles& bundles)
{
    // A non-null bundles pointer is what marks these as ordinary assets rather than built-in ones.
    // The last argument puts off the script fields until CompleteScriptAssets.
    BuildEntries(assets, "assets", resources, &bundles, true);
}

void DescribedAssets::CompleteScriptAssets()
{
    // Each fill still points at its asset and its JSON, so the description's document and the
    // objects must be alive when this runs, and whatever the script fields name must have been
    // made by then.
    for (const auto& fill : m_ScriptFieldFills)
        fill();
    // Emptied so that another call does not set the same fields again.
    m_ScriptFieldFills.clear();
}

void DescribedAssets::BuildBuiltin(const Json* assets)
{
    // A null list is fine here: nothing is built from it and the default skin below is still
    // added.
    BuildEntries(assets, kBuiltinAssetsKey, nullptr, nullptr, false);
    if (m_References.FindAsset(kGameSkinName) != nullptr)
        return;
    // Every data folder holds the GUI's default skin; undescribed, it is the skin class's own
    // defaults.
    rapidjson::Document skin(rapidjson::kObjectType);
    // StringRef stores the pointer without copying the text, which works because these names are
    // constants that outlive both documents.
    skin.AddMember("script", rapidjson::StringRef(kGameSkinScript), skin.GetAllocator());
    rapidjson::Document entries(rapidjson::kObjectType);
    // Gives {"GameSkin/GameSkin.guiskin": {"script": "KestrumEngine.GUISkin"}}. AddMember moves
    // the value out of skin, but its memory still belongs to skin's allocator, so skin must
    // outlive entries; being declared first, it is destroyed last.
    entries.AddMember(rapidjson::StringRef(kGameSkinName), skin, entries.GetAllocator());
    // Script fields must not be put off here: entries is gone when this method returns, and a
    // stored fill would point into it.
    BuildEntries(&entries, kBuiltinAssetsKey, nullptr, nullptr, false);
}

// Null bundles selects the rules for built-in resources. Null resources means no asset is listed
// for loading by name. A null assets is a member the description leaves out, which is no fault.
void DescribedAssets::BuildEntries(const Json* assets, const char* member, ResourceManager* resources,
                                   const DescribedBundles* bundles, bool deferScriptFields)
{
    if (assets == nullptr)
        return;
    if (!assets->IsObject())
    {
        m_Faults.Add(member, "must be an object of assets by path");
        return;
    }
    const bool builtin = bundles == nullptr;
    // One maker serves the whole call, because the second pass still needs its shader names after
    // the objects are made.
    Maker maker(*this);
    std::vector<MadeAsset> made;
    // Entries are taken in the order they are written, and outside the built-in resources that
    // order decides the local identifiers: a new entry in the middle shifts those after it in the
    // same file.
    for (const auto& entry : assets->GetObject())
    {
        const std::string assetPath = entry.name.GetString();
        const std::string path = JsonMemberPath(member, assetPath);
        if (builtin && !BuiltinEntryFits(entry.value, path))
            continue;
        const corvane::Class* scriptClass = nullptr;
        Object* asset = maker.Make(entry.value, path, scriptClass);
        if (asset == nullptr)
            continue;
        int64_t localIdentifier = 0;
        // A built-in asset cannot take the next free identifier. The engine has a fixed one for
        // each class and name, and 0 means it knows no such resource.
        if (builtin &&
            (localIdentifier = GetBuiltinResourceLocalIdentifier(asset->GetClassID(), assetPath.c_str())) == 0)
        {
            m_Faults.Add(path, "the built-in resources have no " +
                                   std::string(ClassRegistry::ClassIDToName(asset->GetClassID())) + " of this name");
            // The object was not placed or registered, so nothing else refers to it yet.
            DeleteObjectImmediately(asset);
            continue;
        }
        if (!m_References.AddAsset(assetPath, *asset, path))
            continue;
        // rfind with start 0 can match only at the very beginning, so this tests for a prefix and
        // does not search the rest of the path.
        const bool inResources = !builtin && assetPath.rfind(kResourcesFolder, 0) == 0;
        const char* bundleFile = builtin ? nullptr : bundles->FileOf(assetPath);
        // The first rule that fits wins: built-in, then the asset's bundle, then the resources
        // folder, then the shared file. A bundled asset thus goes to its bundle's file even when
        // its path starts with the resources folder.
        const char* file = builtin                 ? BuiltinResourceManager::kResourceFilePath
                           : bundleFile != nullptr ? bundleFile
                           : inResources           ? kGameDataResourceFile
                                                   : kSharedAssetsFile;
        // In a file that already holds 3 objects the next asset gets identifier 4.
        m_Writer.Place(*asset, file, builtin ? localIdentifier : m_Writer.NextLocalIdentifier(file));
        // Listed under its path without the resources folder prefix.
        if (inResources && resources != nullptr)
            ListResource(*resources, assetPath.substr(std::strlen(kResourcesFolder)), *asset);
        made.push_back(MadeAsset{asset, &entry.value, path, scriptClass});
        // The samples go to the resource file beside the clip's own file, so they can be placed
        // only now that file is known.
        if (const auto data = maker.m_ClipData.find(asset); data != maker.m_ClipData.end())
            PlaceAudioClipData(static_cast<AudioClip&>(*asset), m_Writer, file, data->second);
        // The font is already placed, so its texture and material take the identifiers right after
        // it: a font at 5 has its glyph texture at 6 and its material at 7. The list holds the
        // glyphs of earlier fonts too, hence the test.
        for (const auto& [font, glyphs] : maker.m_Glyphs)
        {
            if (font != asset)
                continue;
            m_Writer.Place(*glyphs, file, m_Writer.NextLocalIdentifier(file));
            // When no material can be made the texture stays placed and the font's default
            // material is not set.
            if (Material* material = NewFontMaterial(m_Writer, *glyphs, maker.m_Shaders, m_Faults, path))
            {
                m_Writer.Place(*material, file, m_Writer.NextLocalIdentifier(file));
                static_cast<TextRenderingPrivate::Font*>(font)->m_DefaultMaterial.SetInstanceID(
                    material->GetInstanceID());
            }
        }
    }
    // Runs only after every entry was made, so a sprite may name a texture that is described after
    // it.
    for (const MadeAsset& asset : made)
    {
        if (auto* sprite = dynamic_cast<Sprite*>(asset.object))
            maker.FillSprite(*sprite, *asset.json, asset.path);
        else if (auto* material = dynamic_cast<Material*>(asset.object))
            FillDescribedMaterial(*material, *asset.json, maker.m_Shaders, m_References, m_Faults, asset.path);
        else if (auto* flare = dynamic_cast<Flare*>(asset.object))
            FillDescribedFlare(*flare, *asset.json, m_References, m_Faults, asset.path);
    }
    // Captures this, and copies of it are kept in m_ScriptFieldFills, so the DescribedAssets
    // object must stay where it is until the stored fills have run.
    const ResolveDescribedReference resolve = [this](const Json& reference, const char* type, const std::string& path,
                                                     int32_t& instanceID) {
        return m_References.Resolve(reference, type, path, instanceID);
    };
    // Comes last, so fields given in the entry are set over what the filling above stored. A
    // member that the code above starts to read must also be added to kAssetKeys, or it is treated
    // as a field here.
    for (const MadeAsset& asset : made)
    {
        // Takes asset and resolve by value, since a stored fill runs after made and the local
        // resolve are gone.
        const auto fill = [this, asset, resolve] {
            FillDescribedFields(*asset.object, *asset.json, kAssetKeys, asset.scriptClass, resolve, m_Faults,
                                asset.path);
        };
        // A script asset may name a prefab, which is made after the assets.
        if (deferScriptFields && asset.scriptClass != nullptr)
            m_ScriptFieldFills.push_back(fill);
        else
            fill();
    }
}
