/*
 * Builds substance packages, textures and materials for tests. For a texture or material, the
 * field struct is written to a stream, a new object reads that stream, and AwakeFromLoad completes
 * it. The order of the Transfer and Align calls sets the byte layout, so it has to agree with what
 * the engine classes read. MakeObject notes each object in m_Objects, from which Delete and
 * DeleteAll work.
 */
#include "Tests/Support/SubstanceTestSupport.h"

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/KestrumPropertySheet.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Transfer/Hash128SerializeTraits.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/TransferTestSupport.h"

#include <map>
#include <vector>

namespace kestrum::test
{
template<class TransferFunction>
void ProceduralTextureFields::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "m_Name");
    // Locals such as this one fill places in the stored layout that tests do not vary. They must
    // still be written, or every later field would be read from the wrong position.
    PPtr<ProceduralMaterial> material;
    transfer.Transfer(material, "m_SubstanceMaterial");
    // The package UID goes into both halves: 7 gives 0x0000000700000007. The cast comes before the
    // shift, since shifting a 32-bit value by 32 is undefined.
    uint64_t uid = static_cast<uint64_t>(packageUID) << 32 | packageUID;
    transfer.Transfer(uid, "m_SubstanceTextureUID");
    transfer.Transfer(type, "Type");
    transfer.Transfer(alphaSource, "AlphaSource");
    // Here only the upper half is filled: 7 gives 0x0000000700000000, and the default 0 stays 0.
    uint64_t alphaUID = static_cast<uint64_t>(alphaPackageUID) << 32;
    transfer.Transfer(alphaUID, "m_AlphaSourceUID");
    transfer.Transfer(alphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Transfer(alphaSourceIsInverted, "m_AlphaSourceIsInverted");
    // The two flags before this take one byte each, so the position is brought back to a boundary
    // for the integer that follows.
    transfer.Align();
    transfer.Transfer(mipmaps, "m_Mipmaps");
    transfer.Transfer(format, "Format");
    GLTextureSettings settings;
    transfer.Transfer(settings, "m_TextureSettings");
    transfer.Transfer(baked, "m_BakedData");
    // The baked bytes can have any length, so the parameters need the same realignment.
    transfer.Align();
    transfer.Transfer(parameters, "m_BakedParameters");
    transfer.Transfer(usageMode, "m_LightmapFormat");
    int32_t colorSpace = 0;
    transfer.Transfer(colorSpace, "m_ColorSpace");
}

template<class TransferFunction>
void ProceduralMaterialFields::Transfer(TransferFunction& transfer)
{
    // The version is set before the first field is transferred.
    transfer.SetVersion(6);
    transfer.Transfer(name, "m_Name");
    PPtr<Shader> shader;
    CoreString keywords;
    uint32_t lightmapFlags = 5;
    int32_t queue = -1;
    std::map<CoreString, CoreString> tags;
    KestrumPropertySheet properties;
    transfer.Transfer(shader, "m_Shader");
    transfer.Transfer(keywords, "m_ShaderKeywords");
    transfer.Transfer(lightmapFlags, "m_LightmapFlags");
    transfer.Transfer(queue, "m_CustomRenderQueue");
    transfer.Transfer(tags, "stringTagMap");
    transfer.Transfer(properties, "m_SavedProperties");
    int32_t width = 16, height = 16;
    bool mipmaps = true;
    transfer.Transfer(width, "m_Width");
    transfer.Transfer(height, "m_Height");
    transfer.Transfer(mipmaps, "m_GenerateMipmaps");
    transfer.Align();
    transfer.Transfer(textures, "m_Textures");
    transfer.Transfer(flags, "m_Flags");
    transfer.Transfer(loadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(package, "m_SubstancePackage");
    transfer.Transfer(inputs, "m_Inputs");
    transfer.Transfer(prototype, "m_PrototypeName");
    transfer.Transfer(animationRate, "m_AnimationUpdateRate");
    transfer.Transfer(hash, "m_Hash");
}

// Sets just these four members; the others keep the defaults of SubstanceInput.
SubstanceInput MakeSubstanceInput(const char* name, int32_t internalType, uint32_t uid, std::vector<uint32_t> altered)
{
    SubstanceInput input;
    input.name = name;
    input.internalType = internalType;
    input.internalIdentifier = uid;
    input.alteredTexturesUID.insert(altered.begin(), altered.end());
    return input;
}

namespace
{
// Registers the object and resets it to defaults before a caller fills it. The returned reference
// is to the object itself, not to the vector's slot, so it stays valid when more objects are
// added, until the object is deleted.
template<class T>
T& MakeObject(std::vector<Object*>& objects)
{
    auto* object = KS_NEW(T, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(object);
    object->Reset();
    objects.push_back(object);
    return *object;
}
}

// The compiled graph is handed over directly instead of being streamed, and has to be set before
// the package awakes.
SubstanceArchive& SubstanceTestObjects::AddPackage(const FakeSubstanceGraph& graph)
{
    auto& package = MakeObject<SubstanceArchive>(m_Objects);
    package.SetAssembly(graph.Compile());
    package.AwakeFromLoad(0);
    return package;
}

ProceduralTexture& SubstanceTestObjects::AddTexture(ProceduralTextureFields fields)
{
    auto& texture = MakeObject<ProceduralTexture>(m_Objects);
    ReadStreamed<StreamedReader>(texture, WriteStreamed(fields));
    texture.AwakeFromLoad(0);
    return texture;
}

// Add the textures and the package that the fields point to first. Deletion runs backwards, so the
// material then goes while they still exist.
ProceduralMaterial& SubstanceTestObjects::AddMaterial(ProceduralMaterialFields fields)
{
    auto& material = MakeObject<ProceduralMaterial>(m_Objects);
    ReadStreamed<StreamedReader>(material, WriteStreamed(fields));
    material.AwakeFromLoad(0);
    return material;
}

Texture2D& SubstanceTestObjects::AddReadableTexture(int32_t width, int32_t height, const uint8_t rgba[4])
{
    auto& texture = MakeObject<Texture2D>(m_Objects);
    texture.InitTextureStorage(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr);
    // One colour fills the whole top level: a 4 by 2 texture gets 8 equal pixels.
    std::vector<ColorRGBA32> pixels(static_cast<size_t>(width * height),
                                    ColorRGBA32(rgba[0], rgba[1], rgba[2], rgba[3]));
    texture.SetPixels32(0, pixels.data(), static_cast<int32_t>(pixels.size()));
    return texture;
}

void SubstanceTestObjects::Delete(Object& object)
{
    // The object is taken off the list first, so DeleteAll cannot delete it a second time. An
    // object that was never listed is deleted all the same.
    const auto found = std::find(m_Objects.begin(), m_Objects.end(), &object);
    if (found != m_Objects.end())
        m_Objects.erase(found);
    DeleteObjectImmediately(&object);
}

void SubstanceTestObjects::DeleteAll()
{
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DeleteObjectImmediately(*it);
    // An emptied list makes the destructor's own call harmless after an explicit DeleteAll.
    m_Objects.clear();
}
}
