/*
 * Turns the engine's render-state descriptions into records that carry their GL form, and orders
 * such records. Each Translate function copies the description into source and derives the GL
 * values from it alone. The comparisons therefore read only source: equal descriptions give equal
 * records.
 */
#include "Runtime/GraphicsDevice/GLES/RenderStatesGLES.h"

#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"

#include <tuple>

namespace
{
constexpr uint8_t kBlendFactorZero = 0;
constexpr uint8_t kBlendFactorOne = 1;
constexpr uint8_t kBlendOpMin = 3;
constexpr uint8_t kBlendOpMax = 4;
// Both ends of the range are included: 21 and 35 are advanced operations, 20 and 36 are not.
constexpr uint8_t kFirstAdvancedBlendOp = 21;
constexpr uint8_t kLastAdvancedBlendOp = 35;

bool IsMinMaxOperation(uint8_t operation)
{
    return operation == kBlendOpMin || operation == kBlendOpMax;
}

bool IsAdvancedOperation(uint8_t operation)
{
    return operation >= kFirstAdvancedBlendOp && operation <= kLastAdvancedBlendOp;
}

// Narrows a table value to the 16-bit fields of the records; GL's blend and compare enums fit, for
// example GL_FUNC_ADD, 0x8006.
uint16_t GLValue(uint32_t value)
{
    return static_cast<uint16_t>(value);
}
}

// Tests the engine's factor codes, not the GL ones, and all four must match: 1, 0, 1, 0 gives
// true, while 1, 0, 1, 1 gives false because the alpha destination still contributes.
bool DeviceBlendState::IsBlendingOff() const
{
    return source.sourceBlend == kBlendFactorOne && source.destinationBlend == kBlendFactorZero &&
           source.sourceBlendAlpha == kBlendFactorOne && source.destinationBlendAlpha == kBlendFactorZero;
}

DeviceBlendState TranslateBlendState(const GfxBlendState& state)
{
    // The record's members have no default values, so this zeroing is what lets the flags below be
    // built up with |=.
    DeviceBlendState record = {};
    record.source = state;
    record.glSourceFactor = GLValue(GLESConstantTables::BlendFactor(state.sourceBlend));
    record.glDestinationFactor = GLValue(GLESConstantTables::BlendFactor(state.destinationBlend));
    record.glSourceAlphaFactor = GLValue(GLESConstantTables::BlendFactor(state.sourceBlendAlpha));
    record.glDestinationAlphaFactor = GLValue(GLESConstantTables::BlendFactor(state.destinationBlendAlpha));
    record.glColorEquation = GLValue(GLESConstantTables::BlendOperation(state.blendOperation));
    record.glAlphaEquation = GLValue(GLESConstantTables::BlendOperation(state.blendOperationAlpha));
    // One channel is enough to set a flag: an alpha operation of 4 sets kMinMax whatever the
    // colour operation is. A colour operation of 3 with an alpha operation of 21 sets both flags,
    // giving 3.
    if (IsMinMaxOperation(state.blendOperation) || IsMinMaxOperation(state.blendOperationAlpha))
        record.flags |= DeviceBlendState::kMinMax;
    if (IsAdvancedOperation(state.blendOperation) || IsAdvancedOperation(state.blendOperationAlpha))
        record.flags |= DeviceBlendState::kAdvanced;
    return record;
}

DeviceDepthState TranslateDepthState(const GfxDepthState& state)
{
    return DeviceDepthState{state, GLValue(GLESConstantTables::CompareFunction(state.depthFunction))};
}

DeviceStencilState TranslateStencilState(const GfxStencilState& state)
{
    DeviceStencilState record = {};
    record.source = state;
    // The values are matched to members by position, so their order must follow GLStencilRecord's
    // declaration. They stay engine codes here, unlike the blend and depth values.
    record.layerRecord = GLStencilRecord{state.enabled,
                                         state.readMask,
                                         state.writeMask,
                                         state.front.compareFunction,
                                         state.front.passOperation,
                                         state.front.failOperation,
                                         state.front.depthFailOperation,
                                         state.back.compareFunction,
                                         state.back.passOperation,
                                         state.back.failOperation,
                                         state.back.depthFailOperation};
    return record;
}

namespace
{
auto StencilFaceKey(const GfxStencilFace& face)
{
    // std::tie holds references, so the face must outlive the key; the comparisons below use their
    // keys within one expression.
    return std::tie(face.compareFunction, face.passOperation, face.failOperation, face.depthFailOperation);
}

// A field left out of this key would make descriptions that differ only there compare as equal,
// and an ordered container would merge them into one record.
auto BlendKey(const GfxBlendState& state)
{
    return std::tie(state.renderTargetWriteMask, state.sourceBlend, state.destinationBlend, state.sourceBlendAlpha,
                    state.destinationBlendAlpha, state.blendOperation, state.blendOperationAlpha, state.alphaToMask);
}
}

bool RenderStateLess::operator()(const DeviceBlendState& a, const DeviceBlendState& b) const
{
    return BlendKey(a.source) < BlendKey(b.source);
}

bool RenderStateLess::operator()(const DeviceDepthState& a, const DeviceDepthState& b) const
{
    return std::tie(a.source.depthWrite, a.source.depthFunction) <
           std::tie(b.source.depthWrite, b.source.depthFunction);
}

bool RenderStateLess::operator()(const DeviceStencilState& a, const DeviceStencilState& b) const
{
    const GfxStencilState& x = a.source;
    const GfxStencilState& y = b.source;
    // The enable flag and masks decide first, then the front face, then the back face; a later
    // field counts only when all earlier ones are equal.
    return std::tuple_cat(std::tie(x.enabled, x.readMask, x.writeMask), StencilFaceKey(x.front),
                          StencilFaceKey(x.back)) < std::tuple_cat(std::tie(y.enabled, y.readMask, y.writeMask),
                                                                   StencilFaceKey(y.front), StencilFaceKey(y.back));
}

bool RenderStateLess::operator()(const DeviceRasterState& a, const DeviceRasterState& b) const
{
    return std::tie(a.source.cullMode, a.source.depthBias, a.source.slopeScaledDepthBias) <
           std::tie(b.source.cullMode, b.source.depthBias, b.source.slopeScaledDepthBias);
}
