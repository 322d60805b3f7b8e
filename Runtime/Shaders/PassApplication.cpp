/*
 * Applies a shader pass to the graphics device: it picks a program variant per stage for the
 * enabled keywords, binds the programs with their values, then sets the blend, depth, raster and
 * stencil state. When the selection fails, the programs of the error shader take their place, and
 * without an error shader nothing is bound. The error shader lookup, the fallback observer and the
 * grab function come in through setters and may be null. A separate method hashes a pass with its
 * keywords and values for shadow casters.
 */
#include "Runtime/Shaders/PassApplication.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxThreadableDevice.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderSubProgram.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/StageParameterWriter.h"

#include <unordered_set>

namespace Vellumor
{
namespace
{
constexpr uint32_t kShadowCasterHashSeed = 0x9747B28C;
// A selection is given up after this many unusable variants in a row.
constexpr int32_t kMaxSelectionRetries = 10;
// The program kind of OpenGL ES programs, which cannot run without a vertex stage.
constexpr int32_t kGLESProgramKind = 6;

ErrorShaderLookup s_ErrorShaderLookup = nullptr;
PassFallbackObserver s_PassFallbackObserver = nullptr;
GrabPassFunction s_GrabPassFunction = nullptr;

// Shaders whose draws were skipped for want of the error shader, so each is reported once.
std::unordered_set<const RuntimeShader*>& SkippedShaders()
{
    static std::unordered_set<const RuntimeShader*> shaders;
    return shaders;
}

void ClearResults(SubProgram* results[kShaderStageCount])
{
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        results[stage] = nullptr;
}

// Runs the variant lookups of every stage; true when a stage found only unusable variants ten
// times over.
bool LookUpVariants(ShaderState& state, const ShaderKeywordMask& requested, SubProgram* results[kShaderStageCount],
                    bool& retried)
{
    // Counted over the whole call and not per stage, since each restart goes through the stages
    // from the beginning.
    int32_t retries = 0;
    bool failed = false;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        Program* program = state.GetProgram(stage);
        if (program == nullptr)
        {
            results[stage] = nullptr;
            continue;
        }
        ShaderKeywordMask chosen;
        VariantStatus status;
        results[stage] = program->FindVariant(requested, chosen, status);
        if (status != VariantStatus::kBroken)
            continue;
        // The broken variant is excluded from every stage, and the whole selection starts again.
        for (int32_t other = 0; other < kShaderStageCount; ++other)
        {
            if (Program* otherProgram = state.GetProgram(other))
            {
                otherProgram->AddBrokenMask(requested);
                otherProgram->AddBrokenMask(chosen);
            }
        }
        // Stages already found belong to the abandoned selection, so they are dropped as well.
        ClearResults(results);
        retried = true;
        ++retries;
        // The loop increment turns -1 into 0, so the search restarts at the first stage. After the
        // tenth broken variant the loop instead goes on to the remaining stages, so results may be
        // partly filled and the caller must go by the returned flag.
        if (retries < kMaxSelectionRetries)
            stage = -1;
        else
            failed = true;
    }
    return failed;
}

// The first variant of each stage of the error shader's first pass; false without an error shader.
bool SelectErrorShaderPrograms(const RuntimeShader* shader, SubProgram* results[kShaderStageCount])
{
    ClearResults(results);
    const RuntimeShader* errorShader = s_ErrorShaderLookup != nullptr ? s_ErrorShaderLookup() : nullptr;
    if (errorShader == nullptr || errorShader->GetSubShaderCount() == 0)
    {
        // insert reports true only for a shader not yet in the set, which limits the message to
        // one per shader.
        if (SkippedShaders().insert(shader).second)
            ErrorStringF("Shader '%s' cannot be drawn and the error shader is not available: its draws are skipped",
                         GetCurrentShaderName().c_str());
        return false;
    }
    const SubShader& subShader = errorShader->GetSubShader(errorShader->activeSubShader);
    if (subShader.passes.empty())
        return false;
    const ShaderState& errorState = subShader.passes[0]->state;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        const Program* program = errorState.GetProgram(stage);
        if (program == nullptr || program->GetSubProgramCount() == 0)
            continue;
        // The variant is taken by position and not through a keyword lookup, so its GPU program is
        // requested here, before the caller binds it.
        results[stage] = program->GetSubProgram(0);
        results[stage]->EnsureGpuProgram();
    }
    return true;
}

// Fills results with either the pass's own variants or those of the error shader; false means that
// neither could be used and that all results are null.
bool SelectProgramsForDraw(Pass& pass, const RuntimeShader* shader, SubProgram* results[kShaderStageCount],
                           const GlobalShaderState& global)
{
    ShaderState& state = pass.state;
    bool retried = false;
    const bool failed = LookUpVariants(state, global.keywords, results, retried);
    if (retried)
    {
        // The masks of all stages are gathered first, so that one removal covers the whole state.
        for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        {
            if (const Program* program = state.GetProgram(stage))
            {
                for (const ShaderKeywordMask& mask : program->GetBrokenMasks())
                    state.GetRemovalMasks().push_back(mask);
            }
        }
        state.RemoveBrokenVariants();
    }
    const SubProgram* fragment = results[kShaderStageFragment];
    // A fragment program without a vertex program is accepted for other kinds, but for this kind
    // it counts as a failed selection.
    const bool needsVertexStage = results[kShaderStageVertex] == nullptr && fragment != nullptr &&
                                  fragment->GetGpuProgram() != nullptr &&
                                  fragment->GetGpuProgram()->GetImplementationKind() == kGLESProgramKind;
    // An invalid state stays invalid: later draws fall back as well rather than bind no programs.
    if (failed || state.IsInvalid() || needsVertexStage)
    {
        // Told before the error shader is looked up, so it also hears of draws that end up
        // skipped.
        if (s_PassFallbackObserver != nullptr)
            s_PassFallbackObserver(shader, retried);
        return SelectErrorShaderPrograms(shader, results);
    }
    return true;
}

// Hands the programs to the device in one of two ways. A device that is not threadable gets a
// single sheet, the material's if there is one and otherwise the global one; a threadable device
// gets values written beforehand with both sheets at hand.
void BindPrograms(GfxDevice& device, SubProgram* results[kShaderStageCount], const ShaderPropertySheet* material,
                  const ShaderPropertySheet* global)
{
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (results[stage] == nullptr)
            continue;
        programs[stage] = results[stage]->GetGpuProgram();
        parameters[stage] = &results[stage]->GetParameters();
    }
    if (!device.IsThreadable())
    {
        const ShaderPropertySheet* sheet = material != nullptr ? material : global;
        if (sheet != nullptr)
            device.SetShadersMainThread(programs, parameters, *sheet);
        return;
    }
    // Values are written ahead so that a client device can bind them on another thread.
    dynamic_array<uint8_t> values(MemoryLabel::TempAlloc);
    // The values array is freed on return, so any pointer into it is good only until
    // SetShadersThreadable comes back.
    const uint8_t* valuePointers[kShaderStageCount] = {};
    WriteGpuProgramParametersForStages(values, results, material, global, programs, parameters, valuePointers);
    static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(programs, parameters, valuePointers);
}
}

void SetErrorShaderLookup(ErrorShaderLookup lookup)
{
    s_ErrorShaderLookup = lookup;
}

void SetPassFallbackObserver(PassFallbackObserver observer)
{
    s_PassFallbackObserver = observer;
}

void SetGrabPassFunction(GrabPassFunction grab)
{
    s_GrabPassFunction = grab;
}

// The outcome is not returned: after a failure every entry of results is null.
void Pass::SelectPrograms(const RuntimeShader* shader, SubProgram* results[kShaderStageCount],
                          const GlobalShaderState& global)
{
    SelectProgramsForDraw(*this, shader, results, global);
}

// A null result can mean no device, no usable programs, or a pass that was applied without a
// vertex variant, so it does not by itself tell a failure.
const ShaderChannelAssignments* Pass::ApplyProgramsAndStates(uint32_t stateKey, const ShaderPropertySheet* material,
                                                             const GlobalShaderState& global,
                                                             const RuntimeShader* shader)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    SubProgram* results[kShaderStageCount];
    if (!SelectProgramsForDraw(*this, shader, results, global))
        return nullptr;
    const ShaderPropertySheet* globalSheet = global.GetGlobalSheet();
    BindPrograms(*device, results, material, globalSheet);

    // With a per-draw key the caller's key is replaced by one computed from the current property
    // values. The state objects for it are ensured first, so that the lookup below can find their
    // record.
    if (state.HasPerDrawKey())
    {
        stateKey = ShaderState::ComputeStateKey(state.GetStatePropertyNames(), material, globalSheet);
        state.EnsureStateObjects(stateKey, material, globalSheet);
    }
    // Without a record this method leaves the device's blend, depth and raster state as they were.
    const StateRecord* record = state.FindStateRecord(stateKey);
    if (record != nullptr)
    {
        device->SetBlendState(record->blend);
        device->SetDepthState(record->depth);
        device->SetRasterState(record->raster);
    }

    // Resolved on every call because both branches below need it: one sets it together with the
    // stencil state, the other only stores it, as when applyStencil is 0.
    const int32_t stencilReference =
        ShaderState::TruncateValue(ShaderState::ResolveValue(state.stencilReference, material, globalSheet));
    if (global.applyStencil != 0 && record != nullptr)
        device->SetStencilState(record->stencil, stencilReference);
    else
        device->StoreStencilReference(stencilReference);

    SubProgram* vertex = results[kShaderStageVertex];
    return vertex != nullptr ? &vertex->GetVertexChannels() : nullptr;
}

// Only a normal pass binds programs here. A grab pass calls the registered function with its
// texture name, or does nothing when none is set, and returns null as any other kind does.
const ShaderChannelAssignments* Pass::Apply(uint32_t stateKey, const ShaderPropertySheet* material,
                                            const GlobalShaderState& global, const RuntimeShader* shader)
{
    if (kind == kPassNormal)
        return ApplyProgramsAndStates(stateKey, material, global, shader);
    if (kind == kPassGrab && s_GrabPassFunction != nullptr)
        s_GrabPassFunction(grabTextureName);
    return nullptr;
}

// Builds a byte buffer and hashes it: the pass address, the keyword words, then the values of each
// stage that has a variant. Equal bytes give an equal hash, but the address makes it meaningful
// only within the running process and while the pass stays where it is.
uint32_t Pass::ComputeShadowCasterHash(const ShaderKeywordMask& keywords, const ShaderPropertySheet* material,
                                       const ShaderPropertySheet* global)
{
    dynamic_array<uint8_t> buffer(MemoryLabel::TempAlloc);
    // Widened to 64 bits so that the address takes 8 bytes whatever the pointer size.
    const uint64_t address = reinterpret_cast<uintptr_t>(this);
    const uint8_t* addressBytes = reinterpret_cast<const uint8_t*>(&address);
    buffer.assign(addressBytes, addressBytes + sizeof(address));
    const uint8_t* keywordBytes = reinterpret_cast<const uint8_t*>(keywords.words);
    for (size_t i = 0; i < sizeof(keywords.words); ++i)
        buffer.push_back(keywordBytes[i]);
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        Program* program = state.GetProgram(stage);
        if (program == nullptr)
            continue;
        ShaderKeywordMask chosen;
        VariantStatus status;
        SubProgram* variant = program->FindVariant(keywords, chosen, status);
        if (variant == nullptr)
            continue;
        GpuProgramParameters& parameters = variant->GetParameters();
        parameters.MakeReadyIfChanged();
        bool usesFallbackTexture = false;
        // Values are appended behind the address and keywords; the fallback-texture flag plays no
        // part in the hash.
        parameters.WriteValues(SheetPropertySource(material, global), buffer, nullptr, 0, &usesFallbackTexture);
    }
    return ComputeMurmurHash2A(buffer.data(), buffer.size(), kShadowCasterHashSeed);
}
}
