// The client device's render states, preset states, matrices, viewport and scissor: copies kept on
// the main thread so that asking for them never waits for the render thread.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

namespace
{
// Where the base's built-in block keeps the view, device projection and view-projection matrices.
constexpr int kViewMatrixParam = 0;
constexpr int kProjectionMatrixParam = 1;
constexpr int kViewProjectionMatrixParam = 2;

// Bits of m_MatrixDirty, raised by the matrix setters. The world and view bits together decide
// whether GetWorldViewMatrix has to rebuild its cached product; the projection plays no part in
// that product.
constexpr uint32_t kWorldDirty = 1;
constexpr uint32_t kViewDirty = 2;
constexpr uint32_t kProjectionDirty = 4;

template<class Real, class State>
const Real* RealStateOf(const State* state)
{
    // A null handle is legal and stays null, so the direct path can pass "no state" on to the real
    // device without a check at each call.
    return state != nullptr ? state->m_RealState : nullptr;
}
}

// Fills the preset tables straight on the real device, without going through the command stream.
// The Create methods hand out these entries by index, so the tables must be filled before
// m_UsePresetStates lets a lookup reach them.
void GfxDeviceClient::CreatePresetStates()
{
    GfxDevice& device = Real();
    for (int cull = 0; cull < 3; ++cull)
    {
        ClientDeviceRasterState& preset = m_PresetRasterStates[cull];
        preset.description = GfxRasterState{cull, 0, 0.0f};
        preset.m_RealState = device.CreateRasterState(preset.description);
    }
    for (int write = 0; write < 2; ++write)
    {
        for (int function = 0; function < 9; ++function)
        {
            // The table is laid out as two runs of nine functions, depth writes off and then on:
            // write 1 with function 4 lands at 1 * 9 + 4 = 13, and the last entry is 17.
            // CreateDepthState computes the same index, so the two must change together.
            ClientDeviceDepthState& preset = m_PresetDepthStates[write * 9 + function];
            preset.description = GfxDepthState{static_cast<uint8_t>(write), static_cast<uint8_t>(function)};
            preset.m_RealState = device.CreateDepthState(preset.description);
        }
    }
    for (int mask = 0; mask < 16; ++mask)
    {
        ClientDeviceBlendState& preset = m_PresetBlendStates[mask];
        preset.description = MakePresetBlendDescription(mask);
        preset.m_RealState = device.CreateBlendState(preset.description);
    }
}

// Looks a description up in its map and creates the state once on a miss; an equal description
// later gets the same record back. The address of the map's element is both returned to the caller
// and written to the stream, so the map type must keep its elements in place while it grows, and
// an element must not be erased while a handle or a queued command still names it.
template<GfxCommandId createCommand, class Map, class Description>
typename Map::mapped_type* GfxDeviceClient::FindOrCreateState(Map& map, const Description& description)
{
    auto found = map.find(description);
    if (found != map.end())
        return &found->second;
    // The record starts with a null real state. When serializing, it is returned in that condition
    // and the command carries its address, so main-thread code must not count on m_RealState being
    // set. On the direct path it is filled before the return.
    auto* state = &map.emplace(description, typename Map::mapped_type{description, nullptr}).first->second;
    if (m_Serialize)
    {
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<createCommand>();
        writer.WritePointer(state);
        // The command is submitted before the handle is returned, so a Set command that uses the
        // handle always comes later in the stream than the creation.
        writer.Submit();
    }
    else if constexpr (std::is_same_v<Description, GfxBlendState>)
        state->m_RealState = Real().CreateBlendState(description);
    else if constexpr (std::is_same_v<Description, GfxDepthState>)
        state->m_RealState = Real().CreateDepthState(description);
    else if constexpr (std::is_same_v<Description, GfxStencilState>)
        state->m_RealState = Real().CreateStencilState(description);
    else
        state->m_RealState = Real().CreateRasterState(description);
    return state;
}

DeviceBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendState& state)
{
    const int32_t mask = state.renderTargetWriteMask;
    // The range test comes first because the mask indexes a table of 16. A mask of 15 can use the
    // last preset, but only if the rest of the description also passes the comparison with that
    // preset; otherwise the state goes through the map.
    if (m_UsePresetStates && mask >= 0 && mask < 16 &&
        IsDefaultBlendDescription(state, MakePresetBlendDescription(mask)))
        return reinterpret_cast<DeviceBlendState*>(&m_PresetBlendStates[mask]);
    return reinterpret_cast<DeviceBlendState*>(FindOrCreateState<kGfxCmd_CreateBlendState>(m_BlendStates, state));
}

DeviceDepthState* GfxDeviceClient::CreateDepthState(const GfxDepthState& state)
{
    // Only upper bounds are tested, and both must hold to stay inside the 18 entries: write 1 with
    // function 8 gives 17, the last one. Any larger value falls through to the map.
    if (m_UsePresetStates && state.depthWrite < 2 && state.depthFunction < 9)
        return reinterpret_cast<DeviceDepthState*>(&m_PresetDepthStates[state.depthWrite * 9 + state.depthFunction]);
    return reinterpret_cast<DeviceDepthState*>(FindOrCreateState<kGfxCmd_CreateDepthState>(m_DepthStates, state));
}

DeviceStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilState& state)
{
    return reinterpret_cast<DeviceStencilState*>(FindOrCreateState<kGfxCmd_CreateStencilState>(m_StencilStates, state));
}

DeviceRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterState& state)
{
    // Presets exist only for zero bias, so a state with either bias set gets its own map entry
    // even when its cull mode is 0 to 2.
    if (m_UsePresetStates && state.depthBias == 0 && state.slopeScaledDepthBias == 0.0f && state.cullMode >= 0 &&
        state.cullMode < 3)
        return reinterpret_cast<DeviceRasterState*>(&m_PresetRasterStates[state.cullMode]);
    return reinterpret_cast<DeviceRasterState*>(FindOrCreateState<kGfxCmd_CreateRasterState>(m_RasterStates, state));
}

// The four state setters share one pattern. The opaque handle is really a client record: the
// direct path unwraps it to the real state, while the threaded path sends the record itself,
// because its real state may not have been created yet when this thread runs.
void GfxDeviceClient::SetBlendState(const DeviceBlendState* state)
{
    auto* client = reinterpret_cast<const ClientDeviceBlendState*>(state);
    if (!m_Serialize)
        return Real().SetBlendState(RealStateOf<DeviceBlendState>(client));
    WriteFields<kGfxCmd_SetBlendState>(client);
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    auto* client = reinterpret_cast<const ClientDeviceDepthState*>(state);
    if (!m_Serialize)
        return Real().SetDepthState(RealStateOf<DeviceDepthState>(client));
    WriteFields<kGfxCmd_SetDepthState>(client);
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int32_t stencilReference)
{
    auto* client = reinterpret_cast<const ClientDeviceStencilState*>(state);
    if (!m_Serialize)
        return Real().SetStencilState(RealStateOf<DeviceStencilState>(client), stencilReference);
    WriteFields<kGfxCmd_SetStencilState>(client, stencilReference);
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    auto* client = reinterpret_cast<const ClientDeviceRasterState*>(state);
    if (!m_Serialize)
        return Real().SetRasterState(RealStateOf<DeviceRasterState>(client));
    WriteFields<kGfxCmd_SetRasterState>(client);
}

// Updates the base's value and the current context's copy together. Nothing is sent to the real
// device in either mode; SetStencilState is what passes a reference on.
void GfxDeviceClient::StoreStencilReference(int32_t reference)
{
    GfxDevice::StoreStencilReference(reference);
    m_CurrentContext->m_UserStencilRef = reference;
}

// Puts the main-thread matrices back to identity without telling the real device, which is left to
// the caller. All dirty bits are raised so that the next GetWorldViewMatrix multiplies afresh
// instead of relying on the cache.
void GfxDeviceClient::ResetMatrixMirrors()
{
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    Matrix4x4f identity;
    identity.SetIdentity();
    BuiltinShaderParamValues& params = GetBuiltinParamValues();
    params.SetMatrixParam(kViewMatrixParam, identity);
    params.SetMatrixParam(kProjectionMatrixParam, identity);
    params.SetMatrixParam(kViewProjectionMatrixParam, identity);
    m_MatrixDirty = kWorldDirty | kViewDirty | kProjectionDirty;
}

void GfxDeviceClient::InvalidateState()
{
    // The main-thread copies are reset before the real device is told, so a matrix getter called
    // right afterwards already answers with identity, even if the command is still queued.
    GfxDevice::InvalidateState();
    ResetMatrixMirrors();
    if (m_Serialize)
        GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_InvalidateState>();
    else
        Real().InvalidateState();
}

void GfxDeviceClient::SetAuxiliaryInt(int32_t value)
{
    GfxDevice::SetAuxiliaryInt(value);
    if (!m_Serialize)
        return Real().SetAuxiliaryInt(value);
    WriteFields<kGfxCmd_StoreDeviceValue>(value);
}

void GfxDeviceClient::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil)
{
    // Depth and stencil share one surface, so clearing either marks it: a stencil-only clear sets
    // the depth surface to kCleared and leaves the color surfaces' use state alone.
    if (m_SurfaceTracking)
        MarkActiveTargets((clearFlags & kGfxClearColor) != 0, (clearFlags & (kGfxClearDepth | kGfxClearStencil)) != 0,
                          ClientRenderSurface::kCleared);
    if (!m_Serialize)
        return Real().Clear(clearFlags, color, depth, stencil);
    GfxClearRecord record = {clearFlags, {color.r, color.g, color.b, color.a}, depth, stencil};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_Clear>();
    writer.WriteInPlace(&record, sizeof(record));
    writer.Submit();
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool invert)
{
    // An unchanged value sends nothing, which relies on the real device holding the same flag as
    // the base's copy here. Changing the flag on the real device by another route would break
    // that.
    if (invert == GetInvertProjectionMatrix())
        return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    if (!m_Serialize)
        return Real().SetInvertProjectionMatrix(invert);
    WriteFields<kGfxCmd_SetInvertProjectionMatrix>(invert);
}

void GfxDeviceClient::BlendBarrier()
{
    if (!m_Serialize)
        return Real().BlendBarrier();
    GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_BlendBarrier>();
}

void GfxDeviceClient::SetSRGBWrite(bool enabled)
{
    m_SRGBWrite = enabled;
    if (!m_Serialize)
        return Real().SetSRGBWrite(enabled);
    WriteFields<kGfxCmd_SetSRGBWrite>(enabled);
}

void GfxDeviceClient::SetUserBackfaceMode(bool enabled)
{
    SetUserBackfaceFlag(enabled);
    if (!m_Serialize)
        return Real().SetUserBackfaceMode(enabled);
    WriteFields<kGfxCmd_SetUserBackfaceMode>(enabled);
}

void GfxDeviceClient::SetForceCullMode(int32_t mode)
{
    SetForcedCullModeValue(mode);
    if (!m_Serialize)
        return Real().SetForceCullMode(mode);
    WriteFields<kGfxCmd_SetForceCullMode>(mode);
}

void GfxDeviceClient::SetWireframe(bool enabled)
{
    m_Wireframe = enabled;
    if (!m_Serialize)
        return Real().SetWireframe(enabled);
    WriteFields<kGfxCmd_SetWireframe>(enabled);
}

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_MatrixDirty |= kWorldDirty;
    if (!m_Serialize)
        return Real().SetWorldMatrix(matrix);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetWorldMatrix>();
    writer.WriteInPlace(matrix.m_Data, sizeof(matrix.m_Data));
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    // The world bit is raised as well because this call also resets the world matrix. Callers must
    // therefore set the view first and the world matrix after it, or the world matrix is lost.
    m_MatrixDirty |= kWorldDirty | kViewDirty;
    BuiltinShaderParamValues& params = GetBuiltinParamValues();
    params.SetMatrixParam(kViewMatrixParam, matrix);
    Matrix4x4f viewProjection;
    // The product is projection times view and uses the device projection stored at this moment,
    // not the one that was passed to SetProjectionMatrix.
    MultiplyMatrices4x4(params.GetMatrixParam(kProjectionMatrixParam), matrix, viewProjection);
    params.SetMatrixParam(kViewProjectionMatrixParam, viewProjection);
    m_WorldMatrix.SetIdentity();
    if (!m_Serialize)
        return Real().SetViewMatrix(matrix);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetViewMatrix>();
    writer.WriteInPlace(matrix.m_Data, sizeof(matrix.m_Data));
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_MatrixDirty |= kProjectionDirty;
    m_ProjectionMatrix = matrix;
    // The OpenGL ES back end keeps the projection as given; the adjustment is the base's.
    Matrix4x4f deviceProjection = matrix;
    // The adjustment works in place on a copy, with the invert flag as it stands now. Two versions
    // are kept: m_ProjectionMatrix holds the caller's matrix and the built-in block holds the
    // adjusted one. The real device is sent the caller's matrix, not the adjusted copy.
    CalculateDeviceProjectionMatrix(deviceProjection, true, GetInvertProjectionMatrix());
    GetBuiltinParamValues().SetMatrixParam(kProjectionMatrixParam, deviceProjection);
    if (!m_Serialize)
        return Real().SetProjectionMatrix(matrix);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetProjectionMatrix>();
    writer.WriteInPlace(matrix.m_Data, sizeof(matrix.m_Data));
}

// Computes view times world only when one of them changed since the last call, so repeated reads
// cost nothing. The returned reference is to the cache itself, and a later call may overwrite what
// it shows.
const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix() const
{
    if ((m_MatrixDirty & (kWorldDirty | kViewDirty)) != 0)
    {
        MultiplyMatrices4x4(GetViewMatrix(), m_WorldMatrix, m_WorldViewMatrix);
        // Only the two bits this product depends on are cleared. With all three raised, 7 becomes
        // 4, so the projection bit survives.
        m_MatrixDirty &= ~(kWorldDirty | kViewDirty);
    }
    return m_WorldViewMatrix;
}

const Matrix4x4f& GfxDeviceClient::GetViewMatrix() const
{
    return GetBuiltinParamValues().GetMatrixParam(kViewMatrixParam);
}

// Gives the adjusted projection, which can differ from the matrix the caller passed to
// SetProjectionMatrix.
const Matrix4x4f& GfxDeviceClient::GetDeviceProjectionMatrix() const
{
    return GetBuiltinParamValues().GetMatrixParam(kProjectionMatrixParam);
}

void GfxDeviceClient::SetLODFade(float value)
{
    GfxDevice::SetLODFade(value);
    if (!m_Serialize)
        return Real().SetLODFade(value);
    WriteFields<kGfxCmd_SetLODFade>(value);
}

void GfxDeviceClient::SetWorldMirrored(bool mirrored)
{
    if (!m_Serialize)
        return Real().SetWorldMirrored(mirrored);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetWorldMirrored>();
    writer.WriteByte(mirrored ? 1 : 0);
}

void GfxDeviceClient::SetViewport(const RectInt& rect)
{
    m_ClientViewport = rect;
    if (!m_Serialize)
        return Real().SetViewport(rect);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetViewport>();
    writer.WriteInPlace(&rect, sizeof(rect));
}

void GfxDeviceClient::SetScissorRect(const RectInt& rect)
{
    m_ClientScissor = rect;
    // Setting a rectangle also turns the scissor on; no separate enable call exists here.
    // DisableScissor clears this flag but leaves the last rectangle in m_ClientScissor.
    m_ScissorState = 1;
    if (!m_Serialize)
        return Real().SetScissorRect(rect);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetScissorRect>();
    writer.WriteInPlace(&rect, sizeof(rect));
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorState = 0;
    if (!m_Serialize)
        return Real().DisableScissor();
    GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_DisableScissor>();
}

void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    GfxDevice::SetGlobalDepthBias(bias, slopeBias);
    if (!m_Serialize)
        return Real().SetGlobalDepthBias(bias, slopeBias);
    WriteFields<kGfxCmd_SetGlobalDepthBias>(bias, slopeBias);
}

void GfxDeviceClient::CopyBuiltinParams(const GfxDevice& other)
{
    // Copies the whole built-in block, view and projection slots included, and then forgets the
    // active targets. Both changes stay on the main thread and nothing is sent, so the target
    // getters return null until the next SetRenderTargets.
    GetBuiltinParamValues() = other.GetBuiltinParamValues();
    ClearRenderTargetMirrors();
}
