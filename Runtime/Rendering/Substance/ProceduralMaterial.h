#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Substance/ProceduralTexture.h"
#include "Runtime/Rendering/Substance/SubstanceInput.h"

#include <cstdint>
#include <vector>

// The material package a procedural material's graph comes from. This program has no package
// class: the reference is stored and remapped as it is, and it never resolves.
struct SubstanceArchive
{
    static constexpr int32_t kClassID = 184;
    static const char* GetClassStringStatic() { return "SubstanceArchive"; }
};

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

// Everything generation reads of a material.
struct ProceduralMaterialData
{
    int32_t ownerID = 0;
    CoreString prototypeName;
    uint32_t flags = 0;
    std::vector<SubstanceInput> inputs;
    // The texture instance ID of each image input, in input order (0 when it does not resolve).
    std::vector<int32_t> inputImages;
    std::vector<ProceduralOutputInfo> outputs;
    Hash128 hash;
    int32_t loadingBehavior = kProceduralGenerate;
};

// A material whose textures a procedural graph generates. This program has no generating system
// (GetSubstanceSystem is null): such a material shows what its textures were baked with, or their
// placeholder, and keeps the input values set on it.
class ProceduralMaterial : public Material
{
public:
    typedef Material Super;
    static constexpr int32_t kClassID = 185;
    static constexpr char kClassName[] = "ProceduralMaterial";

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    void AwakeFromLoad(int32_t mode) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // A new material, reset and awoken with the mode.
    static ProceduralMaterial* CreateNew(int32_t awakeMode);
    // A copy sharing the source's textures until its first rebuild gives it textures of its own.
    ProceduralMaterial* Clone();

    // Asks for a new generation of the textures.
    void RebuildTextures();
    // Follows the game time with the "$time" input, at most once per update interval.
    void UpdateTime(float time);
    // Sets the input whose name, else whose label, matches.
    void SetInputValueByName(const char* name, const float value[4]);
    // Stores a value in the input by the input's rules (enumeration items, clamping, rounding of
    // integers) and marks what changed.
    void ApplyInputValue(SubstanceInput& input, const float value[4], int32_t textureID);
    // Unloads and/or uploads every procedural material's textures again.
    static void ReloadAll(bool unload, bool reload);

    SubstanceInput* FindInput(const char* name);
    const ProceduralMaterialData& GetData() const { return m_Data; }
    uint32_t GetFlags() const { return m_Data.flags; }
    void SetFlags(uint32_t flags) { m_Data.flags = flags; }
    bool IsReadable() const { return (m_Data.flags & kProceduralReadable) != 0; }
    bool IsBroken() const { return (m_Data.flags & kProceduralBroken) != 0; }
    int32_t GetLoadingBehavior() const { return m_Data.loadingBehavior; }
    int32_t GetPendingGenerations() const { return m_PendingGenerations; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const std::vector<PPtr<ProceduralTexture>>& GetTextures() const { return m_Textures; }
    float GetLastTime() const { return m_LastTime; }

private:
    // Resolves the package, the image inputs and the output textures; broken when one is missing.
    void PrepareData();
    // Old data names an alpha source by its usage kind only: its package UID is found from it.
    void FixAlphaSourceUIDs();
    // Counts a generation request with the system, or (without one) warns once and keeps the
    // textures as they are.
    void QueueGeneration();
    bool InputsAreSettable() const;

    PPtr<SubstanceArchive> m_SubstancePackage;
    int32_t m_PendingGenerations = 0;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    bool m_WarnedWithoutSystem = false;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    ProceduralMaterialData m_Data;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastTime = 0.0f;
};
