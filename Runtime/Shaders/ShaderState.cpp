/*
 * Turns the render state of a shader pass, where each setting is a constant or a reference to a
 * float property, into device state objects cached by key. CollectStateProperties gathers the
 * referenced names, ComputeStateKey hashes the values such a list has for a material,
 * EnsureStateObjects builds a record for a key not seen before, and FindStateRecord fetches it for
 * drawing. The key must come from the same sheets that are passed on to build the record. The
 * state also holds a counted reference to one program per stage; all stages have to be set before
 * RemoveBrokenVariants runs, since it applies the masks collected from them.
 */
#include "Runtime/Shaders/ShaderState.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>

namespace Vellumor
{
namespace
{
constexpr uint32_t kStateKeySeed = 0x9747B28C;
// This many floats take 1984 bytes of stack; a longer list of names moves to a temporary heap
// array.
constexpr size_t kStackStateValues = 496;
// Serves both as the initial content of the three blocks and as the test for an unset one, so a
// block given exactly these constants counts as unset.
constexpr StateValue kUnsetStencilBlock[4] = {{8.0f, -1}, {0.0f, -1}, {0.0f, -1}, {0.0f, -1}};
constexpr GfxStencilFace kDefaultStencilFace = {8, 0, 0, 0};

// Truncates before clamping: with a highest of 10, 12.7 gives 10, while -0.5 and NaN give 0.
int32_t ResolveClamped(const StateValue& value, const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                       int32_t highest)
{
    return std::clamp(ShaderState::TruncateValue(ShaderState::ResolveValue(value, material, global)), 0, highest);
}

// The limits passed in are at most 35, so the narrowing loses nothing.
uint8_t ResolveByte(const StateValue& value, const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                    int32_t highest)
{
    return static_cast<uint8_t>(ResolveClamped(value, material, global, highest));
}

// Keeps the order of first appearance, which matters because the state key hashes values in list
// order.
template<class T>
void AppendUnique(dynamic_array<T>& list, T value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}
}

// A property of -1 marks a constant. For a reference the stored number is ignored, which lets
// ComputeStateKey pass 0 with each name.
float ShaderState::ResolveValue(const StateValue& value, const ShaderPropertySheet* material,
                                const ShaderPropertySheet* global)
{
    if (value.property == -1)
        return value.value;
    PropertySource source = kPropertySourceNotFound;
    return ShaderPropertyLookup::FindFloat(material, global, FastPropertyName(value.property), &source);
}

// Property values come from materials and may hold anything, NaN and huge values included.
int32_t ShaderState::TruncateValue(float value)
{
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so these cases
    // are settled before the cast.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    // The limit is 2^31 because INT32_MAX has no exact float; the largest float below it is
    // 2147483520, which converts exactly.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

ShaderState::ShaderState()
    : m_StateRecords(MemoryLabel::Shader),
      m_RemovalMasks(MemoryLabel::Shader),
      m_StatePropertyNames(MemoryLabel::Shader)
{
    // Every setting starts as a constant, so a pass that sets nothing depends on no material.
    const StateValue zero = {0.0f, -1};
    std::fill(std::begin(blend), std::end(blend), zero);
    std::fill(std::begin(depth), std::end(depth), zero);
    std::fill(std::begin(raster), std::end(raster), zero);
    stencil[kStencilReadMask] = {255.0f, -1};
    stencil[kStencilWriteMask] = {255.0f, -1};
    for (int32_t block : {kStencilBothFaces, kStencilFront, kStencilBack})
        std::copy(std::begin(kUnsetStencilBlock), std::end(kUnsetStencilBlock), stencil + block);
    stencilReference = zero;
}

ShaderState::~ShaderState()
{
    // Gives back the reference that SetProgram took; stages without a program are null.
    for (Program* program : m_Programs)
    {
        if (program != nullptr)
            program->Release();
    }
}

void ShaderState::SetProgram(int32_t stage, Program* program)
{
    KS_ASSERT(stage >= 0 && stage < kShaderStageCount);
    if (program == nullptr)
        return;
    // One unusable program makes the whole state invalid, and the stage keeps the program it had.
    if (!program->IsUsable())
    {
        m_Invalid = true;
        return;
    }
    // The masks are gathered across stages and applied later, when the other stages are known.
    for (const ShaderKeywordMask& mask : program->GetBrokenMasks())
        m_RemovalMasks.push_back(mask);
    if (m_Programs[stage] != nullptr)
        m_Programs[stage]->Release();
    m_Programs[stage] = program;
    program->AddRef();
    program->UpdateShadowFlag();
}

// Applies the masks of every stage to every program, so a variant broken in one stage also
// disappears from the others.
void ShaderState::RemoveBrokenVariants()
{
    if (m_RemovalMasks.empty())
        return;
    for (Program* program : m_Programs)
    {
        if (program == nullptr)
            continue;
        program->RemoveSubPrograms(m_RemovalMasks);
        // The removal itself can leave a program with nothing usable.
        if (!program->IsUsable())
            m_Invalid = true;
    }
}

GfxBlendState ShaderState::MakeBlendDescription(const ShaderPropertySheet* material,
                                                const ShaderPropertySheet* global) const
{
    GfxBlendState description;
    // Out-of-range values are clamped and not wrapped: 16 gives 15, not 0.
    description.renderTargetWriteMask = ResolveClamped(blend[kColorMask], material, global, 15);
    description.sourceBlend = ResolveByte(blend[kSourceBlend], material, global, 10);
    description.destinationBlend = ResolveByte(blend[kDestinationBlend], material, global, 10);
    description.sourceBlendAlpha = ResolveByte(blend[kSourceBlendAlpha], material, global, 10);
    description.destinationBlendAlpha = ResolveByte(blend[kDestinationBlendAlpha], material, global, 10);
    // 35 is the top of the highest operation range that IsBlendSupported tests.
    description.blendOperation = ResolveByte(blend[kBlendOperation], material, global, 35);
    description.blendOperationAlpha = ResolveByte(blend[kBlendOperationAlpha], material, global, 35);
    // Tested without truncation, so 0.5 switches it on although it would truncate to 0.
    description.alphaToMask = ResolveValue(blend[kAlphaToMask], material, global) != 0.0f ? 1 : 0;
    return description;
}

GfxDepthState ShaderState::MakeDepthDescription(const ShaderPropertySheet* material,
                                                const ShaderPropertySheet* global) const
{
    GfxDepthState description;
    description.depthWrite = ResolveValue(depth[kDepthWrite], material, global) != 0.0f ? 1 : 0;
    description.depthFunction = ResolveByte(depth[kDepthFunction], material, global, 8);
    return description;
}

GfxRasterState ShaderState::MakeRasterDescription(const ShaderPropertySheet* material,
                                                  const ShaderPropertySheet* global) const
{
    GfxRasterState description;
    description.cullMode = ResolveClamped(raster[kCullMode], material, global, 2);
    // The units lose their fraction, so -1.5 becomes -1, while the slope factor below stays a
    // float. Neither is clamped.
    description.depthBias = TruncateValue(ResolveValue(raster[kOffsetUnits], material, global));
    description.slopeScaledDepthBias = ResolveValue(raster[kOffsetFactor], material, global);
    return description;
}

// A reference to a property counts as set whatever its value, so the answer needs no sheets and is
// the same for every material.
bool ShaderState::IsStencilBlockUnset(int32_t first) const
{
    for (int32_t i = 0; i < 4; ++i)
    {
        const StateValue& value = stencil[first + i];
        if (value.property != -1 || value.value != kUnsetStencilBlock[i].value)
            return false;
    }
    return true;
}

GfxStencilState ShaderState::MakeStencilDescription(const ShaderPropertySheet* material,
                                                    const ShaderPropertySheet* global, int32_t cullMode) const
{
    GfxStencilState description;
    // Only a block that is set turns this on; changing the masks alone does not.
    description.enabled = 0;
    // The masks keep the low byte of whatever they hold.
    description.readMask =
        static_cast<uint8_t>(TruncateValue(ResolveValue(stencil[kStencilReadMask], material, global)));
    // Here 256 becomes 0 and -1 becomes 255, where a clamp would give 255 and 0.
    description.writeMask =
        static_cast<uint8_t>(TruncateValue(ResolveValue(stencil[kStencilWriteMask], material, global)));

    // A both-faces block serves the faces the cull mode does not single out.
    int32_t frontBlock = kStencilFront;
    int32_t backBlock = kStencilBack;
    if (!IsStencilBlockUnset(kStencilBothFaces))
    {
        // With cull mode 0 both faces take the shared block; with 1 the front keeps its own block,
        // and with 2 the back does. An own block that is not chosen has no effect.
        frontBlock = cullMode == 1 ? kStencilFront : kStencilBothFaces;
        backBlock = cullMode == 2 ? kStencilBack : kStencilBothFaces;
    }
    const auto makeFace = [&](int32_t block, GfxStencilFace& face) {
        face = kDefaultStencilFace;
        // The face keeps the defaults and the enabled flag is left alone, so one set block enables
        // stencil for both faces while the other runs on defaults.
        if (IsStencilBlockUnset(block))
            return;
        face.compareFunction = ResolveByte(stencil[block + kStencilCompare], material, global, 8);
        face.passOperation = ResolveByte(stencil[block + kStencilPass], material, global, 7);
        face.failOperation = ResolveByte(stencil[block + kStencilFail], material, global, 7);
        face.depthFailOperation = ResolveByte(stencil[block + kStencilDepthFail], material, global, 7);
        description.enabled = 1;
    };
    makeFace(frontBlock, description.front);
    makeFace(backBlock, description.back);
    return description;
}

void ShaderState::EnsureStateObjects(uint32_t key, const ShaderPropertySheet* material,
                                     const ShaderPropertySheet* global)
{
    // Records are only added by the thread that renders.
    KS_ASSERT(CurrentThreadIsMainThread());
    for (const StateRecord& record : m_StateRecords)
    {
        // A known key ends the call without looking at the sheets.
        if (record.key == key)
            return;
    }
    // Zeroed first, so without a device the record still goes in with empty state objects and a
    // usable blend description.
    StateRecord record = {};
    record.key = key;
    record.blendDescription = MakeBlendDescription(material, global);
    const GfxDepthState depthDescription = MakeDepthDescription(material, global);
    const GfxRasterState rasterDescription = MakeRasterDescription(material, global);
    // Needs the resolved cull mode, so the raster description has to be made first.
    const GfxStencilState stencilDescription = MakeStencilDescription(material, global, rasterDescription.cullMode);
    if (GfxDevice* device = GetGfxDevice())
    {
        record.blend = device->CreateBlendState(record.blendDescription);
        record.depth = device->CreateDepthState(depthDescription);
        record.raster = device->CreateRasterState(rasterDescription);
        record.stencil = device->CreateStencilState(stencilDescription);
    }
    // Adding may move the array, so a pointer from FindStateRecord should not be kept across this
    // call.
    m_StateRecords.push_back(record);
}

const StateRecord* ShaderState::FindStateRecord(uint32_t key) const
{
    for (const StateRecord& record : m_StateRecords)
    {
        if (record.key == key)
            return &record;
    }
    // An unknown key falls back to the first record, whose key then differs from the one asked
    // for. Null comes back only while there are no records.
    return m_StateRecords.empty() ? nullptr : &m_StateRecords[0];
}

// Hashes the resolved values alone, in list order and without the names, so keys compare only
// between calls using the same list. A pass without referenced properties has the key 0 for every
// material.
uint32_t ShaderState::ComputeStateKey(const dynamic_array<int32_t>& names, const ShaderPropertySheet* material,
                                      const ShaderPropertySheet* global)
{
    if (names.empty())
        return 0;
    // The values of a usual pass fit on the stack.
    float stackValues[kStackStateValues];
    dynamic_array<float> heapValues(MemoryLabel::TempAlloc);
    float* values = stackValues;
    if (names.size() > kStackStateValues)
    {
        // May stay uninitialized because the loop below writes every element before the hash reads
        // it.
        heapValues.resize_uninitialized(names.size());
        values = heapValues.data();
    }
    for (size_t i = 0; i < names.size(); ++i)
        values[i] = ResolveValue(StateValue{0.0f, names[i]}, material, global);
    return ComputeMurmurHash2A(values, names.size() * sizeof(float), kStateKeySeed);
}

void ShaderState::NoteStateProperty(const StateValue& value, const ShaderPropertySheet* shaderDefaults)
{
    // Only names of the registry count; built-in values are not material state.
    if (value.property < 0 || static_cast<uint32_t>(value.property) > FastPropertyName::kPositionMask)
        return;
    // One property used by several settings is listed once and adds one value to the key.
    AppendUnique(m_StatePropertyNames, value.property);
    // A single name that the defaults do not hold as a float is enough to set the flag, and
    // without a defaults sheet every accepted name does.
    if (shaderDefaults == nullptr || shaderDefaults->FindFloatOffset(FastPropertyName(value.property)) < 0)
        m_PerDrawKey = true;
}

// Rebuilds this state's own list and flag from scratch but only appends to shaderWide, so a caller
// can merge several states into it. The visiting order fixes the order of the names. The stencil
// reference is not visited, as no state description reads it.
void ShaderState::CollectStateProperties(const ShaderPropertySheet* shaderDefaults, dynamic_array<int32_t>& shaderWide)
{
    m_StatePropertyNames.clear();
    m_PerDrawKey = false;
    for (int32_t index : {kSourceBlend, kDestinationBlend, kSourceBlendAlpha, kDestinationBlendAlpha, kColorMask,
                          kAlphaToMask, kBlendOperation, kBlendOperationAlpha})
        NoteStateProperty(blend[index], shaderDefaults);
    for (const StateValue& value : depth)
        NoteStateProperty(value, shaderDefaults);
    for (const StateValue& value : raster)
        NoteStateProperty(value, shaderDefaults);
    for (const StateValue& value : stencil)
        NoteStateProperty(value, shaderDefaults);
    for (int32_t name : m_StatePropertyNames)
        AppendUnique(shaderWide, name);
}

bool ShaderState::UsesShadowKeywords() const
{
    for (const Program* program : m_Programs)
    {
        if (program != nullptr && program->UsesShadowKeywords())
            return true;
    }
    return false;
}

bool ShaderState::IsBlendSupported() const
{
    if (m_Invalid)
        return false;
    // Before the first record exists the settings are resolved without sheets; afterwards the
    // first record speaks for the state, whatever materials later records belong to.
    const GfxBlendState description =
        m_StateRecords.empty() ? MakeBlendDescription(nullptr, nullptr) : m_StateRecords[0].blendDescription;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const int32_t s = description.sourceBlend;
    const int32_t d = description.destinationBlend;
    const int32_t o = description.blendOperation;
    const int32_t oa = description.blendOperationAlpha;
    const auto inRange = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };

    // Source colour on the source side (3, 6) or destination colour on the destination side (2, 4).
    if ((s == 3 || s == 6 || d == 2 || d == 4) && !caps.hasSelfColorBlendFactors)
        return false;
    // Without separate alpha blending the alpha factors and operation must repeat the colour ones.
    if (!caps.hasSeparateAlphaBlend &&
        (description.sourceBlendAlpha != s || description.destinationBlendAlpha != d || oa != o))
        return false;
    if ((inRange(o, 1, 2) || inRange(oa, 1, 2)) && !caps.hasExtendedBlendOps)
        return false;
    if ((inRange(o, 3, 4) || inRange(oa, 3, 4)) && !caps.hasBlendMinMax)
        return false;
    if (inRange(o, 5, 20) && !caps.hasLogicBlendOps)
        return false;
    // Operations from 21 up apply to colour and alpha together: 21 with an alpha operation of 0 is
    // refused even where the capability is present.
    if (inRange(o, 21, 35) && (!caps.hasAdvancedBlend || oa != o))
        return false;
    // Covers the reverse case, such as colour operation 0 with alpha operation 21. When the two
    // are equal, the test above has already checked the capability.
    if (inRange(oa, 21, 35) && oa != o)
        return false;
    return true;
}
}
