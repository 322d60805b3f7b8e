#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GfxRenderStates.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>

class DeviceBlendState;
class DeviceDepthState;
class DeviceRasterState;
class DeviceStencilState;
class ShaderPropertySheet;

namespace Vellumor
{
class Program;

// A render-state value of a pass: a constant, or (property index other than -1) the current float
// value of a material or global property.
struct StateValue
{
    float value;
    int32_t property;
};

// The device state objects made for one combination of the values' properties.
struct StateRecord
{
    uint32_t key;
    DeviceBlendState* blend;
    DeviceDepthState* depth;
    DeviceRasterState* raster;
    DeviceStencilState* stencil;
    // What the blend object was made from: the device's blend abilities are judged on it.
    GfxBlendState blendDescription;
};

// The fixed render state of a pass (blend, depth, raster and stencil values), the device state
// objects made from it per state key, and the pass's stage programs.
class ShaderState
{
public:
    enum BlendValue
    {
        kSourceBlend,
        kDestinationBlend,
        kSourceBlendAlpha,
        kDestinationBlendAlpha,
        kBlendOperation,
        kBlendOperationAlpha,
        kColorMask,
        kAlphaToMask,
        kBlendValueCount,
    };
    enum DepthValue
    {
        kDepthWrite,
        kDepthFunction,
        kDepthValueCount,
    };
    enum RasterValue
    {
        kCullMode,
        kOffsetUnits,
        kOffsetFactor,
        kRasterValueCount,
    };
    // Read mask, write mask, then the both-faces, front and back blocks.
    enum StencilValue
    {
        kStencilReadMask,
        kStencilWriteMask,
        kStencilBothFaces,
        kStencilFront = kStencilBothFaces + 4,
        kStencilBack = kStencilFront + 4,
        kStencilValueCount = kStencilBack + 4,
    };
    // Within a stencil block (added to the block's first index).
    static constexpr int32_t kStencilCompare = 0;
    static constexpr int32_t kStencilPass = 1;
    static constexpr int32_t kStencilFail = 2;
    static constexpr int32_t kStencilDepthFail = 3;

    ShaderState();
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Installs the program for the stage (one reference added). A program without usable variants
    // is refused and makes the state invalid.
    void SetProgram(int32_t stage, Program* program);
    // Removes the variants of the removal masks from every stage.
    void RemoveBrokenVariants();
    // Makes sure a record of device state objects exists for the key.
    void EnsureStateObjects(uint32_t key, const ShaderPropertySheet* material, const ShaderPropertySheet* global);
    // The record of the key, or the first record when the key has none (null without records).
    const StateRecord* FindStateRecord(uint32_t key) const;
    // Notes the registered properties the values read, into this state and the shader-wide list.
    void CollectStateProperties(const ShaderPropertySheet* shaderDefaults, dynamic_array<int32_t>& shaderWide);
    bool UsesShadowKeywords() const;
    // Whether the device can blend as the first record asks.
    bool IsBlendSupported() const;

    // 0 for no names, else a hash of the names' current float values.
    static uint32_t ComputeStateKey(const dynamic_array<int32_t>& names, const ShaderPropertySheet* material,
                                    const ShaderPropertySheet* global);

    // The value's constant, or its property's current float value.
    static float ResolveValue(const StateValue& value, const ShaderPropertySheet* material,
                              const ShaderPropertySheet* global);
    // Toward zero, saturating at the int32 range; NaN gives 0.
    static int32_t TruncateValue(float value);

    Program* GetProgram(int32_t stage) const { return m_Programs[stage]; }
    bool IsInvalid() const { return m_Invalid; }
    bool HasPerDrawKey() const { return m_PerDrawKey; }
    const dynamic_array<int32_t>& GetStatePropertyNames() const { return m_StatePropertyNames; }
    const dynamic_array<StateRecord>& GetStateRecords() const { return m_StateRecords; }
    dynamic_array<ShaderKeywordMask>& GetRemovalMasks() { return m_RemovalMasks; }

    StateValue blend[kBlendValueCount];
    StateValue depth[kDepthValueCount];
    StateValue raster[kRasterValueCount];
    StateValue stencil[kStencilValueCount];
    StateValue stencilReference;
    int32_t lightMode = 0;
    int32_t gpuProgramID = -1;

    GfxBlendState MakeBlendDescription(const ShaderPropertySheet* material, const ShaderPropertySheet* global) const;
    GfxDepthState MakeDepthDescription(const ShaderPropertySheet* material, const ShaderPropertySheet* global) const;
    GfxRasterState MakeRasterDescription(const ShaderPropertySheet* material, const ShaderPropertySheet* global) const;
    GfxStencilState MakeStencilDescription(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                                           int32_t cullMode) const;

private:
    bool IsStencilBlockUnset(int32_t first) const;
    void NoteStateProperty(const StateValue& value, const ShaderPropertySheet* shaderDefaults);

    dynamic_array<StateRecord> m_StateRecords;
    Program* m_Programs[kShaderStageCount] = {};
    dynamic_array<ShaderKeywordMask> m_RemovalMasks;
    bool m_Invalid = false;
    dynamic_array<int32_t> m_StatePropertyNames;
    bool m_PerDrawKey = false;
};
}
