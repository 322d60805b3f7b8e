#include "Runtime/Rendering/Substance/ProceduralMaterial.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>

namespace
{
constexpr int32_t kAwakeFromCode = 4;

bool IsGeneratedOnlyOnRequest(int32_t behavior)
{
    return behavior == kProceduralDoNothing || behavior == kProceduralDoNothingAndCache;
}
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode) {}

ProceduralMaterial::~ProceduralMaterial() = default;

int32_t ProceduralMaterial::GetDynamicClassID() const
{
    return kClassID;
}

ProceduralMaterial* ProceduralMaterial::CreateNew(int32_t awakeMode)
{
    auto* material = static_cast<ProceduralMaterial*>(
        ClassRegistry::Produce(kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->AwakeFromLoad(awakeMode);
    return material;
}

void ProceduralMaterial::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    m_Data.ownerID = GetInstanceID();
    PrepareData();
    FixAlphaSourceUIDs();
    const int32_t behavior = m_Data.loadingBehavior;
    if (!IsGeneratedOnlyOnRequest(behavior) && behavior != kProceduralBakeAndKeep &&
        behavior != kProceduralBakeAndDiscard && !IsBroken())
        QueueGeneration();
}

void ProceduralMaterial::PrepareData()
{
    if (m_Textures.empty())
    {
        m_Data.flags |= kProceduralBroken;
        return;
    }
    // No package class exists here: a graph can only be shown as it was baked.
    if (ResolvePPtrInstanceID(m_SubstancePackage.GetInstanceID(), SubstanceArchive::kClassID) == nullptr)
    {
        m_SubstancePackage.SetInstanceID(0);
        if (m_Data.loadingBehavior != kProceduralBakeAndDiscard)
        {
            m_Data.flags |= kProceduralBroken;
            return;
        }
    }
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Data.inputs)
    {
        if (input.internalType != kSubstanceImage)
            continue;
        Texture2D* texture = input.value.texture.Deref();
        if (texture == nullptr)
            input.value.texture.SetInstanceID(0);
        const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
        if (imageIndex < m_Data.inputImages.size())
            m_Data.inputImages[imageIndex] = textureID;
        else
            m_Data.inputImages.push_back(textureID);
        ++imageIndex;
    }
    m_Data.outputs.resize(m_Textures.size());
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = m_Textures[i].Deref();
        if (texture == nullptr)
        {
            m_Textures[i].SetInstanceID(0);
            m_Data.outputs[i] = ProceduralOutputInfo();
            m_Data.flags |= kProceduralBroken;
            return;
        }
        ProceduralOutputInfo& output = m_Data.outputs[i];
        output = texture->GetOutputInfo();
        output.hasData = texture->GetDataWidth() != 0;
        output.usageMode = texture->GetLightmapFormat();
        if (texture->GetOwnerMaterial() == nullptr)
            texture->SetOwnerMaterial(this);
    }
}

void ProceduralMaterial::FixAlphaSourceUIDs()
{
    for (ProceduralOutputInfo& output : m_Data.outputs)
    {
        if (output.alphaSource == 0 || output.alphaPackageUID != 0)
            continue;
        const auto source =
            std::find_if(m_Data.outputs.begin(), m_Data.outputs.end(),
                         [&output](const ProceduralOutputInfo& other) { return other.type == output.alphaSource; });
        if (source != m_Data.outputs.end())
            output.alphaPackageUID = source->packageUID;
    }
}

void ProceduralMaterial::QueueGeneration()
{
    ISubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
    {
        if (!m_WarnedWithoutSystem)
            WarningStringF(GetInstanceID(),
                           "ProceduralMaterial %s cannot be generated in this player; it keeps its baked textures.",
                           GetName());
        m_WarnedWithoutSystem = true;
        return;
    }
    ++m_PendingGenerations;
    system->QueueSubstance(*this);
}

void ProceduralMaterial::RebuildTextures()
{
    if (IsPlayModeActive() && m_Data.loadingBehavior == kProceduralBakeAndDiscard)
        return;
    QueueGeneration();
}

ProceduralMaterial* ProceduralMaterial::Clone()
{
    ProceduralMaterial* clone = CreateNew(kAwakeFromCode);
    if (clone == nullptr)
        return nullptr;
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_Data.prototypeName = m_Data.prototypeName;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    clone->m_GenerateMipmaps = m_GenerateMipmaps;
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    clone->m_Data.inputs = m_Data.inputs;
    clone->m_Data.loadingBehavior = m_Data.loadingBehavior;
    clone->m_Data.hash = m_Data.hash;
    // The clone links against its prototype's package-level data and gets its own textures at its
    // first rebuild.
    clone->m_Data.flags =
        (m_Data.flags & ~kProceduralConstantBuiltIns) | kProceduralClone | kProceduralRecreateTextures;
    if ((m_Data.flags & kProceduralFrozen) == 0)
        clone->PrepareData();
    return clone;
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    dynamic_array<Object*> materials(MemoryLabel::TempAlloc);
    FindObjectsOfClass(kClassID, materials, FoundObjectOrder::kByInstanceID);
    for (Object* object : materials)
    {
        auto& material = static_cast<ProceduralMaterial&>(*object);
        bool again = reload;
        std::vector<ProceduralTexture*> textures;
        for (const PPtr<ProceduralTexture>& reference : material.m_Textures)
        {
            if (ProceduralTexture* texture = reference.Deref())
                textures.push_back(texture);
        }
        if (unload)
        {
            for (ProceduralTexture* texture : textures)
            {
                const int32_t state = texture->GetOutputInfo().uploadState;
                if (state == ProceduralOutputInfo::kBaked || state == ProceduralOutputInfo::kGenerated)
                {
                    texture->ResetUploadedSize();
                    texture->UnloadFromDevice(false);
                }
                else
                    again = false;
            }
        }
        if (!again)
            continue;
        // Without a generating system every material shows its baked pixels again.
        if (material.m_Data.loadingBehavior == kProceduralBakeAndDiscard || GetSubstanceSystem() == nullptr)
        {
            for (ProceduralTexture* texture : textures)
                texture->UploadToDevice();
            continue;
        }
        for (SubstanceInput& input : material.m_Data.inputs)
            input.flags |= kSubstanceInputSendNextTime;
        material.m_Data.flags |= kProceduralRequestAllOutputs;
        material.RebuildTextures();
    }
}
