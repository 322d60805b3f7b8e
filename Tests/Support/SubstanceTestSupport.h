#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Rendering/Substance/ProceduralTexture.h"
#include "Runtime/Rendering/Substance/SubstanceArchive.h"
#include "Tests/Support/FakeSubstanceKit.h"

#include <cstdint>
#include <vector>

namespace kestrum::test
{
// Counts the device textures deleted.
class SubstanceRecordingDevice : public RecordingGfxDevice
{
public:
    void DeleteTexture(TextureID texture) override
    {
        ++deletions;
        RecordingGfxDevice::DeleteTexture(texture);
    }
    int deletions = 0;
};

// The stored fields of a procedural texture that the system reads.
struct ProceduralTextureFields
{
    CoreString name{"Output"};
    uint32_t packageUID = 0;
    int32_t type = 1;
    int32_t alphaSource = 0;
    uint32_t alphaPackageUID = 0;
    bool alphaSourceIsGrayscale = false;
    bool alphaSourceIsInverted = false;
    int32_t mipmaps = 1;
    // RAW: generated as 8-bit RGBA.
    int32_t format = 1;
    int32_t usageMode = 0;
    std::vector<uint8_t> baked;
    TextureParameters parameters;

    static const char* GetTypeString() { return "ProceduralTexture"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The stored fields of a procedural material.
struct ProceduralMaterialFields
{
    CoreString name{"Rock"};
    std::vector<PPtr<ProceduralTexture>> textures;
    uint32_t flags = 0;
    int32_t loadingBehavior = 1;
    PPtr<SubstanceArchive> package;
    std::vector<SubstanceInput> inputs;
    CoreString prototype{"Rock_graph"};
    int32_t animationRate = 42;
    Hash128 hash;

    static const char* GetTypeString() { return "ProceduralMaterial"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// An input of the given kit type, UID and outputs it changes.
SubstanceInput MakeSubstanceInput(const char* name, int32_t internalType, uint32_t uid,
                                  std::vector<uint32_t> altered = {});

// Objects made as a loaded file makes them (read from their stored form, then awoken), deleted in
// reverse order.
class SubstanceTestObjects
{
public:
    SubstanceTestObjects() = default;
    ~SubstanceTestObjects() { DeleteAll(); }
    SubstanceTestObjects(const SubstanceTestObjects&) = delete;
    SubstanceTestObjects& operator=(const SubstanceTestObjects&) = delete;

    SubstanceArchive& AddPackage(const FakeSubstanceGraph& graph);
    ProceduralTexture& AddTexture(ProceduralTextureFields fields);
    // Awoken as loaded: a material generated at load posts itself to the system.
    ProceduralMaterial& AddMaterial(ProceduralMaterialFields fields);
    Texture2D& AddReadableTexture(int32_t width, int32_t height, const uint8_t rgba[4]);
    // Deletes one object now.
    void Delete(Object& object);
    void DeleteAll();

private:
    std::vector<Object*> m_Objects;
};
}
