#pragma once

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Rendering/Substance/ProceduralTexture.h"
#include "Runtime/Rendering/Substance/SubstanceInput.h"

#include <cstdint>
#include <vector>

class Image;
class SubstancePackageData;
struct SubstanceLinkedData;

// Material flag bits.
enum ProceduralMaterialFlags : uint32_t
{
    kProceduralGenerateAtLoadOld = 0x1,
    kProceduralAnimated = 0x4,
    kProceduralRecreateTextures = 0x8,
    kProceduralConstantBuiltIns = 0x20,
    kProceduralGenerateWhenRequested = 0x40,
    kProceduralClone = 0x80,
    kProceduralBroken = 0x800,
    kProceduralReadable = 0x1000,
    kProceduralFirstGenerationPending = 0x8000,
    kProceduralCacheWritten = 0x10000,
    kProceduralCacheBypassed = 0x20000,
    kProceduralFrozen = 0x40000,
    kProceduralRequestAllOutputs = 0x80000,
};

// When a procedural material is generated.
enum ProceduralLoadingBehavior : int32_t
{
    kProceduralDoNothing = 0,
    kProceduralGenerate = 1,
    kProceduralBakeAndKeep = 2,
    kProceduralBakeAndDiscard = 3,
    kProceduralCache = 4,
    kProceduralDoNothingAndCache = 5,
};

inline bool IsGeneratedOnlyOnRequest(int32_t behavior)
{
    return behavior == kProceduralDoNothing || behavior == kProceduralDoNothingAndCache;
}

inline bool UsesOutputCache(int32_t behavior)
{
    return behavior == kProceduralCache || behavior == kProceduralDoNothingAndCache;
}

inline bool IsConstantBuiltInName(const CoreString& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

// The pixels of one image input. A copy takes only the texture: the extracted pixels belong to
// the record the kit read them through.
struct ProceduralInputImage
{
    int32_t textureID = 0;
    substance::InputImage kitImage{};
    Image* image = nullptr;

    ProceduralInputImage() = default;
    explicit ProceduralInputImage(int32_t texture) : textureID(texture) {}
    ProceduralInputImage(const ProceduralInputImage& other) : textureID(other.textureID) {}
    ProceduralInputImage& operator=(const ProceduralInputImage& other);
    ~ProceduralInputImage();
    void FreeImage();
};

// Everything generation reads of a material; also used alone as the snapshot the worker computes.
// It holds one reference on its linked data and its package data.
struct ProceduralMaterialData
{
    int32_t ownerID = 0;
    SubstanceLinkedData* linkedData = nullptr;
    SubstancePackageData* packageData = nullptr;
    CoreString prototypeName;
    uint32_t flags = 0;
    std::vector<SubstanceInput> inputs;
    std::vector<ProceduralInputImage> inputImages;
    std::vector<ProceduralOutputInfo> outputs;
    Hash128 hash;
    int32_t loadingBehavior = kProceduralGenerate;

    ProceduralMaterialData() = default;
    ProceduralMaterialData(const ProceduralMaterialData&) = delete;
    ProceduralMaterialData& operator=(const ProceduralMaterialData&) = delete;
    ~ProceduralMaterialData();

    bool IsBroken() const { return (flags & kProceduralBroken) != 0; }
    // Becomes a copy of the source, taking its own references.
    void CopyFrom(const ProceduralMaterialData& source);
    void SetLinkedData(SubstanceLinkedData* data);
    void SetPackageData(SubstancePackageData* data);
    // Marks every input to be sent at the next computation.
    void SendAllInputsNextTime();

    // A snapshot with the Substance label, 16-byte aligned; DestroySnapshot frees it.
    static ProceduralMaterialData* CreateSnapshot();
    static void DestroySnapshot(ProceduralMaterialData* snapshot);
};
