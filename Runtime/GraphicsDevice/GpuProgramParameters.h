#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>
#include <vector>

class GfxDevice;
class GpuPropertySource;

// Where a value written into a parameter stream came from, for callers that refresh values that
// did not come from the material: the source (-1 found nowhere), the name, the value's offset in
// the stream and, for textures, the parameter's index and sampler index.
struct GpuProgramValueSource
{
    int32_t sourceIndex;
    int32_t nameId;
    uint64_t streamOffset;
    int32_t textureIndex;
    int32_t samplerIndex;
};

struct GpuProgramValueSources
{
    dynamic_array<GpuProgramValueSource> scalars;
    dynamic_array<GpuProgramValueSource> vectors;
    dynamic_array<GpuProgramValueSource> matrices;
    dynamic_array<GpuProgramValueSource> textures;
    dynamic_array<GpuProgramValueSource> buffers;
};

// The values, textures and buffers one program variant reads, each by property name and back-end
// location, and the byte streams that carry their current values to the device. Stream layout
// (32-bit integers): for the values outside constant buffers, then for each constant buffer, the
// position of each parameter followed by its value (64 bytes for a matrix or an array, 16
// otherwise; one column as {x, 0, 0, 0}), then -1; the texture count and one 12-byte binding per
// texture; each buffer's position and value; a final -1.
class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int32_t nameId;
        int32_t index;
        int32_t arraySize;
        int32_t dataType;
        uint8_t rows;
        uint8_t columns;
        uint8_t isMatrix;
        uint8_t spare;
    };
    struct TextureParameter
    {
        int32_t nameId;
        int32_t index;
        int32_t samplerIndex;
        int32_t dimension;
    };
    struct BufferParameter
    {
        int32_t nameId;
        int32_t index;
        int32_t valueA;
        int32_t valueB;
    };
    typedef dynamic_array<ValueParameter> ValueParameterArray;
    struct ConstantBuffer
    {
        int32_t nameId;
        ValueParameterArray values;
        uint32_t size;
        int32_t bindIndex;
    };
    // A matrix the back end computes at each draw, where the program reads it.
    struct PerDrawMatrix
    {
        int32_t location;
        uint16_t rows;
        uint16_t columns;
        int32_t constantBufferKey;
    };
    enum State : int32_t
    {
        kChanged = 1,
        kReady = 2,
    };

    GpuProgramParameters();
    virtual ~GpuProgramParameters();
    GpuProgramParameters(const GpuProgramParameters&) = delete;
    GpuProgramParameters& operator=(const GpuProgramParameters&) = delete;

    // Each add names its property (registering the name) and, when a used-name set is given,
    // inserts an ordinary property's id there (sorted, once). A constant-buffer index of 0 or more
    // puts a value into that buffer.
    void AddVectorParam(int32_t index, int32_t dataType, int32_t columns, const char* name, int32_t constantBuffer,
                        dynamic_array<int32_t>* usedNames, int32_t arraySize = 1);
    // The per-draw matrices only fill their table entry.
    void AddMatrixParam(int32_t index, int32_t dataType, const char* name, int32_t rows, int32_t columns,
                        int32_t constantBuffer, dynamic_array<int32_t>* usedNames, int32_t arraySize = 1);
    void AddTextureParam(int32_t index, int32_t samplerIndex, const char* name, int32_t dimension,
                         dynamic_array<int32_t>* usedNames);
    // On an OpenGL ES device the list is indexed by the binding (gaps filled with -1).
    void AddBufferParam(int32_t index, const char* name, dynamic_array<int32_t>* usedNames, int32_t valueA,
                        int32_t valueB);
    void ClearConstantBuffers();
    // Returns the buffer's position in the list.
    int32_t AddConstantBuffer(const char* name, uint32_t size, int32_t bindIndex);

    // Sorts the value lists by name and builds the lookup keys, when something changed.
    void MakeReady();
    void MakeReadyIfChanged() { MakeReady(); }

    // Appends the stream of the current values as the source finds them. Sources of values not
    // from the material sheet go to sources (offsets plus baseOffset); a texture found nowhere sets
    // *usesFallbackTexture.
    void WriteValues(const GpuPropertySource& values, dynamic_array<uint8_t>& stream, GpuProgramValueSources* sources,
                     uint64_t baseOffset, bool* usesFallbackTexture);
    // Appends a stream of only the values and textures the source itself holds (no buffers).
    void WriteHeldValues(const GpuPropertySource& values, dynamic_array<uint8_t>& stream);

    // Reads the texture part of a stream at the position and binds the textures for the stage;
    // returns the position after it.
    static const uint8_t* ApplyTextureBindings(const uint8_t* position, GfxDevice& device, ShaderStage stage);

    const ValueParameterArray& GetValueParams() const { return m_ValueParams; }
    const dynamic_array<uint64_t>& GetLookupKeys() const { return m_LookupKeys; }
    const dynamic_array<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    size_t GetConstantBufferCount() const { return m_ConstantBuffers.size(); }
    const ConstantBuffer& GetConstantBuffer(size_t index) const { return m_ConstantBuffers[index]; }
    const PerDrawMatrix& GetPerDrawMatrix(int index) const { return m_PerDrawMatrices[index]; }
    State GetState() const { return m_State; }

private:
    ValueParameterArray& ValueArrayFor(int32_t constantBuffer);
    void NoteAdded(int32_t nameId, dynamic_array<int32_t>* usedNames);
    void WriteValueArray(const ValueParameterArray& parameters, const GpuPropertySource& values,
                         dynamic_array<uint8_t>& stream, GpuProgramValueSources* sources, uint64_t baseOffset) const;

    ValueParameterArray m_ValueParams;
    dynamic_array<uint64_t> m_LookupKeys;
    dynamic_array<TextureParameter> m_TextureParams;
    dynamic_array<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer, stl_allocator<ConstantBuffer, MemoryLabel::GfxDevice>> m_ConstantBuffers;
    PerDrawMatrix m_PerDrawMatrices[kPerDrawMatrixParamCount];
    State m_State;
};
