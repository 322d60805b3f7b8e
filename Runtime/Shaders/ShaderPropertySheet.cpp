#include "Runtime/Shaders/ShaderPropertySheet.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"

#include <algorithm>
#include <cstring>

namespace
{
bool ConvertsColors()
{
    return GetActiveColorSpace() == ColorSpace::kLinear;
}
}

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label)
    : m_KindBounds(),
      m_Names(label),
      m_Offsets(label),
      m_Flags(label),
      m_Values(label)
{
}

ShaderPropertySheet::ShaderPropertySheet(const ShaderPropertySheet& source, MemoryLabel label)
    : ShaderPropertySheet(label)
{
    std::copy(source.m_KindBounds, source.m_KindBounds + kKindCount + 1, m_KindBounds);
    m_Names.assign(source.m_Names.begin(), source.m_Names.end());
    m_Offsets.assign(source.m_Offsets.begin(), source.m_Offsets.end());
    m_Flags.assign(source.m_Flags.begin(), source.m_Flags.end());
    m_Values.assign(source.m_Values.begin(), source.m_Values.end());
}

ShaderPropertySheet::~ShaderPropertySheet() = default;

void ShaderPropertySheet::Reserve(int count)
{
    m_Names.reserve(static_cast<size_t>(count));
    m_Offsets.reserve(static_cast<size_t>(count));
    m_Flags.reserve(static_cast<size_t>(count));
}

int ShaderPropertySheet::FindPropertyIndex(Kind kind, FastPropertyName name) const
{
    for (int i = m_KindBounds[kind]; i < m_KindBounds[kind + 1]; ++i)
    {
        if (m_Names[static_cast<size_t>(i)] == name.index)
            return i;
    }
    return -1;
}

int ShaderPropertySheet::AddNewProperty(FastPropertyName name, Kind kind, int size, uint8_t flags)
{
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
    memset(m_Values.data() + offset, 0, static_cast<size_t>(size));
    return index;
}

void ShaderPropertySheet::SetVector(FastPropertyName name, const Vector4f& value, uint8_t flags)
{
    int index = FindPropertyIndex(kVectorKind, name);
    if (index < 0)
        index = AddNewProperty(name, kVectorKind, sizeof(Vector4f), flags);
    else if (flags != 0)
        m_Flags[static_cast<size_t>(index)] |= kColorFlag;

    Vector4f stored = value;
    if ((m_Flags[static_cast<size_t>(index)] & kColorFlag) != 0 && ConvertsColors())
        stored =
            Vector4f(GammaToLinearSpace(value.x), GammaToLinearSpace(value.y), GammaToLinearSpace(value.z), value.w);
    memcpy(m_Values.data() + m_Offsets[static_cast<size_t>(index)], &stored, sizeof(stored));
}

void ShaderPropertySheet::StoreValue(Kind kind, FastPropertyName name, const void* value, int size)
{
    int index = FindPropertyIndex(kind, name);
    if (index < 0)
        index = AddNewProperty(name, kind, size, 0);
    memcpy(m_Values.data() + m_Offsets[static_cast<size_t>(index)], value, static_cast<size_t>(size));
}

void ShaderPropertySheet::SetFloat(FastPropertyName name, float value, uint8_t flags)
{
    int index = FindPropertyIndex(kFloatKind, name);
    if (index < 0)
        index = AddNewProperty(name, kFloatKind, sizeof(float), flags);
    else if (flags != 0)
        m_Flags[static_cast<size_t>(index)] |= kColorFlag;

    const float stored =
        (m_Flags[static_cast<size_t>(index)] & kColorFlag) != 0 && ConvertsColors() ? GammaToLinearSpace(value) : value;
    memcpy(m_Values.data() + m_Offsets[static_cast<size_t>(index)], &stored, sizeof(stored));
}

void ShaderPropertySheet::SetMatrix(FastPropertyName name, const Matrix4x4f& value)
{
    StoreValue(kMatrixKind, name, value.m_Data, sizeof(value.m_Data));
}

void ShaderPropertySheet::SetTexture(FastPropertyName name, const BuiltinTexEnvValue& value)
{
    StoreValue(kTextureKind, name, &value, sizeof(value));
}

void ShaderPropertySheet::SetBuffer(FastPropertyName name, int32_t handle)
{
    StoreValue(kHandleKind, name, &handle, sizeof(handle));
}

int ShaderPropertySheet::FindValueOffset(Kind kind, FastPropertyName name) const
{
    const int index = FindPropertyIndex(kind, name);
    return index < 0 ? -1 : m_Offsets[static_cast<size_t>(index)];
}

const uint8_t* ShaderPropertySheet::GetValueData(int offset) const
{
    KS_ASSERT(offset >= 0 && static_cast<size_t>(offset) < m_Values.size());
    return m_Values.data() + offset;
}

Vector4f ShaderPropertySheet::GetVectorAt(int index) const
{
    KS_ASSERT(index >= m_KindBounds[kVectorKind] && index < m_KindBounds[kVectorKind + 1]);
    Vector4f value;
    memcpy(&value, m_Values.data() + m_Offsets[static_cast<size_t>(index)], sizeof(value));
    if ((m_Flags[static_cast<size_t>(index)] & kColorFlag) != 0 && ConvertsColors())
        value =
            Vector4f(LinearToGammaSpace(value.x), LinearToGammaSpace(value.y), LinearToGammaSpace(value.z), value.w);
    return value;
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
