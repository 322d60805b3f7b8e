/*
 * Keeps a material's generated textures in step with its inputs by queueing work on the substance
 * system. Waking or rebuilding prepares m_Data from the package, input and texture references,
 * then queues the material. CopyDataTo fills a snapshot for the worker, ApplySnapshot merges the
 * result back without losing values set in between, and OnGenerationIntegrated counts the
 * generation off. The system can be absent, in which case the baked textures stay.
 */
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"
#include "Runtime/Rendering/Substance/SubstancePackageData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kAwakeFromCode = 4;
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

// Warns once per material, so repeated rebuilds do not flood the log. Code that merely registers
// or cleans up asks GetSubstanceSystem directly and stays silent.
ISubstanceSystem* ProceduralMaterial::GetSystemOrWarn()
{
    ISubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr && !m_WarnedWithoutSystem)
    {
        WarningStringF(GetInstanceID(),
                       "ProceduralMaterial %s cannot be generated in this player; it keeps its baked textures.",
                       GetName());
        m_WarnedWithoutSystem = true;
    }
    return system;
}

void ProceduralMaterial::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    m_Data.ownerID = GetInstanceID();
    // Has to run before the steps below: it fills the outputs that FixAlphaSourceUIDs walks and
    // sets the broken flag.
    PrepareData();
    FixAlphaSourceUIDs();
    const int32_t behavior = m_Data.loadingBehavior;
    // Baked materials keep the pixels they were loaded with, and on-request ones wait until they
    // are asked for.
    if (!IsGeneratedOnlyOnRequest(behavior) && behavior != kProceduralBakeAndKeep &&
        behavior != kProceduralBakeAndDiscard && !IsBroken())
    {
        if (ISubstanceSystem* system = GetSystemOrWarn())
        {
            m_PendingGenerations = 1;
            system->QueueSubstance(*this, false);
        }
    }
    if (ISubstanceSystem* system = GetSubstanceSystem())
        system->RegisterAnimated(*this);
}

void ProceduralMaterial::CleanupBeforeDelete()
{
    Super::CleanupBeforeDelete();
    ReleaseLinkedData();
    // The system knows the material by instance ID, so its entry has to go while that ID still
    // belongs to this object.
    if (ISubstanceSystem* system = GetSubstanceSystem(); system != nullptr && (m_Data.flags & kProceduralAnimated) != 0)
        system->UnregisterAnimated(GetInstanceID());
}

// Refreshes what m_Data derives from the material's references. It sets the broken flag but does
// not clear it, and each return that sets it leaves the later stages undone.
void ProceduralMaterial::PrepareData()
{
    if (m_Textures.empty())
    {
        m_Data.flags |= kProceduralBroken;
        return;
    }
    if (SubstanceArchive* package = m_SubstancePackage.Deref())
        m_Data.SetPackageData(package->GetPackageData());
    else
    {
        m_SubstancePackage.SetInstanceID(0);
        // A bake-and-discard material can do without its package because its textures already hold
        // their pixels; with any other behavior a missing package breaks it.
        if (m_Data.loadingBehavior != kProceduralBakeAndDiscard)
        {
            m_Data.flags |= kProceduralBroken;
            return;
        }
        m_Data.SetPackageData(nullptr);
    }
    // Counts image inputs only: for inputs scalar, image, image, the two images use inputImages 0
    // and 1. Existing entries are reused, with just their texture ID rewritten.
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
            m_Data.inputImages[imageIndex].textureID = textureID;
        else
            m_Data.inputImages.emplace_back(textureID);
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
        // Set after the assignment above, which overwrites the whole record.
        output.hasData = texture->GetDataWidth() != 0;
        output.usageMode = texture->GetLightmapFormat();
        // The first owner stays. A clone shares its prototype's textures until RecreateTextures
        // and must not take them over.
        if (texture->GetOwnerMaterial() == nullptr)
            texture->SetOwnerMaterial(this);
    }
}

// An output names its alpha source by output type; this looks up the package UID of the first
// output of that type. With alphaSource 3, the UID comes from the first output whose type is 3. A
// UID already set is kept, and one without a match stays 0.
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

void ProceduralMaterial::RebuildTextures()
{
    // RecreateTextures queues the material itself, so going on from here would request the work
    // twice.
    if ((m_Data.flags & kProceduralRecreateTextures) != 0)
    {
        RecreateTextures();
        return;
    }
    if (IsPlayModeActive() && m_Data.loadingBehavior == kProceduralBakeAndDiscard)
        return;
    ISubstanceSystem* system = GetSystemOrWarn();
    if (system == nullptr)
        return;
    // Taken off again by OnGenerationIntegrated.
    ++m_PendingGenerations;
    system->QueueSubstance(*this, false);
}

void ProceduralMaterial::RecreateTextures()
{
    ISubstanceSystem* system = GetSystemOrWarn();
    if (system == nullptr)
        return;
    // Cleared only once a system is known to exist; without one the flag stays and a later rebuild
    // tries again.
    m_Data.flags &= ~kProceduralRecreateTextures;
    if (IsPlayModeActive() && m_Data.loadingBehavior == kProceduralBakeAndDiscard)
        return;
    // Swaps each shared texture for a copy owned by this material. A source that is gone, or a
    // copy that fails, leaves a zero reference, for which PrepareData marks the material broken.
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        ProceduralTexture* source = reference.Deref();
        ProceduralTexture* texture = source != nullptr ? ProceduralTexture::CreateFromSource(*source, this) : nullptr;
        reference.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    }
    // The new textures have not been generated yet, so sending only changed inputs or requesting
    // only affected outputs would not fill them all.
    m_Data.SendAllInputsNextTime();
    m_Data.flags |= kProceduralRequestAllOutputs;
    // The outputs still describe the replaced textures until this runs.
    PrepareData();
    if (IsGeneratedOnlyOnRequest(m_Data.loadingBehavior))
        m_Data.flags |= kProceduralGenerateWhenRequested;
    if (!system->QueueLink(*this))
        ++m_PendingGenerations;
}

void ProceduralMaterial::ReleaseLinkedData()
{
    if (m_Data.linkedData != nullptr)
    {
        // Must precede SetLinkedData(nullptr), as the handle is reached through the linked data.
        if (ISubstanceSystem* system = GetSubstanceSystem())
            system->UnregisterMaterialFromHandle(m_Data.linkedData->handle, GetInstanceID());
    }
    m_Data.SetLinkedData(nullptr);
    m_Data.SetPackageData(nullptr);
    // Whatever is linked next has seen none of this material's values, so everything is sent and
    // requested afresh.
    m_Data.SendAllInputsNextTime();
    m_Data.flags |= kProceduralRequestAllOutputs;
}

// Only reports: the caller has to stop when this returns false. The operation is passed without
// parentheses, since the message adds them.
bool ProceduralMaterial::CheckNotFrozen(const char* operation) const
{
    if ((m_Data.flags & kProceduralFrozen) == 0)
        return true;
    // Logged rather than thrown: the check also runs inside the system's command loop, which an
    // exception would leave half done.
    ErrorStringF(GetInstanceID(),
                 "ProceduralMaterial %s has been frozen with FreezeAndReleaseSourceData() and %s() cannot be used "
                 "anymore.",
                 GetName(), operation);
    return false;
}

void ProceduralMaterial::CopyDataTo(ProceduralMaterialData& snapshot) const
{
    snapshot.CopyFrom(m_Data);
    for (ProceduralOutputInfo& output : snapshot.outputs)
    {
        // Recomputed from the live references, so an output whose texture has been destroyed is
        // not reported as having data.
        output.hasData = std::any_of(m_Textures.begin(), m_Textures.end(), [&output](const PPtr<ProceduralTexture>& t) {
            return t.GetInstanceID() == output.textureID && t.Deref() != nullptr;
        });
    }
}

// Saves the current values and marks, overwrites m_Data with the snapshot, then puts them back. If
// the snapshot was taken at 0.2 and the input is now 0.7, then 0.7 survives with its marks and
// goes out with the next generation. An input that did not change takes the snapshot's flags, so a
// finished send is not repeated.
void ProceduralMaterial::ApplySnapshot(const ProceduralMaterialData& snapshot)
{
    // Values set on the material while the worker held the snapshot win, with the marks that send
    // them (and keep the cache off), or the kit would never see them.
    constexpr uint32_t kInputMarks = kSubstanceInputChanged | kSubstanceInputSendNextTime;
    constexpr uint32_t kMaterialMarks = kProceduralCacheBypassed | kProceduralRequestAllOutputs;
    std::vector<SubstanceValue> kept;
    std::vector<uint32_t> marks;
    for (size_t i = 0; i < m_Data.inputs.size(); ++i)
    {
        const SubstanceInput& input = m_Data.inputs[i];
        kept.push_back(input.value);
        // Compares values rather than flags: an input changed and then set back equals what the
        // worker used and needs no new send.
        const bool setMeanwhile =
            i < snapshot.inputs.size() &&
            (memcmp(input.value.scalar, snapshot.inputs[i].value.scalar, sizeof(input.value.scalar)) != 0 ||
             input.value.texture.GetInstanceID() != snapshot.inputs[i].value.texture.GetInstanceID());
        marks.push_back(setMeanwhile ? input.flags & kInputMarks : 0);
    }
    const bool anySetMeanwhile = std::any_of(marks.begin(), marks.end(), [](uint32_t mark) { return mark != 0; });
    // Carried over only when an input mark survived; otherwise requests the worker has already met
    // would be made again.
    const uint32_t materialMarks = anySetMeanwhile ? m_Data.flags & kMaterialMarks : 0;
    m_Data.CopyFrom(snapshot);
    m_Data.flags |= materialMarks;
    // The snapshot may hold a different number of inputs, so only the common range is restored.
    for (size_t i = 0; i < std::min(kept.size(), m_Data.inputs.size()); ++i)
    {
        std::copy(kept[i].scalar, kept[i].scalar + 4, m_Data.inputs[i].value.scalar);
        m_Data.inputs[i].value.texture = kept[i].texture;
        m_Data.inputs[i].flags |= marks[i];
    }
    for (ProceduralOutputInfo& output : m_Data.outputs)
    {
        // The texture may have been destroyed while the worker ran, so it is looked up by ID, and
        // its class is checked before the cast below.
        Object* object = InstanceIDToObject(output.textureID);
        if (object == nullptr || object->GetClassID() != ProceduralTexture::kClassID)
            continue;
        auto& texture = static_cast<ProceduralTexture&>(*object);
        texture.ApplyOutputInfo(output);
        output.hasData = texture.GetDataWidth() != 0;
    }
}

void ProceduralMaterial::OnGenerationIntegrated()
{
    if ((m_Data.flags & kProceduralFirstGenerationPending) != 0)
    {
        // Clearing the flag makes sure this material gives up its place in the users count once,
        // however many generations follow. The count is atomic.
        m_Data.flags &= ~kProceduralFirstGenerationPending;
        if (m_Data.linkedData != nullptr)
            m_Data.linkedData->users.fetch_sub(1);
    }
    DecrementPendingGenerations();
}

void ProceduralMaterial::DecrementPendingGenerations()
{
    // Never below zero: a request the system merged may be counted off twice.
    if (m_PendingGenerations > 0)
        --m_PendingGenerations;
}

// The entries themselves stay, so PrepareData can go on matching them to image inputs by position.
void ProceduralMaterial::FreeInputImages()
{
    for (ProceduralInputImage& image : m_Data.inputImages)
        image.FreeImage();
}

// CreateNew wakes the clone before it has textures, which PrepareData marks as broken; assigning
// the flags below, rather than adding to them, drops that mark.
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
    // Copies references only: both materials show the same textures until the clone's first
    // rebuild.
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    clone->m_Data.inputs = m_Data.inputs;
    clone->m_Data.SetPackageData(m_Data.packageData);
    clone->m_Data.loadingBehavior = m_Data.loadingBehavior;
    clone->m_Data.hash = m_Data.hash;
    // The clone links against its prototype's package-level data and gets its own textures at its
    // first rebuild.
    clone->m_Data.flags =
        (m_Data.flags & ~kProceduralConstantBuiltIns) | kProceduralClone | kProceduralRecreateTextures;
    // The clone of a frozen material keeps the package data copied above. PrepareData would look
    // for the package again and mark the clone broken if it were gone.
    if ((m_Data.flags & kProceduralFrozen) == 0)
        clone->PrepareData();
    return clone;
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    dynamic_array<Object*> materials(MemoryLabel::TempAlloc);
    FindObjectsOfClass(kClassID, materials, FoundObjectOrder::kByInstanceID);
    if (materials.empty())
        return;
    // Lets running work finish first, so that no generation is in progress while textures are
    // unloaded.
    ISubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr)
        system->WaitForProcessing();
    for (Object* object : materials)
    {
        auto& material = static_cast<ProceduralMaterial&>(*object);
        // Decided per material, so one that cannot be reloaded does not hold back the rest.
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
        if (material.m_Data.loadingBehavior == kProceduralBakeAndDiscard || system == nullptr)
        {
            for (ProceduralTexture* texture : textures)
                texture->UploadToDevice();
            continue;
        }
        // Device copies may just have been dropped, so every output is requested, even when no
        // input has changed.
        material.m_Data.SendAllInputsNextTime();
        material.m_Data.flags |= kProceduralRequestAllOutputs;
        material.RebuildTextures();
    }
    // Waits for the rebuilds queued in the loop before returning to the caller.
    if (system != nullptr)
        system->WaitForProcessing();
}
