#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GpuPropertySource.h"
#include "Runtime/Shaders/TextureBindingSource.h"
#include "Runtime/Shaders/TexturePropertySlot.h"

#include <cstddef>
#include <cstdint>

// The container in which shader property values travel to the device: properties addressed by
// FastPropertyName, grouped by kind (floats, vectors, matrices, textures, handles), their values
// packed into one byte buffer. A property's value offset never changes once assigned, so a
// texture slot is always found again by offset after an addition, never kept by pointer. As a
// property source it is a material's sheet with no global sheet behind it.
class ShaderPropertySheet : public ThreadSharedObject, public GpuPropertySource
{
public:
    enum PropertyFlags : uint8_t
    {
        // Given in gamma space: converted to linear on the way in (and back on the way out) while
        // the project renders in linear space. Only x, y and z of a vector.
        kColorFlag = 1,
        // One of the vectors derived from a texture ("_ST", "_TexelSize", "_HDR").
        kDerivedFlag = 2,
    };

    // What a shader declares for a texture property.
    struct TextureDeclaration
    {
        int32_t dimension = 5;
        // The built-in texture to fall back to; null or "" for none.
        const char* defaultTextureName = nullptr;
    };

    // All four arrays take the label.
    explicit ShaderPropertySheet(MemoryLabel label);
    // Every property and value of the source, in arrays of the given label; reference count 1.
    ShaderPropertySheet(const ShaderPropertySheet& source, MemoryLabel label);
    ~ShaderPropertySheet() override;

    // Makes this sheet equal to the other, keeping this sheet's label.
    void CopyFrom(const ShaderPropertySheet& other);
    // Empties the sheet; keepMemory keeps the storage for reuse (per-draw sheets).
    void Clear(bool keepMemory);
    // Room for that many properties in the name, offset and flag arrays (not the values).
    void Reserve(int count);
    // Hashes the names, offsets, flags and values, stores the result and returns it (0 when empty).
    uint32_t ComputeHash();
    uint32_t GetHash() const { return m_Hash; }
    // The same properties in the same order with the same flags and value bytes.
    bool HoldsSameAs(const ShaderPropertySheet& other) const;
    bool HasProperty(FastPropertyName name) const;

    // Finds the float or vector, or appends it. Non-zero flags add the colour flag to an existing
    // property (it is never cleared); a colour is converted to linear when the active colour
    // space is linear.
    void SetFloat(FastPropertyName name, float value, uint8_t flags = 0);
    void SetVector(FastPropertyName name, const Vector4f& value, uint8_t flags);
    // Sets one component (0-3); a vector created here first receives initial.
    void SetVectorComponent(FastPropertyName name, int component, const Vector4f& initial, uint8_t flags, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value);
    void SetBuffer(FastPropertyName name, int32_t handle);

    // Assigns a texture (or none) to the slot, creating the slot and its derived vectors when
    // missing: "_TexelSize" and "_HDR" follow the texture's device size and encoding.
    void SetTexture(FastPropertyName name, const TextureBindingSource* texture);
    void SetTextureWithScaleAndOffset(FastPropertyName name, const TextureBindingSource* texture, const Vector2f& scale,
                                      const Vector2f& offset);
    // As above, with the texture's current id and its data (not device) size.
    void SetDataTextureWithScaleAndOffset(FastPropertyName name, const TextureBindingSource* texture,
                                          const Vector2f& scale, const Vector2f& offset);
    // A 2D texture known only by device id (render targets); id 0 empties the slot.
    void SetTextureByID(FastPropertyName name, int32_t textureID, int32_t width, int32_t height, float texelWidth,
                        float texelHeight);
    // Assigns id and dimension; a slot created here gets no derived vectors.
    void SetTextureIDAndDimension(FastPropertyName name, int32_t textureID, int32_t dimension);
    void SetTextureScaleAndOffset(FastPropertyName name, const Vector2f& scale, const Vector2f& offset);
    // Component 0 and 1 are the scale, 2 and 3 the offset.
    void SetTextureScaleOrOffsetComponent(FastPropertyName name, int component, float value);
    // Overwrites the whole slot with an entry saved earlier from this sheet.
    void SetTextureEntry(FastPropertyName name, const TexturePropertySlot& entry);
    // The slot, created with its derived vectors when missing.
    TexturePropertySlot GetOrCreateTextureEntry(FastPropertyName name);
    // Adds a texture slot with its three derived vectors and returns its value offset.
    int AddTextureProperty(FastPropertyName name, const TextureDeclaration* declaration);

    // The value offset of the property among those of the kind, -1 when absent; each looks in its
    // own kind only.
    int FindValueOffset(Kind kind, FastPropertyName name) const;
    int FindFloatOffset(FastPropertyName name) const { return FindValueOffset(kFloatKind, name); }
    int FindVectorOffset(FastPropertyName name) const { return FindValueOffset(kVectorKind, name); }
    int FindMatrixOffset(FastPropertyName name) const { return FindValueOffset(kMatrixKind, name); }
    int FindTextureOffset(FastPropertyName name) const { return FindValueOffset(kTextureKind, name); }
    int FindHandleOffset(FastPropertyName name) const { return FindValueOffset(kHandleKind, name); }
    // The value bytes at an offset that a find returned.
    const uint8_t* GetValueData(int offset) const;
    // The stored value of the property at the index, converted back to gamma space when it is a
    // colour and the project renders in linear space.
    float GetFloatAt(int index) const;
    Vector4f GetVectorAt(int index) const;
    // The vector at a value offset; (1, 1, 0, 0) for a negative offset.
    Vector4f GetScaleAndOffset(int offset) const;
    TexturePropertySlot GetTextureSlotAtOffset(int offset) const;

    int GetPropertyCount() const { return m_KindBounds[kKindCount]; }
    int GetKindBound(int kind) const { return m_KindBounds[kind]; }
    FastPropertyName GetNameAt(int index) const;
    uint8_t GetFlagsAt(int index) const;
    int GetOffsetAt(int index) const;
    size_t GetValueSize() const { return m_Values.size(); }

    // The sheet as one block: bounds, names, offsets, flags (padded to 4 bytes), values, hash.
    size_t GetFlattenedSize() const;
    void Flatten(void* destination) const;
    // Makes the sheet a view of a flattened block, which must outlive its use. A block whose
    // bounds, arrays or offsets do not fit the size is refused (false, the sheet left empty).
    bool AttachFlattened(const void* block, size_t size);

    float FindFloat(FastPropertyName name, PropertySource* source) const override;
    const Vector4f* FindVector(FastPropertyName name, PropertySource* source) const override;
    const Matrix4x4f* FindMatrix(FastPropertyName name, PropertySource* source) const override;
    const BuiltinTexEnvValue* FindTexture(FastPropertyName name, int32_t requiredDimension,
                                          PropertySource* source) const override;
    const int32_t* FindBuffer(FastPropertyName name, PropertySource* source) const override;
    const uint8_t* FindHeld(Kind kind, FastPropertyName name) const override;

    // The property index of the name among the kind's properties, -1 when absent.
    int FindPropertyIndex(Kind kind, FastPropertyName name) const;

private:
    // Inserts the property at the end of its kind, appends size zero bytes for its value and
    // returns the property index.
    int AddNewProperty(FastPropertyName name, Kind kind, int size, uint8_t flags);
    // Finds or appends the property and copies the bytes into its value.
    void StoreValue(Kind kind, FastPropertyName name, const void* value, int size);
    // Finds or appends the float or vector, OR-ing a non-zero flags argument's colour bit in.
    int FindOrAddColorable(Kind kind, FastPropertyName name, int size, uint8_t flags, bool* added);
    void WriteVector(int offset, const Vector4f& value);
    Vector4f ReadVector(int offset) const;
    void WriteSlot(int offset, const TexturePropertySlot& slot);
    // The offset of "<texture name><suffix>", added with the derived flag when missing.
    int GetOrAddDerivedVector(FastPropertyName textureName, const char* suffix);
    // The slot's offset, creating it (with derived vectors) when missing.
    int GetOrCreateTextureOffset(FastPropertyName name);
    // Creates any missing derived vector of the slot and records its offset.
    TexturePropertySlot EnsureDerivedVectors(FastPropertyName name, int slotOffset);
    void UpdateTextureSlot(FastPropertyName name, const TextureBindingSource* texture, bool dataSize);
    // Stores "_ST", snapping a scale within 1e-6 of (1, 1) and an offset within 1e-6 of (0, 0).
    void StoreScaleAndOffset(FastPropertyName name, Vector4f scaleOffset);
    void ReleaseStorage();

    // Properties of kind k have indices [m_KindBounds[k], m_KindBounds[k + 1]).
    int32_t m_KindBounds[kKindCount + 1];
    dynamic_array<int32_t> m_Names;
    dynamic_array<int32_t> m_Offsets;
    dynamic_array<uint8_t> m_Flags;
    dynamic_array<uint8_t> m_Values;
    uint32_t m_Hash = 0;
};

// Two renderers' property overrides set the same values: the same sheet, neither has one, or equal
// contents (a draw state keyed by them can be shared).
bool SameShaderProperties(const ShaderPropertySheet* a, const ShaderPropertySheet* b);
