/*
 * Turns blend, depth, stencil and raster descriptions into shared, immutable records and sends GL
 * the differences between the record in force and the next one. Each description is interned in a
 * set, so equal states share one address and a pointer comparison is enough to skip redundant
 * work. The setters first adjust the request, for placeholder targets, global depth bias or a
 * forced cull mode, and then apply it. m_State holds the current records and must match what GL
 * was last told, which is why ClearTarget also changes its write masks through these paths.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <cmath>

namespace
{
constexpr int32_t kWriteMaskAll = 0xF;
constexpr uint8_t kCompareDisabled = 0;
constexpr uint32_t kCoverageBufferBit = 0x8000;

GLboolean MaskBit(int32_t mask, int bit)
{
    // Yields one channel's flag. The mask runs from red in bit 3 down to alpha in bit 0, so 8
    // writes red only and 0xF writes all four channels.
    return ((mask >> bit) & 1) != 0 ? GL_TRUE : GL_FALSE;
}

template<typename Record, typename Set>
const Record* Intern(Set& set, const Record& record)
{
    // insert leaves an equal record in place and returns it, so asking twice for the same state
    // gives the same pointer. The set must keep its elements at fixed addresses, because these
    // pointers are held in m_State and by callers.
    return &*set.insert(record).first;
}
}

const DeviceBlendState* GfxDeviceGLES::InternBlend(const GfxBlendState& state)
{
    return Intern(m_State.blendStates, TranslateBlendState(state));
}

const DeviceDepthState* GfxDeviceGLES::InternDepth(const GfxDepthState& state)
{
    return Intern(m_State.depthStates, TranslateDepthState(state));
}

const DeviceStencilState* GfxDeviceGLES::InternStencil(const GfxStencilState& state)
{
    return Intern(m_State.stencilStates, TranslateStencilState(state));
}

const DeviceRasterState* GfxDeviceGLES::InternRaster(const GfxRasterState& state)
{
    return Intern(m_State.rasterStates, DeviceRasterState{state});
}

// The sets own the records for the device's life and never move them; callers get them as
// mutable pointers of the interface, but nothing writes through them.
DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    return const_cast<DeviceBlendState*>(InternBlend(state));
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    return const_cast<DeviceDepthState*>(InternDepth(state));
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    return const_cast<DeviceStencilState*>(InternStencil(state));
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    return const_cast<DeviceRasterState*>(InternRaster(state));
}

const DeviceBlendState* GfxDeviceGLES::BlendWithWriteMask(const DeviceBlendState* state, int32_t writeMask)
{
    // Null means the blend state in force, which must already be set by then. The helpers for
    // depth and stencil below follow the same rule.
    const DeviceBlendState* base = state != nullptr ? state : m_State.blend;
    if (base->source.renderTargetWriteMask == writeMask)
        return base;
    // Records are shared, so the change is made to a copy of the description and interned. Turning
    // mask 0xF into 0 adds a record the first time and finds that one again on later calls.
    GfxBlendState description = base->source;
    description.renderTargetWriteMask = writeMask;
    return InternBlend(description);
}

const DeviceDepthState* GfxDeviceGLES::DepthWithWrite(const DeviceDepthState* state, bool write)
{
    const DeviceDepthState* base = state != nullptr ? state : m_State.depth;
    // Compared as a truth value, so any non-zero depthWrite counts as writing and needs no new
    // record.
    if ((base->source.depthWrite != 0) == write)
        return base;
    GfxDepthState description = base->source;
    description.depthWrite = write ? 1 : 0;
    return InternDepth(description);
}

const DeviceStencilState* GfxDeviceGLES::StencilWithWriteMask(const DeviceStencilState* state, uint8_t writeMask)
{
    const DeviceStencilState* base = state != nullptr ? state : m_State.stencil;
    if (base->source.writeMask == writeMask)
        return base;
    GfxStencilState description = base->source;
    description.writeMask = writeMask;
    return InternStencil(description);
}

bool GfxDeviceGLES::IsActiveColorPlaceholder() const
{
    // Looks at the pending setup, so a target that has been requested but perhaps not yet bound
    // already counts. Only the first color attachment decides.
    const RenderTargetSetupGLES& active = m_Contexts->GetCurrentFramebuffer().GetPendingSetup();
    return active.colorCount > 0 && IsPlaceholderSurface(active.color[0]);
}

bool GfxDeviceGLES::IsActiveDepthPlaceholder() const
{
    const RenderTargetSetupGLES& active = m_Contexts->GetCurrentFramebuffer().GetPendingSetup();
    return active.depth != nullptr && IsPlaceholderSurface(active.depth);
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state)
{
    if (state == nullptr)
        return;
    // A placeholder color target keeps the requested blending but loses all color writes. On a
    // real target, states that write no color collapse into one shared record, so switching among
    // them costs no GL calls.
    if (IsActiveColorPlaceholder())
        state = BlendWithWriteMask(state, 0);
    else if (state->source.renderTargetWriteMask == 0)
        state = m_State.noColorWriteBlend;
    ApplyBlend(state);
}

void GfxDeviceGLES::ApplyBlend(const DeviceBlendState* state)
{
    // The previous record is read without a null check, so a blend state must be in place before
    // the first call. ApplyDepth relies on the same for depth.
    const DeviceBlendState* previous = m_State.blend;
    if (state == previous)
        return;
    m_State.blend = state;
    GLEntryPoints& gl = m_Layer.gl;

    const int32_t mask = state->source.renderTargetWriteMask;
    if (mask != previous->source.renderTargetWriteMask)
        gl.glColorMask(MaskBit(mask, 3), MaskBit(mask, 2), MaskBit(mask, 1), MaskBit(mask, 0));

    // While blending is off, factors and equations are recorded but not sent. The previous record
    // then says nothing about what GL holds, so switching blending on sends both even if they look
    // unchanged.
    const bool wasBlending = !previous->IsBlendingOff();
    if (!state->IsBlendingOff())
    {
        const bool factorsDiffer = state->glSourceFactor != previous->glSourceFactor ||
                                   state->glDestinationFactor != previous->glDestinationFactor ||
                                   state->glSourceAlphaFactor != previous->glSourceAlphaFactor ||
                                   state->glDestinationAlphaFactor != previous->glDestinationAlphaFactor;
        if (!wasBlending)
            m_Layer.Enable(kGLCapBlend);
        if (!wasBlending || factorsDiffer)
            gl.glBlendFuncSeparate(state->glSourceFactor, state->glDestinationFactor, state->glSourceAlphaFactor,
                                   state->glDestinationAlphaFactor);
        const bool equationsDiffer =
            state->glColorEquation != previous->glColorEquation || state->glAlphaEquation != previous->glAlphaEquation;
        if (!wasBlending || equationsDiffer)
        {
            const GraphicsCapabilities& caps = GetGraphicsCaps();
            // Logical operations have no GL equation and never reach GL.
            const bool translatable = state->glColorEquation != static_cast<uint16_t>(kGLNoValue) &&
                                      state->glAlphaEquation != static_cast<uint16_t>(kGLNoValue);
            // Advanced equations cover color and alpha together and are accepted only by
            // glBlendEquation, not by the separate form.
            if ((state->flags & DeviceBlendState::kAdvanced) != 0)
            {
                if (caps.hasAdvancedBlend)
                    gl.glBlendEquation(state->glColorEquation);
            }
            else if (((state->flags & DeviceBlendState::kMinMax) == 0 || caps.hasBlendMinMax) && translatable)
                gl.glBlendEquationSeparate(state->glColorEquation, state->glAlphaEquation);
        }
    }
    else if (wasBlending)
        m_Layer.Disable(kGLCapBlend);

    // Issued on each change of record, without comparing it to the previous one.
    if (state->source.alphaToMask != 0)
        m_Layer.Enable(kGLCapSampleAlphaToCoverage);
    else
        m_Layer.Disable(kGLCapSampleAlphaToCoverage);
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == nullptr)
        return;
    // With a placeholder depth surface the requested state is replaced as a whole by the default
    // one, not just its write flag.
    if (IsActiveDepthPlaceholder())
        state = m_State.defaultDepth;
    ApplyDepth(state);
}

void GfxDeviceGLES::ApplyDepth(const DeviceDepthState* state)
{
    const DeviceDepthState* previous = m_State.depth;
    if (state == previous)
        return;
    m_State.depth = state;
    if (state->source.depthFunction != previous->source.depthFunction)
    {
        // Disabling the test leaves GL's depth function as it was. That does no harm, because
        // leaving the disabled state always counts as a change of function and sends glDepthFunc
        // again.
        if (state->source.depthFunction == kCompareDisabled)
            m_Layer.Disable(kGLCapDepthTest);
        else
        {
            if (previous->source.depthFunction == kCompareDisabled)
                m_Layer.Enable(kGLCapDepthTest);
            m_Layer.gl.glDepthFunc(state->glFunction);
        }
    }
    if (state->source.depthWrite != previous->source.depthWrite)
        m_Layer.gl.glDepthMask(state->source.depthWrite != 0 ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int32_t stencilReference)
{
    if (state == nullptr)
        return;
    // The reference value is not part of the interned record, so it is compared separately: the
    // same state with reference 2 instead of 1 must still reach the layer.
    if (state == m_State.stencil && stencilReference == m_State.stencilReference)
        return;
    m_State.stencil = state;
    m_State.stencilReference = stencilReference;
    m_Layer.SetStencilState(&state->layerRecord, static_cast<uint32_t>(stencilReference));
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    const DeviceRasterState* requested = state != nullptr ? state : m_State.raster;
    if (requested == nullptr)
        return;
    const float globalBias = GetGlobalDepthBias();
    const float globalSlope = GetGlobalSlopeDepthBias();
    if (globalBias != 0.0f || globalSlope != 0.0f)
    {
        GfxRasterState biased = requested->source;
        // The sum is cut toward zero to fit the integer field: a bias of 2 plus 0.75 gives 2, and
        // -2 plus 0.5 gives -1. The slope stays a float and keeps its fraction.
        biased.depthBias = static_cast<int32_t>(std::trunc(static_cast<float>(biased.depthBias) + globalBias));
        biased.slopeScaledDepthBias += globalSlope;
        requested = InternRaster(biased);
    }
    // -1 means that no cull mode is forced. This step works on the already biased record, so both
    // overrides can apply together.
    if (GetForcedCullMode() != -1)
    {
        GfxRasterState forced = requested->source;
        forced.cullMode = GetForcedCullMode();
        requested = InternRaster(forced);
    }

    const DeviceRasterState* previous = m_State.raster;
    if (requested == previous)
        return;
    m_State.raster = requested;
    const GfxRasterState& next = requested->source;
    // Unlike blend and depth, raster may start without a previous record; cull mode and polygon
    // offset are then both sent.
    if (previous == nullptr || next.cullMode != previous->source.cullMode)
        m_Layer.SetCullMode(next.cullMode);
    // Biases are compared as floats because that is how GL receives them; two large integers that
    // round to the same float need no new call.
    if (previous == nullptr || next.slopeScaledDepthBias != previous->source.slopeScaledDepthBias ||
        static_cast<float>(next.depthBias) != static_cast<float>(previous->source.depthBias))
    {
        m_Layer.gl.glPolygonOffset(next.slopeScaledDepthBias, static_cast<float>(next.depthBias));
        // The offset capability is on only while at least one of the two terms is non-zero.
        if (next.depthBias == 0 && next.slopeScaledDepthBias == 0.0f)
            m_Layer.Disable(kGLCapPolygonOffsetFill);
        else
            m_Layer.Enable(kGLCapPolygonOffsetFill);
    }
}

void GfxDeviceGLES::BlendBarrier()
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // Coherent advanced blending orders overlapping draws by itself, so the barrier is issued only
    // for the non-coherent kind, and only if the entry point was loaded.
    if (caps.hasAdvancedBlend && !caps.hasAdvancedBlendCoherent && m_Layer.gl.glBlendBarrier != nullptr)
        m_Layer.gl.glBlendBarrier();
}

void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil)
{
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    GetCurrentFramebuffer().Clear(clearFlags, rgba, depth, static_cast<int32_t>(stencil));
}

void GfxDeviceGLES::ClearTarget(uint32_t which, const float color[4], float depth, int32_t stencil)
{
    uint32_t mask = 0;
    if ((which & kGfxClearColor) != 0)
    {
        // GL clears obey the write masks, so each requested buffer first gets a state with full
        // writes. ApplyBlend is called directly because SetBlendState would force the mask back to
        // 0 on a placeholder target; ApplyDepth is used for the same reason. These states stay in
        // force after the clear, and m_State records them.
        ApplyBlend(BlendWithWriteMask(nullptr, kWriteMaskAll));
        mask |= GL_COLOR_BUFFER_BIT;
        if (GetGraphicsCaps().gles.hasCoverageSample)
            mask |= kCoverageBufferBit;
    }
    if ((which & kGfxClearDepth) != 0)
    {
        ApplyDepth(DepthWithWrite(nullptr, true));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((which & kGfxClearStencil) != 0)
    {
        // Opens all eight stencil bits and passes the current reference along, so only the write
        // mask changes.
        SetStencilState(StencilWithWriteMask(nullptr, 255), m_State.stencilReference);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // With no known flag set, nothing is cleared and no state has been changed.
    if (mask != 0)
        m_Layer.Clear(mask, color, depth, stencil);
}
