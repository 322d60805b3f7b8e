/*
 * Turns one material snapshot into kit calls and decides whether the kit has to start at all.
 * RunComputation tries the output cache first, then runs ApplyInputs and ApplyOutputs twice, once
 * for values and once for hints. The two share a set of requested package UIDs and a changed flag:
 * inputs add the outputs they alter, and outputs narrow that to what has a texture and is not
 * cached. The input flags are cleared only in the second pass, so the order of the calls matters.
 */
#include "Runtime/Rendering/Substance/SubstanceComputation.h"

#include "Runtime/Rendering/Substance/ProceduralMaterialData.h"
#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"
#include "Runtime/Rendering/Substance/SubstanceOutputCache.h"
#include "Runtime/Rendering/Substance/SubstanceSystem.h"

#include <vector>

namespace
{
substance::Handle* HandleOf(const ProceduralMaterialData& data)
{
    return data.linkedData != nullptr ? data.linkedData->handle : nullptr;
}

// Pushes one input's value in the form its kit type reads; failures are reported.
void PushInputValue(SubstanceSystem& system, ProceduralMaterialData& data, SubstanceInput& input, size_t image)
{
    substance::Kit& kit = system.GetKit();
    substance::Handle* handle = HandleOf(data);
    const int32_t type = input.internalType;
    substance::Result result = substance::kOk;
    if (type >= kSubstanceFloat1 && type <= kSubstanceFloat4)
        result = kit.PushInput(handle, 0, input.internalIndex, type, input.value.scalar);
    else if (IsSubstanceIntegerType(type))
    {
        // Integer inputs are held as floats too, so all four components are converted, however
        // many the type uses.
        int32_t values[4];
        for (int i = 0; i < 4; ++i)
            values[i] = SaturateSubstanceComponent(input.value.scalar[i]);
        result = kit.PushInput(handle, 0, input.internalIndex, type, values);
    }
    else if (type == kSubstanceImage)
    {
        // The index counts image inputs, not inputs, so it is checked against the images the
        // snapshot really has.
        if (image >= data.inputImages.size())
        {
            system.ReportError("Failed to apply substance input image", data.ownerID, 0);
            return;
        }
        result = kit.PushInput(handle, 0, input.internalIndex, type, &data.inputImages[image].kitImage);
    }
    else
    {
        system.ReportError("Unsupported substance input type", data.ownerID, 0);
        return;
    }
    if (result != substance::kOk)
        system.ReportError("Failed to apply substance input", data.ownerID, 0);
}
}

void ApplyInputs(SubstanceSystem& system, ProceduralMaterialData& data, bool& changed, int pass,
                 std::set<uint32_t>& requested)
{
    substance::Kit& kit = system.GetKit();
    size_t image = 0;
    const bool constants = (data.flags & kProceduralConstantBuiltIns) != 0;
    for (SubstanceInput& input : data.inputs)
    {
        // A constant built-in is skipped in both passes unless it is marked to be sent next time.
        const bool builtin = constants && IsConstantBuiltInName(input.name);
        const bool forced = (input.flags & kSubstanceInputSendNextTime) != 0;
        if (forced)
            changed = true;
        else if (builtin)
            continue;
        if (pass == 1)
        {
            if ((input.flags & (kSubstanceInputChanged | kSubstanceInputAlwaysHint)) != 0)
            {
                if ((input.flags & kSubstanceInputNeverHint) == 0)
                {
                    // A hint names the input and its type but carries no value, hence the null
                    // pointer.
                    const substance::Result result = kit.PushInput(HandleOf(data), substance::kPushHint,
                                                                   input.internalIndex, input.internalType, nullptr);
                    if (result != substance::kOk)
                        system.ReportError("Failed to apply substance input as hint", data.ownerID, result);
                }
                changed = true;
                // Cleared here and not in pass 0, which still has to see the flag to push the
                // value.
                input.flags &= ~kSubstanceInputChanged;
            }
            if (forced)
            {
                changed = true;
                input.flags &= ~kSubstanceInputSendNextTime;
            }
        }
        else if (forced || (input.flags & kSubstanceInputChanged) != 0 || input.internalType == kSubstanceImage)
        {
            // A forced constant built-in does not push its value, yet the outputs it alters are
            // still requested below. Image inputs get here even when unchanged, but do not set
            // changed by themselves.
            if (!builtin)
                PushInputValue(system, data, input, image);
            requested.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
        }
        // Advances after the push, so the first image input uses inputImages[0] and the second
        // inputImages[1].
        if (input.internalType == kSubstanceImage)
            ++image;
    }
}

void ApplyOutputs(SubstanceSystem& system, ProceduralMaterialData& data, bool& changed, int pass,
                  std::set<uint32_t>& requested, const std::set<uint32_t>& cached)
{
    if (pass == 0)
    {
        for (const ProceduralOutputInfo& output : data.outputs)
        {
            // An output that has a texture but no data yet is requested even if no input changed.
            if (output.textureID != 0 && !output.hasData)
            {
                requested.insert(output.packageUID);
                changed = true;
            }
        }
    }
    std::map<uint32_t, ProceduralOutputInfo>& inFlight = system.GetOutputsInFlight();
    // Rebuilt in each pass, so it ends up describing the outputs of the latest push. It is keyed
    // by linkedUID, the ID the kit is given, whereas requested and cached hold package UIDs.
    inFlight.clear();
    std::vector<uint32_t> wanted;
    for (const ProceduralOutputInfo& output : data.outputs)
    {
        if (output.textureID == 0 || requested.count(output.packageUID) == 0 || cached.count(output.packageUID) != 0)
            continue;
        inFlight[output.linkedUID] = output;
        wanted.push_back(output.linkedUID);
    }
    if (wanted.empty())
    {
        // With nothing to compute, a changed input does not count either. If pass 0 ends here,
        // requested stays empty through pass 1, because hints add nothing to it, so pass 1 ends
        // here too and resets changed again.
        requested.clear();
        changed = false;
        return;
    }
    const uint32_t flags = pass == 0 ? substance::kPushOutputUIDs : (substance::kPushOutputUIDs | substance::kPushHint);
    const substance::Result result =
        system.GetKit().PushOutputs(HandleOf(data), flags, wanted.data(), static_cast<uint32_t>(wanted.size()));
    if (result != substance::kOk)
        system.ReportError("Failed to apply substance texture outputs", data.ownerID, result);
}

bool RunComputation(SubstanceSystem& system, ProceduralMaterialData& data,
                    std::map<int32_t, substance::OutputTexture>& results)
{
    // A broken snapshot counts as computed, with nothing added to the results.
    if (data.IsBroken())
        return true;
    std::set<uint32_t> cached;
    if (LoadOutputsFromCache(system, data, cached))
    {
        // A full cache hit skips ApplyInputs, which would otherwise clear this flag, so it is
        // cleared here along with the request for all outputs.
        for (SubstanceInput& input : data.inputs)
            input.flags &= ~kSubstanceInputSendNextTime;
        data.flags &= ~kProceduralRequestAllOutputs;
        return true;
    }
    if (data.linkedData == nullptr)
        return true;
    system.ActivateLinkedData(*data.linkedData);
    // The flag is copied before it is cleared, making the request last for one run.
    bool force = (data.flags & kProceduralRequestAllOutputs) != 0;
    data.flags &= ~kProceduralRequestAllOutputs;
    bool changed = false;
    std::set<uint32_t> requested;
    ApplyInputs(system, data, changed, 0, requested);
    // Readable materials request all their outputs on every run that gets past the cache.
    force |= (data.flags & kProceduralReadable) != 0;
    if (force)
    {
        // Must come before ApplyOutputs, which picks from this set; outputs without a texture or
        // already cached still drop out there.
        for (const ProceduralOutputInfo& output : data.outputs)
            requested.insert(output.packageUID);
    }
    ApplyOutputs(system, data, changed, 0, requested, cached);
    ApplyInputs(system, data, changed, 1, requested);
    ApplyOutputs(system, data, changed, 1, requested, cached);
    // ApplyOutputs may have reset changed when it found nothing to push; a forced run starts the
    // kit regardless.
    if (force)
        changed = true;
    substance::Kit& kit = system.GetKit();
    substance::Handle* handle = data.linkedData->handle;
    if ((data.flags & kProceduralReadable) == 0 && !changed)
    {
        // The passes may already have pushed values and hints, so the handle is flushed even
        // though nothing starts.
        kit.Flush(handle);
        return false;
    }
    // A failed start is reported, but the flush and the save still follow and the snapshot counts
    // as computed.
    if (const substance::Result result = kit.Start(handle, 0); result != substance::kOk)
        system.ReportError("Failed to start substance computation", data.ownerID, result);
    kit.Flush(handle);
    SaveOutputsToCache(system, data, results, cached);
    return true;
}
