/*
 * Collects the values, textures and buffers a program reads and turns their current contents into
 * byte streams for a device. Adding a parameter registers its name, stores a record and marks the
 * object changed. Both writers start with MakeReady, which sorts the value lists, so the positions
 * in a stream refer to the sorted lists. WriteValues puts out the whole set and can note where
 * values came from, while WriteHeldValues puts out only what the source itself holds, in the same
 * layout. A constant buffer has to be added before the values that go into it.
 * ApplyTextureBindings reads the texture part back.
 */
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuPropertySource.h"

#include <algorithm>
#include <cstring>

namespace
{
// Stands in the buffer field of a lookup key (bits 32 to 47) for values that lie in no constant
// buffer.
constexpr uint64_t kOutsideBuffersKey = 0xFFFF;
// The same 5 that FindTexture takes for "any"; WriteHeldValues tests dimensions itself, because
// FindHeld is not given one.
constexpr int32_t kAnyDimension = 5;
// Buffer bindings index the buffer list on OpenGL ES; a binding comes from the driver or from
// compiled program data, so one beyond any real device's range is refused instead of sizing the list.
constexpr int32_t kMaxBufferBinding = 0xFFFF;

// The old size is read before growing, since it is where the new bytes go. The data must not lie
// inside the stream, because growing may move its storage.
void AppendBytes(dynamic_array<uint8_t>& stream, const void* data, size_t size)
{
    const size_t at = stream.size();
    stream.resize_uninitialized(at + size);
    memcpy(stream.data() + at, data, size);
}

void AppendInt(dynamic_array<uint8_t>& stream, int32_t value)
{
    AppendBytes(stream, &value, sizeof(value));
}

// An uninitialised id counts as ordinary whatever its bits; any other id does only when it has no
// kind bit set. NoteAdded uses this to keep built-in names out of the used-name sets.
bool IsOrdinaryName(int32_t nameId)
{
    return nameId == FastPropertyName::kNotInitialized ||
           (static_cast<uint32_t>(nameId) & FastPropertyName::kKindMask) == 0;
}

// With no device yet the answer is false, so AddBufferParam then appends instead of indexing by
// binding.
bool IsOpenGLESDevice()
{
    const GfxDevice* device = GetGfxDevice();
    const int32_t renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNone;
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
           renderer == kGfxRendererOpenGLESHigh;
}

// The record for a value found elsewhere than in the material: its source (-1 found nowhere).
bool SourceRecord(PropertySource source, int32_t nameId, uint64_t offset, GpuProgramValueSource& record)
{
    const uint32_t kind = static_cast<uint32_t>(source >> 32);
    // The record is left unwritten here, so callers may use it only when the result is true.
    if (kind == kPropertySourceMaterialSheet)
        return false;
    // A no-name or default source is still recorded, with index -1. For example, a global-sheet
    // source with 48 in its low half gives index 48.
    const bool found = kind == kPropertySourceGlobalSheet || kind == kPropertySourceBuiltin;
    record = GpuProgramValueSource{found ? static_cast<int32_t>(source & 0xFFFFFFFFu) : -1, nameId, offset, 0, 0};
    return true;
}

// The 16 or 64 bytes of a value parameter, from wherever the lookup found it.
void FetchValue(const GpuProgramParameters::ValueParameter& parameter, const GpuPropertySource& values, float* value,
                PropertySource* source)
{
    // The caller passes 16 zeroed floats: a scalar fills only the first, and the zeros behind it
    // go into the stream as padding. The matrix and vector pointers are copied from unchecked, so
    // the source has to return its default when it finds nothing.
    const FastPropertyName name(parameter.nameId);
    if (parameter.isMatrix != 0)
    {
        const Matrix4x4f* matrix = values.FindMatrix(name, source);
        memcpy(value, matrix->m_Data, 64);
    }
    else if (parameter.columns == 1 && parameter.arraySize <= 1)
        value[0] = values.FindFloat(name, source);
    else
    {
        const Vector4f* vector = values.FindVector(name, source);
        memcpy(value, vector, 16);
    }
}

// Never more than the 16 floats the writers set aside. It must agree with what a reader of the
// stream skips for the same parameter.
size_t ValueBytes(const GpuProgramParameters::ValueParameter& parameter)
{
    return parameter.isMatrix != 0 || parameter.arraySize > 1 ? 64 : 16;
}

// Has to choose as FetchValue does, or WriteHeldValues would test for one kind and fetch another.
// A one-column parameter with an array size of 3 is a vector here, not a float.
GpuPropertySource::Kind KindOf(const GpuProgramParameters::ValueParameter& parameter)
{
    if (parameter.isMatrix != 0)
        return GpuPropertySource::kMatrixKind;
    return parameter.columns == 1 && parameter.arraySize <= 1 ? GpuPropertySource::kFloatKind
                                                              : GpuPropertySource::kVectorKind;
}

dynamic_array<GpuProgramValueSource>* SourceArrayOf(const GpuProgramParameters::ValueParameter& parameter,
                                                    GpuProgramValueSources& sources)
{
    if (parameter.isMatrix != 0)
        return &sources.matrices;
    return KindOf(parameter) == GpuPropertySource::kFloatKind ? &sources.scalars : &sources.vectors;
}

void SortByName(GpuProgramParameters::ValueParameterArray& values)
{
    std::sort(values.begin(), values.end(),
              [](const GpuProgramParameters::ValueParameter& a, const GpuProgramParameters::ValueParameter& b) {
                  return a.nameId < b.nameId;
              });
}
}

// Starting as changed makes the first MakeReady build the keys. A per-draw matrix entry that
// nothing has filled has 0 rows; its location is 0 too, which alone does not mark it as unfilled.
GpuProgramParameters::GpuProgramParameters()
    : m_ValueParams(MemoryLabel::GfxDevice),
      m_LookupKeys(MemoryLabel::GfxDevice),
      m_TextureParams(MemoryLabel::GfxDevice),
      m_BufferParams(MemoryLabel::GfxDevice),
      m_PerDrawMatrices{},
      m_State(kChanged)
{
}

GpuProgramParameters::~GpuProgramParameters() = default;

// An index of -1, or one past the last buffer, selects the list outside the buffers without any
// message. The reference may dangle once another constant buffer is added, because the vector can
// move its elements.
GpuProgramParameters::ValueParameterArray& GpuProgramParameters::ValueArrayFor(int32_t constantBuffer)
{
    if (constantBuffer >= 0 && static_cast<size_t>(constantBuffer) < m_ConstantBuffers.size())
        return m_ConstantBuffers[static_cast<size_t>(constantBuffer)].values;
    return m_ValueParams;
}

void GpuProgramParameters::NoteAdded(int32_t nameId, dynamic_array<int32_t>* usedNames)
{
    // Set before the early return, so the lists are sorted again even when no used-name set is
    // given.
    m_State = kChanged;
    if (usedNames == nullptr || !IsOrdinaryName(nameId))
        return;
    // The search relies on the set being sorted already, and inserting at the found place keeps it
    // so: 5 goes into {3, 9} at position 1, and a second 5 changes nothing.
    int32_t* position = std::lower_bound(usedNames->begin(), usedNames->end(), nameId);
    if (position == usedNames->end() || *position != nameId)
        *usedNames->insert_uninitialized(static_cast<size_t>(position - usedNames->begin()), 1) = nameId;
}

void GpuProgramParameters::AddVectorParam(int32_t index, int32_t dataType, int32_t columns, const char* name,
                                          int32_t constantBuffer, dynamic_array<int32_t>* usedNames, int32_t arraySize)
{
    const int32_t nameId = FastPropertyName::LookupOrRegister(name);
    // An array size of 0 or less is stored as 1. Duplicates are not looked for, so adding a name
    // twice gives two entries.
    ValueArrayFor(constantBuffer)
        .push_back(
            ValueParameter{nameId, index, std::max(arraySize, 1), dataType, 1, static_cast<uint8_t>(columns), 0, 0});
    NoteAdded(nameId, usedNames);
}

void GpuProgramParameters::AddMatrixParam(int32_t index, int32_t dataType, const char* name, int32_t rows,
                                          int32_t columns, int32_t constantBuffer, dynamic_array<int32_t>* usedNames,
                                          int32_t arraySize)
{
    const int32_t nameId = FastPropertyName::LookupOrRegister(name);
    int32_t key = 0;
    if (constantBuffer >= 0 && static_cast<size_t>(constantBuffer) < m_ConstantBuffers.size())
    {
        const ConstantBuffer& buffer = m_ConstantBuffers[static_cast<size_t>(constantBuffer)];
        // Name id in the low bits, buffer size from bit 16 up: name 5 and size 256 give
        // 0x01000005. The key stays 0 for a matrix outside the buffers, and only the per-draw
        // entry stores it.
        key = static_cast<int32_t>(static_cast<uint32_t>(buffer.nameId) | (buffer.size << 16));
    }
    int perDraw = -1;
    if (FindPerDrawMatrixParam(name, &perDraw))
    {
        // A per-draw matrix stays out of the value lists, so the streams never carry it. Adding
        // the same one again replaces the entry.
        m_PerDrawMatrices[perDraw] =
            PerDrawMatrix{index, static_cast<uint16_t>(rows), static_cast<uint16_t>(columns), key};
    }
    else
    {
        ValueArrayFor(constantBuffer)
            .push_back(ValueParameter{nameId, index, std::max(arraySize, 1), dataType, static_cast<uint8_t>(rows),
                                      static_cast<uint8_t>(columns), 1, 0});
    }
    NoteAdded(nameId, usedNames);
}

void GpuProgramParameters::AddTextureParam(int32_t index, int32_t samplerIndex, const char* name, int32_t dimension,
                                           dynamic_array<int32_t>* usedNames)
{
    const int32_t nameId = FastPropertyName::LookupOrRegister(name);
    m_TextureParams.push_back(TextureParameter{nameId, index, samplerIndex, dimension});
    NoteAdded(nameId, usedNames);
}

void GpuProgramParameters::AddBufferParam(int32_t index, const char* name, dynamic_array<int32_t>* usedNames,
                                          int32_t valueA, int32_t valueB)
{
    const bool indexedByBinding = IsOpenGLESDevice() && index >= 0;
    // Refused before the name is registered or the list touched, so a bad binding leaves the
    // parameters as they were.
    KS_ERROR_RETURN_IF(indexedByBinding && index > kMaxBufferBinding, , "Buffer '%s' has binding %d beyond %d", name,
                       index, kMaxBufferBinding);
    const int32_t nameId = FastPropertyName::LookupOrRegister(name);
    const BufferParameter record{nameId, index, valueA, valueB};
    if (indexedByBinding)
    {
        const size_t position = static_cast<size_t>(index);
        if (position >= m_BufferParams.size())
        {
            // With 2 entries and binding 4 the list grows to 5: slots 2 to 4 are filled with -1,
            // then slot 4 takes the record. A binding already in use is overwritten.
            const size_t oldSize = m_BufferParams.size();
            m_BufferParams.resize_uninitialized(position + 1);
            std::fill(m_BufferParams.begin() + oldSize, m_BufferParams.end(), BufferParameter{-1, -1, -1, -1});
        }
        m_BufferParams[position] = record;
    }
    else
        m_BufferParams.push_back(record);
    NoteAdded(nameId, usedNames);
}

// The values inside the buffers go with them, while per-draw matrices stay. Positions returned
// earlier by AddConstantBuffer must not be used afterwards.
void GpuProgramParameters::ClearConstantBuffers()
{
    m_ConstantBuffers.clear();
    m_State = kChanged;
}

int32_t GpuProgramParameters::AddConstantBuffer(const char* name, uint32_t size, int32_t bindIndex)
{
    m_ConstantBuffers.push_back(ConstantBuffer{FastPropertyName::LookupOrRegister(name),
                                               ValueParameterArray(MemoryLabel::GfxDevice), size, bindIndex});
    m_State = kChanged;
    return static_cast<int32_t>(m_ConstantBuffers.size() - 1);
}

void GpuProgramParameters::MakeReady()
{
    if (m_State != kChanged)
        return;
    m_LookupKeys.clear();
    auto appendKeys = [this](ValueParameterArray& values, uint64_t bufferIndex) {
        // Sorting comes first because each key stores the value's position in the sorted list.
        // Name 7 at position 2 outside the buffers gives 0x0002FFFF00000007.
        SortByName(values);
        for (size_t i = 0; i < values.size(); ++i)
            m_LookupKeys.push_back(static_cast<uint32_t>(values[i].nameId) | (bufferIndex << 32) | (uint64_t(i) << 48));
    };
    appendKeys(m_ValueParams, kOutsideBuffersKey);
    for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
        appendKeys(m_ConstantBuffers[i].values, i);
    std::sort(m_LookupKeys.begin(), m_LookupKeys.end());
    m_State = kReady;
}

void GpuProgramParameters::WriteValueArray(const ValueParameterArray& parameters, const GpuPropertySource& values,
                                           dynamic_array<uint8_t>& stream, GpuProgramValueSources* sources,
                                           uint64_t baseOffset) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const ValueParameter& parameter = parameters[i];
        AppendInt(stream, static_cast<int32_t>(i));
        float value[16] = {};
        PropertySource source = kPropertySourceNotFound;
        FetchValue(parameter, values, value, &source);
        GpuProgramValueSource record;
        // The offset is taken after the position and before the value, so it points at the value
        // itself: in an empty stream with base offset 100, the first value is recorded at 104.
        if (sources != nullptr && SourceRecord(source, parameter.nameId, stream.size() + baseOffset, record))
            SourceArrayOf(parameter, *sources)->push_back(record);
        AppendBytes(stream, value, ValueBytes(parameter));
    }
    // Written for an empty list too, since it is the only sign of where one list ends and the next
    // begins.
    AppendInt(stream, -1);
}

void GpuProgramParameters::WriteValues(const GpuPropertySource& values, dynamic_array<uint8_t>& stream,
                                       GpuProgramValueSources* sources, uint64_t baseOffset, bool* usesFallbackTexture)
{
    // Must run before anything is written, as sorting later would change what the positions mean.
    // A program with no parameters yields -1, 0, -1, which is 12 bytes.
    MakeReady();
    WriteValueArray(m_ValueParams, values, stream, sources, baseOffset);
    for (const ConstantBuffer& buffer : m_ConstantBuffers)
        WriteValueArray(buffer.values, values, stream, sources, baseOffset);

    AppendInt(stream, static_cast<int32_t>(m_TextureParams.size()));
    for (size_t i = 0; i < m_TextureParams.size(); ++i)
    {
        const TextureParameter& parameter = m_TextureParams[i];
        PropertySource source = kPropertySourceNotFound;
        const BuiltinTexEnvValue* texture =
            values.FindTexture(FastPropertyName(parameter.nameId), parameter.dimension, &source);
        const uint32_t kind = static_cast<uint32_t>(source >> 32);
        if (kind == kPropertySourceNoName || kind == kPropertySourceDefault)
        {
            // Only ever set, never cleared, so the caller initialises the flag and can gather it
            // over several calls. Such textures get no source record.
            if (usesFallbackTexture != nullptr)
                *usesFallbackTexture = true;
        }
        else if (sources != nullptr && kind != kPropertySourceMaterialSheet)
        {
            const int32_t position = static_cast<int32_t>(source & 0xFFFFFFFFu);
            // A built-in texture is recorded under an id rebuilt from its place in the built-in
            // table, not under the parameter's own name.
            const int32_t nameId = kind == kPropertySourceBuiltin
                                       ? static_cast<int32_t>(FastPropertyName::kBuiltinTexEnvBits | uint32_t(position))
                                       : parameter.nameId;
            sources->textures.push_back(GpuProgramValueSource{position, nameId, stream.size() + baseOffset,
                                                              static_cast<int32_t>(i), parameter.samplerIndex});
        }
        const GfxTextureBinding binding = MakeTextureBinding(*texture, parameter.index, parameter.samplerIndex);
        AppendBytes(stream, &binding, sizeof(binding));
    }

    // Gaps in a list indexed by binding are written as well, so positions still equal bindings
    // there. A missing value becomes handle 0.
    for (size_t i = 0; i < m_BufferParams.size(); ++i)
    {
        const BufferParameter& parameter = m_BufferParams[i];
        AppendInt(stream, static_cast<int32_t>(i));
        PropertySource source = kPropertySourceNotFound;
        const int32_t* value = values.FindBuffer(FastPropertyName(parameter.nameId), &source);
        GpuProgramValueSource record;
        if (sources != nullptr && SourceRecord(source, parameter.nameId, stream.size() + baseOffset, record))
            sources->buffers.push_back(record);
        AppendInt(stream, value != nullptr ? *value : 0);
    }
    AppendInt(stream, -1);
}

void GpuProgramParameters::WriteHeldValues(const GpuPropertySource& values, dynamic_array<uint8_t>& stream)
{
    MakeReady();
    auto writeHeld = [&](const ValueParameterArray& parameters) {
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            const ValueParameter& parameter = parameters[i];
            // Skipped parameters leave no trace, but the others keep their position in the full
            // list: if only the third of four is held, the list is 2, its value, -1.
            if (values.FindHeld(KindOf(parameter), FastPropertyName(parameter.nameId)) == nullptr)
                continue;
            AppendInt(stream, static_cast<int32_t>(i));
            float value[16] = {};
            PropertySource source = kPropertySourceNotFound;
            FetchValue(parameter, values, value, &source);
            AppendBytes(stream, value, ValueBytes(parameter));
        }
        AppendInt(stream, -1);
    };
    writeHeld(m_ValueParams);
    for (const ConstantBuffer& buffer : m_ConstantBuffers)
        writeHeld(buffer.values);

    // The count is known only after filtering, so a 0 is written now and patched below. An offset
    // is kept rather than a pointer, because appending can move the storage.
    const size_t countAt = stream.size();
    AppendInt(stream, 0);
    int32_t count = 0;
    for (const TextureParameter& parameter : m_TextureParams)
    {
        const uint8_t* held = values.FindHeld(GpuPropertySource::kTextureKind, FastPropertyName(parameter.nameId));
        if (held == nullptr)
            continue;
        // Copied out because the held bytes need not be aligned for the struct.
        BuiltinTexEnvValue texture;
        memcpy(&texture, held, sizeof(texture));
        if (texture.textureID == 0 ||
            (parameter.dimension != kAnyDimension && static_cast<int32_t>(texture.dimension) != parameter.dimension))
            continue;
        const GfxTextureBinding binding = MakeTextureBinding(texture, parameter.index, parameter.samplerIndex);
        AppendBytes(stream, &binding, sizeof(binding));
        ++count;
    }
    memcpy(stream.data() + countAt, &count, sizeof(count));
    // Ends an empty buffer section, so the stream reads like one from WriteValues.
    AppendInt(stream, -1);
}

// The position must be at the texture count, past the -1 of the last value list. With 2 bindings
// the result is 4 + 24 = 28 bytes further on; with none it is 4, and the device is not called.
const uint8_t* GpuProgramParameters::ApplyTextureBindings(const uint8_t* position, GfxDevice& device, ShaderStage stage)
{
    int32_t count = 0;
    memcpy(&count, position, sizeof(count));
    position += sizeof(count);
    if (count <= 0)
        return position;
    // Every item of a stream is a multiple of 4 bytes, so the bindings are aligned as they lie.
    KS_ASSERT(reinterpret_cast<uintptr_t>(position) % alignof(GfxTextureBinding) == 0);
    device.SetTextures(stage, count, reinterpret_cast<const GfxTextureBinding*>(position));
    return position + sizeof(GfxTextureBinding) * static_cast<size_t>(count);
}
