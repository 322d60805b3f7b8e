#include "Runtime/Rendering/Substance/SubstanceLinking.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/Rendering/Substance/ProceduralMaterialData.h"
#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"
#include "Runtime/Rendering/Substance/SubstancePackageData.h"
#include "Runtime/Rendering/Substance/SubstanceSystem.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kLinkedAssemblyAlignment = 32;

// The material being linked, for the linker's callback (link passes run on the one worker).
thread_local ProceduralMaterialData* s_Linking = nullptr;

void MarkBroken(ProceduralMaterialData& data)
{
    data.flags |= kProceduralBroken;
}

void MarkAllBroken(const std::vector<ProceduralMaterialData*>& materials)
{
    for (ProceduralMaterialData* data : materials)
        MarkBroken(*data);
}

// A linker context with the collision callback and a handle; false when any step failed (what
// was made is released).
bool OpenLinker(substance::Kit& kit, substance::LinkerContext*& context, substance::LinkerHandle*& handle)
{
    context = nullptr;
    handle = nullptr;
    if (kit.CreateLinkerContext(&context, substance::kLinkerApiVersion, substance::kLinkerEngine) != substance::kOk)
        return false;
    if (kit.SetLinkerCallback(context, substance::kLinkerCallbackUIDCollision, &OnUIDCollision) == substance::kOk &&
        kit.CreateLinkerHandle(&handle, context) == substance::kOk)
        return true;
    kit.ReleaseLinkerContext(context);
    context = nullptr;
    handle = nullptr;
    return false;
}

void CloseLinker(substance::Kit& kit, substance::LinkerContext* context, substance::LinkerHandle* handle)
{
    if (handle != nullptr)
        kit.ReleaseLinkerHandle(handle);
    if (context != nullptr)
        kit.ReleaseLinkerContext(context);
}

// Old data has no input UIDs: a private link of the package alone tells them by input index.
bool FillOldInputUIDs(SubstanceSystem& system, ProceduralMaterialData& data)
{
    substance::Kit& kit = system.GetKit();
    substance::LinkerContext* context = nullptr;
    substance::LinkerHandle* linker = nullptr;
    const void* assembly = nullptr;
    uint32_t size = 0;
    const SubstancePackageData& package = *data.packageData;
    const bool linked = OpenLinker(kit, context, linker) &&
                        kit.PushAssembly(linker, package.GetAssembly(), package.GetAssemblySize()) == substance::kOk &&
                        kit.Link(linker, &assembly, &size) == substance::kOk;
    if (!linked)
    {
        CloseLinker(kit, context, linker);
        ErrorString("Failed to initialize substance linker", data.ownerID);
        return false;
    }
    substance::Handle* handle = nullptr;
    if (kit.InitHandle(&handle, system.GetKitContext(), assembly, size) == substance::kOk)
    {
        for (SubstanceInput& input : data.inputs)
        {
            substance::InputDesc desc{};
            if (kit.GetInputDesc(handle, input.internalIndex, &desc) == substance::kOk)
                input.internalIdentifier = desc.uid;
        }
        kit.ReleaseHandle(handle);
    }
    CloseLinker(kit, context, linker);
    return true;
}

// Steps b to g for one material; false when it cannot join the batch.
bool AddToLink(SubstanceSystem& system, substance::LinkerHandle* linker, ProceduralMaterialData& data)
{
    substance::Kit& kit = system.GetKit();
    s_Linking = &data;
    for (ProceduralOutputInfo& output : data.outputs)
        output.linkedUID = output.packageUID;
    if (data.packageData == nullptr)
    {
        MarkBroken(data);
        return false;
    }
    if (!data.inputs.empty() && data.inputs.front().internalIdentifier == 0 && !FillOldInputUIDs(system, data))
    {
        MarkBroken(data);
        return false;
    }
    for (SubstanceInput& input : data.inputs)
        input.linkedUID = input.internalIdentifier;
    for (ProceduralOutputInfo& output : data.outputs)
        output.alphaLinkedUID = output.alphaPackageUID;

    SubstancePackageData& package = *data.packageData;
    const std::string prototype(data.prototypeName.c_str());
    // A second material of one prototype needs its own copy of the graph.
    if (!package.pushed || package.pushedPrototypes.count(prototype) != 0)
    {
        if (kit.PushAssembly(linker, package.GetAssembly(), package.GetAssemblySize()) != substance::kOk)
        {
            ErrorString("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", data.ownerID);
            MarkBroken(data);
            return false;
        }
        package.pushed = true;
    }
    package.pushedPrototypes.insert(prototype);

    if (const substance::Result result = ShuffleOutputs(kit, linker, data.outputs, data.inputs);
        result != substance::kOk)
    {
        ErrorStringF(data.ownerID, "Failed to pack substance (ShuffleOutputs, %d)", static_cast<int>(result));
        MarkBroken(data);
        return false;
    }
    if ((data.flags & kProceduralConstantBuiltIns) != 0)
    {
        for (const SubstanceInput& input : data.inputs)
        {
            if (!IsConstantBuiltInName(input.name))
                continue;
            const int32_t values[4] = {
                SaturateSubstanceComponent(input.value.scalar[0]), SaturateSubstanceComponent(input.value.scalar[1]),
                SaturateSubstanceComponent(input.value.scalar[2]), SaturateSubstanceComponent(input.value.scalar[3])};
            if (kit.FixInputValue(linker, input.linkedUID, values) != substance::kOk)
                break;
        }
    }
    return true;
}

// Step 11 for one material: its inputs' indexes in the new handle.
bool FindInputIndexes(substance::Kit& kit, substance::Handle* handle, ProceduralMaterialData& data)
{
    const bool constants = (data.flags & kProceduralConstantBuiltIns) != 0;
    bool complete = true;
    for (SubstanceInput& input : data.inputs)
    {
        input.internalIndex = static_cast<uint32_t>(-1);
        substance::InputDesc desc{};
        for (uint32_t index = 0; kit.GetInputDesc(handle, index, &desc) == substance::kOk; ++index)
        {
            if (desc.uid == input.linkedUID)
            {
                input.internalIndex = index;
                break;
            }
        }
        if (input.internalIndex == static_cast<uint32_t>(-1) && !(constants && IsConstantBuiltInName(input.name)))
            complete = false;
    }
    return complete;
}
}

uint32_t GetKitOutputFormat(int32_t engineFormat)
{
    switch (engineFormat)
    {
    case kTexFormatDXT1: return substance::kFormatDXT1;
    case kTexFormatDXT5: return substance::kFormatDXT5;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4: return substance::kFormatPVRTC4;
    case kTexFormatETC_RGB4: return substance::kFormatETC1;
    default: return substance::kFormatRGBA8;
    }
}

substance::ShuffleRecord MakeShuffleRecord(const ProceduralOutputInfo& output)
{
    const uint32_t source = output.linkedUID;
    substance::ShuffleChannel rgba[4];
    uint32_t useLevels = 0;
    if (output.usageMode == ProceduralTexture::kTwoChannelNormalMap)
    {
        useLevels = 1;
        rgba[0] = rgba[1] = rgba[2] = {source, 1, 1.0f, 0.0f};
        rgba[3] = {source, 0, 0.0f, 1.0f};
    }
    else if (output.usageMode == ProceduralTexture::kPlainNormalMap)
    {
        useLevels = 1;
        rgba[0] = {source, 0, 0.0f, 1.0f};
        rgba[1] = {source, 1, 1.0f, 0.0f};
        rgba[2] = {source, 2, 0.0f, 1.0f};
        rgba[3] = {source, 3, 0.0f, 1.0f};
    }
    else
    {
        const bool inverted = output.alphaSourceIsInverted;
        useLevels = inverted ? 1 : 0;
        for (uint32_t channel = 0; channel < 3; ++channel)
            rgba[channel] = {source, channel, 0.0f, 1.0f};
        const uint32_t alphaSource =
            output.alphaSource != 0 && output.alphaLinkedUID != 0 ? output.alphaLinkedUID : source;
        rgba[3] = {alphaSource, output.alphaSourceIsGrayscale ? 0u : 3u, inverted ? 1.0f : 0.0f,
                   inverted ? 0.0f : 1.0f};
    }
    substance::ShuffleRecord record{};
    // 8-bit ARGB keeps alpha in the first byte.
    const bool argb = output.engineFormat == kTexFormatARGB32;
    for (int channel = 0; channel < 4; ++channel)
        record.channels[argb ? (channel + 1) % 4 : channel] = rgba[channel];
    record.useLevels = useLevels;
    return record;
}

substance::Result ShuffleOutputs(substance::Kit& kit, substance::LinkerHandle* handle,
                                 std::vector<ProceduralOutputInfo>& outputs, std::vector<SubstanceInput>& inputs)
{
    for (ProceduralOutputInfo& output : outputs)
    {
        output.sourceUID = output.linkedUID;
        const substance::ShuffleRecord record = MakeShuffleRecord(output);
        uint32_t newUID = 0;
        const substance::Result result =
            kit.ShuffleOutput(handle, &newUID, GetKitOutputFormat(output.engineFormat),
                              static_cast<uint32_t>(output.mipmaps), substance::kShuffleFromOutputs, record);
        if (result != substance::kOk)
            return result;
        output.linkedUID = newUID;
        if (output.alphaSource == 0)
            continue;
        for (SubstanceInput& input : inputs)
        {
            if (input.alteredTexturesUID.count(output.alphaPackageUID) != 0)
                input.alteredTexturesUID.insert(output.packageUID);
        }
    }
    return substance::kOk;
}

void OnUIDCollision(substance::LinkerHandle*, uint32_t kind, uint32_t previousUID, uint32_t newUID)
{
    ProceduralMaterialData* data = s_Linking;
    if (data == nullptr)
        return;
    if (kind == substance::kCollisionOutput)
    {
        for (ProceduralOutputInfo& output : data->outputs)
        {
            if (output.packageUID == previousUID)
                output.linkedUID = newUID;
            if (output.alphaPackageUID == previousUID)
                output.alphaLinkedUID = newUID;
        }
    }
    else if (kind == substance::kCollisionInput)
    {
        const auto input =
            std::find_if(data->inputs.begin(), data->inputs.end(),
                         [previousUID](const SubstanceInput& in) { return in.internalIdentifier == previousUID; });
        if (input != data->inputs.end())
            input->linkedUID = newUID;
    }
}

void PackSubstances(SubstanceSystem& system, const std::vector<ProceduralMaterialData*>& list)
{
    if (list.empty())
        return;
    substance::Kit& kit = system.GetKit();
    substance::LinkerContext* context = nullptr;
    substance::LinkerHandle* linker = nullptr;
    if (!OpenLinker(kit, context, linker))
    {
        ErrorString("Failed to initialize substance linker");
        MarkAllBroken(list);
        return;
    }
    const auto endPass = [&]() {
        for (ProceduralMaterialData* data : list)
        {
            if (data->packageData != nullptr)
            {
                data->packageData->pushed = false;
                data->packageData->pushedPrototypes.clear();
            }
        }
        CloseLinker(kit, context, linker);
        s_Linking = nullptr;
    };

    std::vector<ProceduralMaterialData*> batch;
    for (ProceduralMaterialData* data : list)
    {
        if (data->IsBroken() || data->loadingBehavior == kProceduralBakeAndDiscard)
            continue;
        if (AddToLink(system, linker, *data))
            batch.push_back(data);
    }

    if (!batch.empty())
    {
        if (kit.SelectOutputs(linker, substance::kUnselectAll, 0) != substance::kOk)
        {
            ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
            MarkAllBroken(batch);
            batch.clear();
        }
        for (size_t i = batch.size(); i-- > 0;)
        {
            ProceduralMaterialData& data = *batch[i];
            for (const ProceduralOutputInfo& output : data.outputs)
            {
                const substance::Result result = kit.SelectOutputs(linker, substance::kSelectOutput, output.sourceUID);
                if (result != substance::kOk)
                {
                    ErrorStringF(data.ownerID, "Failed to pack substance (Substance_Linker_Select_Select, %d)",
                                 static_cast<int>(result));
                    MarkBroken(data);
                    batch.erase(batch.begin() + static_cast<ptrdiff_t>(i));
                    break;
                }
            }
        }
    }
    if (batch.empty())
    {
        endPass();
        return;
    }

    SubstanceLinkedData* linked = SubstanceLinkedData::Create(system);
    if (linked == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkAllBroken(batch);
        endPass();
        return;
    }
    linked->AddReference();
    ProceduralMaterialData& first = *batch.front();
    SubstancePackageData& package = *first.packageData;
    const std::string prototype(first.prototypeName.c_str());
    const bool firstIsClone = (first.flags & kProceduralClone) != 0;
    const bool cloneAlone = batch.size() == 1 && firstIsClone;
    const void* assembly = nullptr;
    uint32_t assemblySize = 0;
    if (!(cloneAlone && package.HasLinkedData(prototype)))
    {
        if (kit.Link(linker, &assembly, &assemblySize) != substance::kOk)
        {
            ErrorString("Failed to pack substances (substanceLinkerHandleLink)", first.ownerID);
            MarkAllBroken(batch);
            linked->Release();
            endPass();
            return;
        }
    }
    if (cloneAlone && (package.HasLinkedData(prototype) || package.SaveLinkedData(prototype, assembly, assemblySize)))
    {
        linked->linkedAssembly = const_cast<void*>(package.GetLinkedData(prototype));
        linked->assemblyNotOwned = true;
    }
    else
    {
        if (cloneAlone)
            WarningStringF("Failed to save SBSBIN data for material %s", prototype.c_str());
        linked->linkedAssembly =
            KS_MALLOC_ALIGNED(assemblySize == 0 ? 1 : assemblySize, kLinkedAssemblyAlignment, MemoryLabel::Substance);
        if (linked->linkedAssembly == nullptr)
        {
            ErrorString("Could not allocate memory for Substance linked data");
            MarkAllBroken(batch);
            linked->Release();
            endPass();
            return;
        }
        if (assemblySize != 0)
            memcpy(linked->linkedAssembly, assembly, assemblySize);
    }
    endPass();

    if (kit.InitHandle(&linked->handle, system.GetKitContext(), linked->linkedAssembly, assemblySize) != substance::kOk)
    {
        linked->handle = nullptr;
        ErrorString("Failed to pack substances (substanceHandleInit)", first.ownerID);
        MarkAllBroken(batch);
        linked->Release();
        return;
    }
    for (ProceduralMaterialData* data : batch)
    {
        if (!FindInputIndexes(kit, linked->handle, *data))
        {
            ErrorString("Failed to pack substances (SubstanceInputDesc)", data->ownerID);
            MarkBroken(*data);
            continue;
        }
        // A clone linked in a larger batch reads the batch's own copy: only the package's copy
        // (taken above) is not owned, or the copy would never be freed.
        linked->users.fetch_add(1);
        data->flags |= kProceduralFirstGenerationPending;
        data->SetLinkedData(linked);
    }
    linked->Release();
}
