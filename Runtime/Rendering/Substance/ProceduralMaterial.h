#pragma once

#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Substance/ProceduralMaterialData.h"
#include "Runtime/Rendering/Substance/ProceduralTexture.h"
#include "Runtime/Rendering/Substance/SubstanceArchive.h"

#include <cstdint>
#include <vector>

class ISubstanceSystem;

// A material whose textures a procedural graph generates through the procedural-material system.
// Without a system (GetSubstanceSystem is null, as in the player) it shows what its textures were
// baked with, or their placeholder, and keeps the input values set on it.
class ProceduralMaterial : public Material
{
public:
    typedef Material Super;
    static constexpr int32_t kClassID = 185;
    static constexpr char kClassName[] = "ProceduralMaterial";

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // A new material, reset and awoken with the mode.
    static ProceduralMaterial* CreateNew(int32_t awakeMode);
    // A copy sharing the source's textures until its first rebuild gives it textures of its own.
    ProceduralMaterial* Clone();

    // Asks for a new generation of the textures.
    void RebuildTextures();
    // Gives the material new output textures made from the old ones and links it again.
    void RecreateTextures();
    // Follows the game time with the "$time" input, at most once per update interval.
    void UpdateTime(float time);
    // Sets the input whose name, else whose label, matches.
    void SetInputValueByName(const char* name, const float value[4]);
    // Stores a value in the input by the input's rules (enumeration items, clamping, rounding of
    // integers) and marks what changed.
    void ApplyInputValue(SubstanceInput& input, const float value[4], int32_t textureID);
    // Unloads and/or uploads every procedural material's textures again.
    static void ReloadAll(bool unload, bool reload);
    // False, with the error logged, for a material frozen with FreezeAndReleaseSourceData.
    bool CheckNotFrozen(const char* operation) const;
    // Back to not linked: the next generation links it again.
    void ReleaseLinkedData();

    // The snapshot the worker computes, and what comes back of it (the values scripts set
    // meanwhile are kept).
    void CopyDataTo(ProceduralMaterialData& snapshot) const;
    void ApplySnapshot(const ProceduralMaterialData& snapshot);
    // A generation's results were integrated, or it was dropped.
    void OnGenerationIntegrated();
    void DecrementPendingGenerations();
    void FreeInputImages();

    SubstanceInput* FindInput(const char* name);
    const ProceduralMaterialData& GetData() const { return m_Data; }
    uint32_t GetFlags() const { return m_Data.flags; }
    void SetFlags(uint32_t flags) { m_Data.flags = flags; }
    bool IsReadable() const { return (m_Data.flags & kProceduralReadable) != 0; }
    bool IsBroken() const { return (m_Data.flags & kProceduralBroken) != 0; }
    int32_t GetLoadingBehavior() const { return m_Data.loadingBehavior; }
    void SetLoadingBehavior(int32_t behavior) { m_Data.loadingBehavior = behavior; }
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
    // The system, or null with one warning per material: the textures then stay as they are.
    ISubstanceSystem* GetSystemOrWarn();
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
