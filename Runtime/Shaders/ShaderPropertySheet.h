#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <cstdint>

// The container in which shader property values travel to the device: properties addressed by
// FastPropertyName, grouped by kind (floats, vectors, matrices, textures, handles), their values
// packed into one byte buffer. A property's value offset never changes once assigned.
class ShaderPropertySheet : public ThreadSharedObject
{
public:
    enum Kind
    {
        kFloatKind,
        kVectorKind,
        kMatrixKind,
        kTextureKind,
        kHandleKind,
        kKindCount,
    };

    enum PropertyFlags : uint8_t
    {
        // Given in gamma space: converted to linear on the way in (and back on the way out) while
        // the project renders in linear space. Only x, y and z of a vector.
        kColorFlag = 1,
        // One of the vectors derived from a texture ("_ST", "_TexelSize", "_HDR").
        kDerivedFlag = 2,
    };

    // All four arrays take the label.
    explicit ShaderPropertySheet(MemoryLabel label);
    // Every property and value of the source, in arrays of the given label; reference count 1.
    ShaderPropertySheet(const ShaderPropertySheet& source, MemoryLabel label);
    ~ShaderPropertySheet() override;

    // Room for that many properties in the name, offset and flag arrays (not the values).
    void Reserve(int count);

    // Finds the vector or appends it. Non-zero flags add the colour flag to an existing property
    // (it is never cleared); the value is converted to linear when the property is a colour and
    // the active colour space is linear.
    void SetVector(FastPropertyName name, const Vector4f& value, uint8_t flags);
    // Finds the float or appends it; a colour flag (kept as for vectors) converts it to linear.
    void SetFloat(FastPropertyName name, float value, uint8_t flags = 0);
    // Find or append the property of that kind and store the value.
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value);
    void SetTexture(FastPropertyName name, const BuiltinTexEnvValue& value);
    void SetBuffer(FastPropertyName name, int32_t handle);
    // The value offset of the property among those of the kind, -1 when absent; each looks in its
    // own kind only.
    int FindValueOffset(Kind kind, FastPropertyName name) const;
    int FindFloatOffset(FastPropertyName name) const { return FindValueOffset(kFloatKind, name); }
    int FindVectorOffset(FastPropertyName name) const { return FindValueOffset(kVectorKind, name); }
    // The value bytes at an offset that a find returned.
    const uint8_t* GetValueData(int offset) const;
    // The vector of the property at the index, converted back to gamma space when it is a colour
    // and the project renders in linear space.
    Vector4f GetVectorAt(int index) const;

    int GetPropertyCount() const { return m_KindBounds[kKindCount]; }
    FastPropertyName GetNameAt(int index) const;
    uint8_t GetFlagsAt(int index) const;

private:
    // The property index of the name among the kind's properties, -1 when absent.
    int FindPropertyIndex(Kind kind, FastPropertyName name) const;
    // Inserts the property at the end of its kind, appends size zero bytes for its value and
    // returns the property index.
    int AddNewProperty(FastPropertyName name, Kind kind, int size, uint8_t flags);
    // Finds or appends the property and copies the bytes into its value.
    void StoreValue(Kind kind, FastPropertyName name, const void* value, int size);

    // Properties of kind k have indices [m_KindBounds[k], m_KindBounds[k + 1]).
    int32_t m_KindBounds[kKindCount + 1];
    dynamic_array<int32_t> m_Names;
    dynamic_array<int32_t> m_Offsets;
    dynamic_array<uint8_t> m_Flags;
    dynamic_array<uint8_t> m_Values;
};
