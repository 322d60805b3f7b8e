/*
 * Replays state commands on the real device: render states, matrices, textures, shader programs
 * and their parameters, and immediate-mode vertices. A client state object holds a description and
 * a slot for the real state; the create commands fill the slot and the set commands read it
 * through RealStateOf, so creation has to come first in the stream. ExecuteStateCommand returns
 * true for ids it knows, even when their data is refused, and false for others. Programs are bound
 * in SetShaders, which needs a threadable device.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxThreadableDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/Threaded/ClientDeviceStates.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDevice/Threaded/GfxWorkerSheetFunctions.h"

#include <atomic>
#include <cstring>
#include <string>

namespace
{
// Fields read in place are copied out: the stream guarantees 4-byte alignment only.
template<class State>
const auto* RealStateOf(const State* state)
{
    // A null client state becomes a null real state, which lets a client send a null pointer to
    // set no state.
    return state != nullptr ? state->m_RealState : nullptr;
}
}

bool GfxDeviceWorker::ExecuteStateCommand(uint32_t id, GfxCommandReader& reader)
{
    GfxDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmd_InvalidateState: device.InvalidateState(); return true;
    case kGfxCmd_StoreDeviceValue: device.SetAuxiliaryInt(reader.ReadI32()); return true;
    case kGfxCmd_Clear:
    {
        const GfxClearRecord clear = reader.ReadCopy<GfxClearRecord>();
        device.Clear(clear.clearFlags, ColorRGBAf(clear.color[0], clear.color[1], clear.color[2], clear.color[3]),
                     clear.depth, clear.stencil);
        reader.Release();
        return true;
    }
    case kGfxCmd_SetUserBackfaceMode: device.SetUserBackfaceMode(reader.ReadBool()); return true;
    case kGfxCmd_SetForceCullMode: device.SetForceCullMode(reader.ReadI32()); return true;
    case kGfxCmd_SetInvertProjectionMatrix: device.SetInvertProjectionMatrix(reader.ReadBool()); return true;
    case kGfxCmd_BlendBarrier: device.BlendBarrier(); return true;
    case kGfxCmd_CreateBlendState:
    {
        ClientDeviceBlendState* state = reader.ReadPointer<ClientDeviceBlendState>();
        // No reply is signalled, because the set commands that need m_RealState run later on this
        // same thread. The three create commands below work the same way.
        state->m_RealState = device.CreateBlendState(state->description);
        return true;
    }
    case kGfxCmd_CreateDepthState:
    {
        ClientDeviceDepthState* state = reader.ReadPointer<ClientDeviceDepthState>();
        state->m_RealState = device.CreateDepthState(state->description);
        return true;
    }
    case kGfxCmd_CreateStencilState:
    {
        ClientDeviceStencilState* state = reader.ReadPointer<ClientDeviceStencilState>();
        state->m_RealState = device.CreateStencilState(state->description);
        return true;
    }
    case kGfxCmd_CreateRasterState:
    {
        ClientDeviceRasterState* state = reader.ReadPointer<ClientDeviceRasterState>();
        state->m_RealState = device.CreateRasterState(state->description);
        return true;
    }
    case kGfxCmd_SetBlendState:
        device.SetBlendState(RealStateOf(reader.ReadPointer<ClientDeviceBlendState>()));
        return true;
    case kGfxCmd_SetDepthState:
        device.SetDepthState(RealStateOf(reader.ReadPointer<ClientDeviceDepthState>()));
        return true;
    case kGfxCmd_SetStencilState:
    {
        // Read into a local so that the pointer leaves the stream before the integer behind it;
        // inside one call the order of the two reads would not be fixed.
        const ClientDeviceStencilState* state = reader.ReadPointer<ClientDeviceStencilState>();
        device.SetStencilState(RealStateOf(state), reader.ReadI32());
        return true;
    }
    case kGfxCmd_SetRasterState:
        device.SetRasterState(RealStateOf(reader.ReadPointer<ClientDeviceRasterState>()));
        return true;
    case kGfxCmd_SetSRGBWrite: device.SetSRGBWrite(reader.ReadBool()); return true;
    case kGfxCmd_SetWorldMatrix: device.SetWorldMatrix(reader.ReadCopy<Matrix4x4f>()); return true;
    case kGfxCmd_SetViewMatrix: device.SetViewMatrix(reader.ReadCopy<Matrix4x4f>()); return true;
    case kGfxCmd_SetProjectionMatrix: device.SetProjectionMatrix(reader.ReadCopy<Matrix4x4f>()); return true;
    case kGfxCmd_SetLODFade: device.SetLODFade(reader.ReadF32()); return true;
    case kGfxCmd_SetWorldMirrored: device.SetWorldMirrored(reader.ReadByte() != 0); return true;
    case kGfxCmd_SetViewport: device.SetViewport(reader.ReadCopy<RectInt>()); return true;
    case kGfxCmd_SetScissorRect: device.SetScissorRect(reader.ReadCopy<RectInt>()); return true;
    case kGfxCmd_DisableScissor: device.DisableScissor(); return true;
    case kGfxCmd_SetTextures:
    {
        const ShaderStage stage = static_cast<ShaderStage>(reader.ReadU32());
        const int32_t count = reader.ReadI32();
        // A negative count has to be stopped here, because the cast below would turn -1 into
        // 4294967295 entries.
        if (count < 0)
        {
            ErrorStringF("A texture binding list of %d entries is refused", count);
            return true;
        }
        const void* bindings = reader.ReadInPlace(static_cast<uint32_t>(count) * sizeof(GfxTextureBinding));
        // The bindings point straight into the stream, so they are used only if the read
        // succeeded.
        if (!reader.Failed())
            device.SetTextures(stage, count, static_cast<const GfxTextureBinding*>(bindings));
        return true;
    }
    case kGfxCmd_SetTextureParams:
    {
        const GfxTextureParamsRecord params = reader.ReadCopy<GfxTextureParamsRecord>();
        device.SetTextureParams(TextureID{params.texture}, params.dimension, params.filterMode, params.wrapMode,
                                params.anisoLevel, params.hasMipMap != 0, params.colorSpace, params.mipBias,
                                params.shadowSamplingMode);
        reader.Release();
        return true;
    }
    case kGfxCmd_ApplyShaderParameters:
    {
        // The size comes first in the stream and tells how many bytes of flattened parameters
        // follow.
        const uint64_t size = reader.ReadAligned64();
        const void* bytes = ReadBufferData(reader, size, false);
        // The sheet code is reached through a table of functions, and an entry may be null, so
        // each one is tested before it is called. The error below covers a missing payload, a
        // missing function and bytes that the function rejects.
        const GfxWorkerSheetFunctions& sheets = GetGfxWorkerSheetFunctions();
        // A temporary sheet over the bytes, gone with the command.
        if (bytes == nullptr || sheets.applyFlattened == nullptr ||
            !sheets.applyFlattened(device, bytes, static_cast<size_t>(size)))
            ErrorStringF("Shader parameters of %llu bytes could not be read", static_cast<unsigned long long>(size));
        return true;
    }
    case kGfxCmd_ApplyShaderParametersCopy:
    {
        ShaderPropertySheet* sheet = reader.ReadPointer<ShaderPropertySheet>();
        const GfxWorkerSheetFunctions& sheets = GetGfxWorkerSheetFunctions();
        // Here the sheet comes as a pointer rather than as flattened bytes. It is not touched
        // again after the call.
        if (sheet != nullptr && sheets.applyCopyAndRelease != nullptr)
            sheets.applyCopyAndRelease(device, sheet);
        return true;
    }
    case kGfxCmd_CreateGpuProgram:
    {
        const GfxCreateGpuProgramRecord record = reader.ReadAlignedCopy<GfxCreateGpuProgramRecord>();
        // The client's text is copied: it may not end where the record says.
        const std::string source(record.source != nullptr ? record.source : "",
                                 record.source != nullptr ? record.sourceLength : 0);
        // Without a place for the output no program is created, and the client gets a null result.
        // The std::string guarantees a terminator right after the sourceLength characters, which
        // c_str() relies on.
        GpuProgram* program = record.output != nullptr
                                  ? device.CreateGpuProgram(record.programType, source.c_str(), *record.output)
                                  : nullptr;
        if (record.result != nullptr)
            *record.result = program;
        // Keeps the writes to the client's result and output ahead of the signal, so the woken
        // thread sees them complete.
        std::atomic_thread_fence(std::memory_order_release);
        // From here on the client may reuse the memory its pointers refer to, so nothing below
        // follows them.
        m_ReplySemaphore.Signal();
        reader.Release();
        return true;
    }
    case kGfxCmd_SetShaders: SetShaders(reader); return true;
    case kGfxCmd_DestroySubProgram: device.ForgetGpuProgram(reader.ReadPointer<GpuProgram>()); return true;
    case kGfxCmd_DestroyGpuProgram:
        device.DestroyGpuProgramParameters(reader.ReadPointer<GpuProgramParameters>());
        return true;
    case kGfxCmd_SetConstantBufferInfo:
    {
        // Read ahead of the call to fix the order of the two integers; the depth bias below does
        // the same with its floats.
        const int32_t constantBuffer = reader.ReadI32();
        device.SetConstantBufferInfo(constantBuffer, reader.ReadI32());
        return true;
    }
    case kGfxCmd_SetGlobalDepthBias:
    {
        const float bias = reader.ReadF32();
        device.SetGlobalDepthBias(bias, reader.ReadF32());
        return true;
    }
    case kGfxCmd_SetWireframe: device.SetWireframe(reader.ReadBool()); return true;
    case kGfxCmd_ImmediateVertex:
    case kGfxCmd_ImmediateNormal:
    case kGfxCmd_ImmediateTexCoordAll:
    {
        // The three ids carry the same three floats and differ only in the device call that
        // receives them.
        const float x = reader.ReadF32();
        const float y = reader.ReadF32();
        const float z = reader.ReadF32();
        if (id == kGfxCmd_ImmediateVertex)
            device.ImmediateVertex(x, y, z);
        else if (id == kGfxCmd_ImmediateNormal)
            device.ImmediateNormal(x, y, z);
        else
            device.ImmediateTexCoordAll(x, y, z);
        return true;
    }
    case kGfxCmd_ImmediateColor:
    {
        const float r = reader.ReadF32();
        const float g = reader.ReadF32();
        const float b = reader.ReadF32();
        // Only the last component may be read inside the call; the others are already in locals,
        // so the order r, g, b and alpha is certain.
        device.ImmediateColor(r, g, b, reader.ReadF32());
        return true;
    }
    case kGfxCmd_ImmediateTexCoord:
    {
        const int32_t unit = reader.ReadI32();
        const float x = reader.ReadF32();
        const float y = reader.ReadF32();
        device.ImmediateTexCoord(unit, x, y, reader.ReadF32());
        return true;
    }
    case kGfxCmd_ImmediateBegin:
    {
        const int32_t primitiveType = reader.ReadI32();
        // The assignments follow in the stream only when this word is nonzero. Reading them
        // regardless would swallow the start of the next data. The device is told of their absence
        // by a null pointer.
        const bool hasAssignments = reader.ReadU32() != 0;
        ShaderChannelAssignments assignments{};
        if (hasAssignments)
            assignments = reader.ReadCopy<ShaderChannelAssignments>();
        device.ImmediateBegin(primitiveType, hasAssignments ? &assignments : nullptr);
        reader.Release();
        return true;
    }
    case kGfxCmd_ImmediateEnd:
        device.ImmediateEnd();
        reader.Release();
        return true;
    default: return false;
    }
}

// Binds one program per stage together with its parameter values. The record holds the program and
// parameter pointers, and the value bytes follow it in stage order.
void GfxDeviceWorker::SetShaders(GfxCommandReader& reader)
{
    const GfxSetShadersRecord record = reader.ReadAlignedCopy<GfxSetShadersRecord>();
    const uint8_t* values[kShaderStageCount] = {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        // A stage without a program has neither a size nor bytes in the stream, so nothing may be
        // read for it and its value pointer stays null.
        if (record.programs[stage] == nullptr)
            continue;
        const uint32_t size = reader.ReadU32();
        const void* bytes = reader.ReadInPlace(size);
        // A size of 64 gives a pointer to those 64 bytes in the stream; a size of 0 gives null, so
        // the device is not handed a pointer to an empty block.
        values[stage] = size != 0 ? static_cast<const uint8_t*>(bytes) : nullptr;
    }
    // One test after the loop is enough, because the value pointers are only stored until here and
    // not followed.
    if (reader.Failed())
        return;
    // The static_cast below is not checked at run time, so this test has to come first. It also
    // covers a device that cannot bind from this thread, where the command is dropped with an
    // error.
    if (!m_Device->IsThreadable())
    {
        ErrorStringF("The real device cannot bind programs from the render thread");
        return;
    }
    // The values still point into the stream, so they are passed on before this method returns and
    // the reader moves on to other commands.
    static_cast<GfxThreadableDevice*>(m_Device)->SetShadersThreadable(
        record.programs, reinterpret_cast<const GpuProgramParameters* const*>(record.parameters), values);
}
