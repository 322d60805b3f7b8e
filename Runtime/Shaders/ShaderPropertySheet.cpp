/*
 * Stores named shader values of several kinds in flat arrays that can be hashed, compared, copied
 * and passed on as one block of bytes. Names, offsets and flags are parallel and grouped by kind,
 * with m_KindBounds marking where each group starts and ends; the values lie in m_Values in the
 * order they were added and are reached through the offsets. Setters convert colours for linear
 * rendering as they store, and the At getters convert back. Flatten writes the block and
 * AttachFlattened turns a sheet into a view of one. The function tables at the end give the
 * graphics device and its worker access to all this.
 */
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/ShaderSheetFunctions.h"
#include "Runtime/GraphicsDevice/Threaded/GfxWorkerSheetFunctions.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kSheetHashSeed = 0x9747b28c;
// Bytes of one value of each kind.
constexpr int kSheetKindValueSizes[ShaderPropertySheet::kKindCount] = {4, 16, 64, 28, 4};

// Colours are stored converted only in linear rendering; otherwise they are kept as given.
bool SheetConvertsColors()
{
    return GetActiveColorSpace() == ColorSpace::kLinear;
}

// Rounds up to a multiple of 4, so that the values behind the flags start on a 4-byte boundary: 5
// becomes 8, and 8 stays 8.
size_t PaddedFlagBytes(size_t count)
{
    return (count + 3) & ~size_t(3);
}
}

// The bounds start as zeros, which makes every kind an empty range.
ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label)
    : m_KindBounds(),
      m_Names(label),
      m_Offsets(label),
      m_Flags(label),
      m_Values(label)
{
}

// The copy allocates under the label given here, not under that of the source.
ShaderPropertySheet::ShaderPropertySheet(const ShaderPropertySheet& source, MemoryLabel label)
    : ShaderPropertySheet(label)
{
    CopyFrom(source);
}

ShaderPropertySheet::~ShaderPropertySheet() = default;

// Leaves the bounds and the hash alone; each caller resets or overwrites them, as they would
// otherwise describe arrays that are gone.
void ShaderPropertySheet::ReleaseStorage()
{
    // Moving an empty array in frees owned storage and leaves a foreign block alone.
    m_Names = dynamic_array<int32_t>(m_Names.get_memory_label());
    m_Offsets = dynamic_array<int32_t>(m_Offsets.get_memory_label());
    m_Flags = dynamic_array<uint8_t>(m_Flags.get_memory_label());
    m_Values = dynamic_array<uint8_t>(m_Values.get_memory_label());
}

// Copying a view gives a sheet with values of its own, so the copy may outlive the block the view
// was attached to.
void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& other)
{
    if (&other == this)
        return;
    // A view never has its block written.
    if (!m_Names.owns_data() || !m_Offsets.owns_data() || !m_Flags.owns_data() || !m_Values.owns_data())
        ReleaseStorage();
    std::copy(other.m_KindBounds, other.m_KindBounds + kKindCount + 1, m_KindBounds);
    m_Names.assign(other.m_Names.begin(), other.m_Names.end());
    m_Offsets.assign(other.m_Offsets.begin(), other.m_Offsets.end());
    m_Flags.assign(other.m_Flags.begin(), other.m_Flags.end());
    m_Values.assign(other.m_Values.begin(), other.m_Values.end());
    // The hash is taken over and not recomputed, so it is as current as that of the source.
    m_Hash = other.m_Hash;
}

// With keepMemory the arrays keep their capacity, which suits a sheet that is refilled at once;
// without it the storage goes too.
void ShaderPropertySheet::Clear(bool keepMemory)
{
    std::fill(m_KindBounds, m_KindBounds + kKindCount + 1, 0);
    m_Hash = 0;
    if (!keepMemory)
    {
        ReleaseStorage();
        return;
    }
    m_Names.clear();
    m_Offsets.clear();
    m_Flags.clear();
    m_Values.clear();
}

// Makes room for the entries but not for their values, whose size depends on the kind.
void ShaderPropertySheet::Reserve(int count)
{
    m_Names.reserve(static_cast<size_t>(count));
    m_Offsets.reserve(static_cast<size_t>(count));
    m_Flags.reserve(static_cast<size_t>(count));
}

// The setters do not update the hash, so call this after the last change. The value 0 stands for
// no hash, which is also what an empty sheet gets.
uint32_t ShaderPropertySheet::ComputeHash()
{
    if (m_Names.empty())
    {
        m_Hash = 0;
        return m_Hash;
    }
    uint32_t hash = ComputeMurmurHash2A(m_Names.data(), m_Names.size() * sizeof(int32_t), kSheetHashSeed);
    // Each result seeds the next pass, so the four arrays form one hash and their order matters.
    hash = ComputeMurmurHash2A(m_Offsets.data(), m_Offsets.size() * sizeof(int32_t), hash);
    hash = ComputeMurmurHash2A(m_Flags.data(), m_Flags.size(), hash);
    hash = ComputeMurmurHash2A(m_Values.data(), m_Values.size(), hash);
    m_Hash = hash;
    return m_Hash;
}

// Compares the stored layout, not the meaning: two sheets with the same floats added in a
// different order are unequal, and so are 0.0 and -0.0, since the values are compared as bytes.
bool ShaderPropertySheet::HoldsSameAs(const ShaderPropertySheet& other) const
{
    return std::equal(m_KindBounds, m_KindBounds + kKindCount + 1, other.m_KindBounds) &&
           std::equal(m_Names.begin(), m_Names.end(), other.m_Names.begin(), other.m_Names.end()) &&
           std::equal(m_Offsets.begin(), m_Offsets.end(), other.m_Offsets.begin(), other.m_Offsets.end()) &&
           std::equal(m_Flags.begin(), m_Flags.end(), other.m_Flags.begin(), other.m_Flags.end()) &&
           std::equal(m_Values.begin(), m_Values.end(), other.m_Values.begin(), other.m_Values.end());
}

// Two null sheets are the same, but a null sheet and an empty one are not. The hashes can only
// shorten the way to a no; a yes for two different sheets always comes from the full comparison.
bool SameShaderProperties(const ShaderPropertySheet* a, const ShaderPropertySheet* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    // Unequal hashes of unchanged sheets mean unequal values; a hash left stale by a later write
    // at worst keeps two equal sheets apart.
    if (a->GetHash() != 0 && b->GetHash() != 0 && a->GetHash() != b->GetHash())
        return false;
    return a->HoldsSameAs(*b);
}

// Looks through all kinds at once, while the other searches stay within one, so a name may be
// present here and still be missing under a given kind.
bool ShaderPropertySheet::HasProperty(FastPropertyName name) const
{
    return std::find(m_Names.begin(), m_Names.end(), name.index) != m_Names.end();
}

// Scans only the range of this kind. The index found goes stale once a property is added to this
// kind or to one before it.
int ShaderPropertySheet::FindPropertyIndex(Kind kind, FastPropertyName name) const
{
    for (int i = m_KindBounds[kind]; i < m_KindBounds[kind + 1]; ++i)
    {
        if (m_Names[static_cast<size_t>(i)] == name.index)
            return i;
    }
    return -1;
}

// Appends to the end of the kind's range and moves later kinds up by one. With bounds {0, 2, 3, 3,
// 3, 3}, a new entry of kind 0 gets index 2 and the bounds become {0, 3, 4, 4, 4, 4}. Offsets
// already handed out stay valid because values are only appended, but pointers into m_Values may
// not, as it can move when it grows. The caller must have checked that the name is new to the
// kind.
int ShaderPropertySheet::AddNewProperty(FastPropertyName name, Kind kind, int size, uint8_t flags)
{
    // Read before the loop below moves this bound.
    const int index = m_KindBounds[kind + 1];
    for (int k = kind + 1; k <= kKindCount; ++k)
        ++m_KindBounds[k];

    const size_t offset = m_Values.size();
    const size_t position = static_cast<size_t>(index);
    *m_Names.insert_uninitialized(position, 1) = name.index;
    *m_Offsets.insert_uninitialized(position, 1) = static_cast<int32_t>(offset);
    *m_Flags.insert_uninitialized(position, 1) = flags;

    // Grown to exactly the new length: sheets are built once and then reused.
    m_Values.reserve(offset + static_cast<size_t>(size));
    m_Values.resize_uninitialized(offset + static_cast<size_t>(size));
    // The resize leaves the new bytes undefined; zeroing them gives the property a defined value
    // until its own is written.
    memset(m_Values.data() + offset, 0, static_cast<size_t>(size));
    return index;
}

// The colour mark sticks: once a property has it, a later call with flags 0 does not take it away.
int ShaderPropertySheet::FindOrAddColorable(Kind kind, FastPropertyName name, int size, uint8_t flags, bool* added)
{
    int index = FindPropertyIndex(kind, name);
    *added = index < 0;
    if (index < 0)
        index = AddNewProperty(name, kind, size, flags);
    else if (flags != 0)
        m_Flags[static_cast<size_t>(index)] |= kColorFlag;
    return index;
}

void ShaderPropertySheet::SetFloat(FastPropertyName name, float value, uint8_t flags)
{
    bool added = false;
    const int index = FindOrAddColorable(kFloatKind, name, sizeof(float), flags, &added);
    // The stored flag decides, not the argument, so a property first set as a colour is still
    // converted when set without flags.
    const float stored = (m_Flags[static_cast<size_t>(index)] & kColorFlag) != 0 && SheetConvertsColors()
                             ? GammaToLinearSpace(value)
                             : value;
    memcpy(m_Values.data() + m_Offsets[static_cast<size_t>(index)], &stored, sizeof(stored));
}

// Follows the same rule as SetFloat, but w is stored as given, since alpha is not gamma-encoded.
void ShaderPropertySheet::SetVector(FastPropertyName name, const Vector4f& value, uint8_t flags)
{
    bool added = false;
    const int index = FindOrAddColorable(kVectorKind, name, sizeof(Vector4f), flags, &added);
    Vector4f stored = value;
    if ((m_Flags[static_cast<size_t>(index)] & kColorFlag) != 0 && SheetConvertsColors())
        stored =
            Vector4f(GammaToLinearSpace(value.x), GammaToLinearSpace(value.y), GammaToLinearSpace(value.z), value.w);
    WriteVector(m_Offsets[static_cast<size_t>(index)], stored);
}

// Changes one component and keeps the rest. A new property takes the others from initial, which is
// in the caller's colour space like value.
void ShaderPropertySheet::SetVectorComponent(FastPropertyName name, int component, const Vector4f& initial,
                                             uint8_t flags, float value)
{
    KS_ASSERT(component >= 0 && component < 4);
    bool added = false;
    const int index = FindOrAddColorable(kVectorKind, name, sizeof(Vector4f), flags, &added);
    const bool converts = (m_Flags[static_cast<size_t>(index)] & kColorFlag) != 0 && SheetConvertsColors();
    const int offset = m_Offsets[static_cast<size_t>(index)];
    // An existing vector was converted when it was stored, so only initial goes through the
    // conversion; doing it twice would darken the colour.
    Vector4f stored = added ? initial : ReadVector(offset);
    if (added && converts)
        stored = Vector4f(GammaToLinearSpace(stored.x), GammaToLinearSpace(stored.y), GammaToLinearSpace(stored.z),
                          stored.w);
    float components[4] = {stored.x, stored.y, stored.z, stored.w};
    // Component 3 is alpha and stays linear.
    components[component] = converts && component < 3 ? GammaToLinearSpace(value) : value;
    WriteVector(offset, Vector4f(components[0], components[1], components[2], components[3]));
}

// For kinds without colour handling. The value must not point into this sheet, because adding a
// property can move m_Values before the copy is made.
void ShaderPropertySheet::StoreValue(Kind kind, FastPropertyName name, const void* value, int size)
{
    int index = FindPropertyIndex(kind, name);
    if (index < 0)
        index = AddNewProperty(name, kind, size, 0);
    memcpy(m_Values.data() + m_Offsets[static_cast<size_t>(index)], value, static_cast<size_t>(size));
}

void ShaderPropertySheet::SetMatrix(FastPropertyName name, const Matrix4x4f& value)
{
    StoreValue(kMatrixKind, name, value.m_Data, sizeof(value.m_Data));
}

void ShaderPropertySheet::SetBuffer(FastPropertyName name, int32_t handle)
{
    StoreValue(kHandleKind, name, &handle, sizeof(handle));
}

// Gives -1 when the name is missing. The lookups rely on that, as 0 is a valid offset, namely that
// of the first value added.
int ShaderPropertySheet::FindValueOffset(Kind kind, FastPropertyName name) const
{
    const int index = FindPropertyIndex(kind, name);
    return index < 0 ? -1 : m_Offsets[static_cast<size_t>(index)];
}

// The pointer holds until the values grow or are released. Only the first byte is checked, so the
// caller must know how long the value is.
const uint8_t* ShaderPropertySheet::GetValueData(int offset) const
{
    KS_ASSERT(offset >= 0 && static_cast<size_t>(offset) < m_Values.size());
    return m_Values.data() + offset;
}

// Hands out the bytes as stored, so a colour comes back in its converted form, unlike from
// GetFloatAt and GetVectorAt.
const uint8_t* ShaderPropertySheet::FindHeld(Kind kind, FastPropertyName name) const
{
    const int offset = FindValueOffset(kind, name);
    return offset < 0 ? nullptr : GetValueData(offset);
}

void ShaderPropertySheet::WriteVector(int offset, const Vector4f& value)
{
    KS_ASSERT(offset >= 0 && static_cast<size_t>(offset) + sizeof(Vector4f) <= m_Values.size());
    memcpy(m_Values.data() + offset, &value, sizeof(value));
}

Vector4f ShaderPropertySheet::ReadVector(int offset) const
{
    KS_ASSERT(offset >= 0 && static_cast<size_t>(offset) + sizeof(Vector4f) <= m_Values.size());
    Vector4f value;
    memcpy(&value, m_Values.data() + offset, sizeof(value));
    return value;
}

// The index counts across all kinds and must fall in the float range. Undoes the conversion of
// SetFloat, so the caller gets back what it set as long as the active colour space has not
// changed.
float ShaderPropertySheet::GetFloatAt(int index) const
{
    KS_ASSERT(index >= m_KindBounds[kFloatKind] && index < m_KindBounds[kFloatKind + 1]);
    float value;
    memcpy(&value, m_Values.data() + m_Offsets[static_cast<size_t>(index)], sizeof(value));
    if ((m_Flags[static_cast<size_t>(index)] & kColorFlag) != 0 && SheetConvertsColors())
        value = LinearToGammaSpace(value);
    return value;
}

Vector4f ShaderPropertySheet::GetVectorAt(int index) const
{
    KS_ASSERT(index >= m_KindBounds[kVectorKind] && index < m_KindBounds[kVectorKind + 1]);
    Vector4f value = ReadVector(m_Offsets[static_cast<size_t>(index)]);
    if ((m_Flags[static_cast<size_t>(index)] & kColorFlag) != 0 && SheetConvertsColors())
        value =
            Vector4f(LinearToGammaSpace(value.x), LinearToGammaSpace(value.y), LinearToGammaSpace(value.z), value.w);
    return value;
}

// A negative offset means the texture has no such vector and yields scale 1 and offset 0, which
// leaves coordinates as they are.
Vector4f ShaderPropertySheet::GetScaleAndOffset(int offset) const
{
    return offset < 0 ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : ReadVector(offset);
}

FastPropertyName ShaderPropertySheet::GetNameAt(int index) const
{
    KS_ASSERT(index >= 0 && index < GetPropertyCount());
    return FastPropertyName(m_Names[static_cast<size_t>(index)]);
}

uint8_t ShaderPropertySheet::GetFlagsAt(int index) const
{
    KS_ASSERT(index >= 0 && index < GetPropertyCount());
    return m_Flags[static_cast<size_t>(index)];
}

int ShaderPropertySheet::GetOffsetAt(int index) const
{
    KS_ASSERT(index >= 0 && index < GetPropertyCount());
    return m_Offsets[static_cast<size_t>(index)];
}

// Must agree with what Flatten writes. With five kinds, 3 properties and 24 value bytes it gives
// 24 + 24 + 4 + 24 + 4 = 80.
size_t ShaderPropertySheet::GetFlattenedSize() const
{
    return sizeof(m_KindBounds) + 2 * sizeof(int32_t) * m_Names.size() + PaddedFlagBytes(m_Flags.size()) +
           m_Values.size() + sizeof(uint32_t);
}

// Writes bounds, names, offsets, padded flags, values and hash in that order, which
// AttachFlattened depends on. The destination must hold GetFlattenedSize() bytes, and must be
// aligned for int32_t if it is to be attached later. Call ComputeHash first if the hash is to
// match the values.
void ShaderPropertySheet::Flatten(void* destination) const
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t count = m_Names.size();
    memcpy(out, m_KindBounds, sizeof(m_KindBounds));
    out += sizeof(m_KindBounds);
    // Skipped for an empty sheet, whose arrays may have no data pointer to copy from.
    if (count != 0)
    {
        memcpy(out, m_Names.data(), count * sizeof(int32_t));
        memcpy(out + count * sizeof(int32_t), m_Offsets.data(), count * sizeof(int32_t));
        out += 2 * count * sizeof(int32_t);
        memcpy(out, m_Flags.data(), count);
        // Fills the padding so that equal sheets give equal blocks.
        memset(out + count, 0, PaddedFlagBytes(count) - count);
        out += PaddedFlagBytes(count);
    }
    if (!m_Values.empty())
        memcpy(out, m_Values.data(), m_Values.size());
    out += m_Values.size();
    memcpy(out, &m_Hash, sizeof(m_Hash));
}

// Makes the sheet a view of a block laid out by Flatten, without copying the arrays. The block
// must stay alive and unchanged as long as the view is used. On failure the sheet is left empty,
// since its old contents are dropped before the checks.
bool ShaderPropertySheet::AttachFlattened(const void* block, size_t size)
{
    ReleaseStorage();
    std::fill(m_KindBounds, m_KindBounds + kKindCount + 1, 0);
    m_Hash = 0;

    // The block is trusted no further than its size: the bounds, arrays and every value must fit.
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    int32_t bounds[kKindCount + 1];
    if (block == nullptr || size < sizeof(bounds) + sizeof(uint32_t) ||
        reinterpret_cast<uintptr_t>(block) % alignof(int32_t) != 0)
        return false;
    memcpy(bounds, bytes, sizeof(bounds));
    if (bounds[0] != 0)
        return false;
    // Starting from 0 and never falling, the bounds cannot be negative, which the conversion of
    // the count to unsigned below needs.
    for (int k = 0; k < kKindCount; ++k)
    {
        if (bounds[k + 1] < bounds[k])
            return false;
    }
    const uint64_t count = static_cast<uint64_t>(bounds[kKindCount]);
    // Computed in 64 bits, so a huge count gives a large number that fails the size test instead
    // of wrapping round to a small one.
    const uint64_t arrays = sizeof(bounds) + 8 * count + PaddedFlagBytes(count);
    if (arrays + sizeof(uint32_t) > size)
        return false;
    // The block does not record this length; it is what remains, so size must be exact. For 80
    // bytes with 3 properties it is 80 - 52 - 4 = 24.
    const uint64_t valueBytes = size - arrays - sizeof(uint32_t);

    const int32_t* names = reinterpret_cast<const int32_t*>(bytes + sizeof(bounds));
    const int32_t* offsets = names + count;
    const uint8_t* flags = reinterpret_cast<const uint8_t*>(offsets + count);
    const uint8_t* values = bytes + arrays;
    // Takes 64-bit arguments, so the sum of a 32-bit offset and a length cannot overflow.
    auto fits = [valueBytes](int64_t offset, int64_t length) {
        return offset >= 0 && static_cast<uint64_t>(offset + length) <= valueBytes;
    };
    for (int k = 0; k < kKindCount; ++k)
    {
        for (int32_t i = bounds[k]; i < bounds[k + 1]; ++i)
        {
            if (!fits(offsets[i], kSheetKindValueSizes[k]))
                return false;
            // A texture value holds further offsets into the value bytes, which need the same
            // check as the offset that led to it.
            if (k != kTextureKind)
                continue;
            TexturePropertySlot slot;
            memcpy(&slot, values + offsets[i], sizeof(slot));
            for (int32_t derived : {slot.scaleOffsetOffset, slot.texelSizeOffset, slot.hdrDecodeOffset})
            {
                // -1 marks a vector the texture does not have, the case GetScaleAndOffset answers
                // with its default.
                if (derived != -1 && !fits(derived, sizeof(Vector4f)))
                    return false;
            }
        }
    }

    // Members are set only from here on, when no check can fail any more.
    std::copy(bounds, bounds + kKindCount + 1, m_KindBounds);
    // The casts satisfy the signature of assign_external; the arrays refer to the block without
    // owning it.
    m_Names.assign_external(const_cast<int32_t*>(names), count);
    m_Offsets.assign_external(const_cast<int32_t*>(offsets), count);
    m_Flags.assign_external(const_cast<uint8_t*>(flags), count);
    m_Values.assign_external(const_cast<uint8_t*>(values), valueBytes);
    // Copied bytewise because the values need not end on a 4-byte boundary.
    memcpy(&m_Hash, values + valueBytes, sizeof(m_Hash));
    return true;
}

namespace
{
// The device client reaches sheets through these; installed before main.
const ShaderSheetFunctions s_ReplacedSheetFunctions = SetShaderSheetFunctions({
    [](const ShaderPropertySheet& sheet) { return sheet.GetValueSize(); },
    [](const ShaderPropertySheet& sheet, int offset) { return sheet.GetValueData(offset); },
    [](const ShaderPropertySheet& sheet, int kind, FastPropertyName name) {
        return sheet.FindValueOffset(static_cast<GpuPropertySource::Kind>(kind), name);
    },
    [](GpuProgramParameters& parameters, const ShaderPropertySheet& sheet, dynamic_array<uint8_t>& stream,
       GpuProgramValueSources* sources) {
        // The sheet goes in as the global one with no material, so values found in it are tagged
        // kPropertySourceGlobalSheet.
        parameters.WriteValues(SheetPropertySource(nullptr, &sheet), stream, sources, 0, nullptr);
    },
    [](const GpuPropertySource& source) { return dynamic_cast<const ShaderPropertySheet*>(&source); },
    [](const ShaderPropertySheet& sheet) { return sheet.GetFlattenedSize(); },
    [](const ShaderPropertySheet& sheet, void* destination) { sheet.Flatten(destination); },
    [](const ShaderPropertySheet& sheet) {
        // The copy has storage of its own and uses the label that the Release calls below name.
        return KS_NEW_ALIGNED(ShaderPropertySheet, MemoryLabel::Shader, 16)(sheet, MemoryLabel::Shader);
    },
    [](GfxDevice& device, const void* block, size_t size) {
        // A short-lived view: the block only has to last until ApplyShaderParameters returns.
        ShaderPropertySheet sheet(MemoryLabel::Shader);
        // A block that does not pass the checks is reported as false, and the device is not
        // called.
        if (block == nullptr || !sheet.AttachFlattened(block, size))
            return false;
        device.ApplyShaderParameters(sheet);
        return true;
    },
    [](GfxDevice& device, ShaderPropertySheet* sheet) {
        // Applied before the reference is dropped, since Release may destroy the sheet.
        device.ApplyShaderParametersCopy(*sheet);
        sheet->Release(MemoryLabel::Shader);
    },
});
}

namespace
{
// The device worker rebuilds and releases sheets through these; installed before main.
const GfxWorkerSheetFunctions s_ReplacedWorkerSheetFunctions = SetGfxWorkerSheetFunctions({
    [](GfxDevice& device, const void* bytes, size_t size) {
        ShaderPropertySheet sheet(MemoryLabel::Shader);
        // The worker reads the sheet in place from the bytes it was given; false tells it that
        // nothing was applied.
        if (!sheet.AttachFlattened(bytes, size))
            return false;
        device.ApplyShaderParameters(sheet);
        return true;
    },
    [](GfxDevice& device, ShaderPropertySheet* sheet) {
        // Takes over the caller's reference: the sheet must not be used after this call unless
        // another one is held.
        device.ApplyShaderParametersCopy(*sheet);
        sheet->Release(MemoryLabel::Shader);
    },
});
}
