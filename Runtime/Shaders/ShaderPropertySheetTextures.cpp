// Texture slots of a shader property sheet and the vectors derived from them.
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/Formats/HDRDecodeValues.h"

#include <cmath>
#include <cstring>

namespace
{
// Floats just above 1 lie about 1.2e-7 apart, so this tolerance absorbs about eight rounding steps
// of a scale.
constexpr float kScaleOffsetSnap = 1e-6f;
const Vector4f kDefaultScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
// Reads like a texture of a single texel: texel width and height in x and y, the size in z and w.
const Vector4f kNoTextureTexelSize(1.0f, 1.0f, 1.0f, 1.0f);

// The decode vector of a texture's HDR encoding, as the sheet stores it.
Vector4f HDRDecodeVector(int32_t lightmapFormat, bool linear)
{
    const HDRDecodeValues values = GetHDRDecodeValues(lightmapFormat, linear);
    return Vector4f(values.x, values.y, values.z, values.w);
}

// Used wherever no binding record tells the encoding: new slots, emptied slots and textures given
// by a bare id.
Vector4f PlainHDRDecodeValues()
{
    return HDRDecodeVector(0, false);
}
}

// Overwrites bytes already in the buffer and never grows it, so offsets held by the caller stay
// good across the call.
void ShaderPropertySheet::WriteSlot(int offset, const TexturePropertySlot& slot)
{
    KS_ASSERT(offset >= 0 && static_cast<size_t>(offset) + sizeof(slot) <= m_Values.size());
    memcpy(m_Values.data() + offset, &slot, sizeof(slot));
}

TexturePropertySlot ShaderPropertySheet::GetTextureSlotAtOffset(int offset) const
{
    KS_ASSERT(offset >= 0 && static_cast<size_t>(offset) + sizeof(TexturePropertySlot) <= m_Values.size());
    TexturePropertySlot slot;
    memcpy(&slot, m_Values.data() + offset, sizeof(slot));
    return slot;
}

// Joins the two names, so "_MainTex" and "_ST" give "_MainTex_ST", and looks for the result among
// the vectors. A vector already set under that name is adopted with its value, while an appended
// one holds zeros until the caller writes it. The result is a value offset and not a property
// index, because a later addition can shift indices but leaves offsets alone.
int ShaderPropertySheet::GetOrAddDerivedVector(FastPropertyName textureName, const char* suffix)
{
    CoreString text(textureName.GetName());
    text += suffix;
    FastPropertyName name;
    name.Init(text.c_str());
    const int index = FindPropertyIndex(kVectorKind, name);
    if (index >= 0)
    {
        m_Flags[static_cast<size_t>(index)] |= kDerivedFlag;
        return m_Offsets[static_cast<size_t>(index)];
    }
    return m_Offsets[static_cast<size_t>(AddNewProperty(name, kVectorKind, sizeof(Vector4f), kDerivedFlag))];
}

// The vectors come first so that the slot can be written once, with all three offsets known. With
// a null declaration the declared dimension and default name stay as a fresh slot has them.
int ShaderPropertySheet::AddTextureProperty(FastPropertyName name, const TextureDeclaration* declaration)
{
    TexturePropertySlot slot;
    slot.scaleOffsetOffset = GetOrAddDerivedVector(name, "_ST");
    WriteVector(slot.scaleOffsetOffset, kDefaultScaleOffset);
    slot.texelSizeOffset = GetOrAddDerivedVector(name, "_TexelSize");
    WriteVector(slot.texelSizeOffset, kNoTextureTexelSize);
    slot.hdrDecodeOffset = GetOrAddDerivedVector(name, "_HDR");
    WriteVector(slot.hdrDecodeOffset, PlainHDRDecodeValues());
    if (declaration != nullptr)
    {
        slot.declaredDimension = declaration->dimension;
        if (declaration->defaultTextureName != nullptr && declaration->defaultTextureName[0] != '\0')
        {
            FastPropertyName defaultName;
            defaultName.Init(declaration->defaultTextureName);
            // The slot keeps the index of the name, not the declaration's text pointer.
            slot.defaultTextureName = defaultName.index;
        }
    }

    // A name occurs once per kind: a second declaration updates the slot it already has.
    int offset = FindTextureOffset(name);
    if (offset < 0)
        offset = m_Offsets[static_cast<size_t>(AddNewProperty(name, kTextureKind, sizeof(slot), 0))];
    else
    {
        const TexturePropertySlot existing = GetTextureSlotAtOffset(offset);
        slot.textureID = existing.textureID;
        slot.dimension = existing.dimension;
    }
    WriteSlot(offset, slot);
    return offset;
}

// A slot created here has its three vectors, but one that is found may lack them after
// SetTextureIDAndDimension or SetTextureEntry. Callers that write through the offsets therefore
// check them first.
int ShaderPropertySheet::GetOrCreateTextureOffset(FastPropertyName name)
{
    const int offset = FindTextureOffset(name);
    return offset >= 0 ? offset : AddTextureProperty(name, nullptr);
}

TexturePropertySlot ShaderPropertySheet::EnsureDerivedVectors(FastPropertyName name, int slotOffset)
{
    TexturePropertySlot slot = GetTextureSlotAtOffset(slotOffset);
    if (slot.scaleOffsetOffset >= 0 && slot.texelSizeOffset >= 0 && slot.hdrDecodeOffset >= 0)
        return slot;
    // Each addition may move the value buffer: the slot is written back by offset.
    if (slot.scaleOffsetOffset < 0)
    {
        slot.scaleOffsetOffset = GetOrAddDerivedVector(name, "_ST");
        WriteVector(slot.scaleOffsetOffset, kDefaultScaleOffset);
    }
    // Unlike "_ST", these two get no default here: both callers write the texel size and the
    // decode vector right afterwards in every branch, but leave "_ST" alone.
    if (slot.texelSizeOffset < 0)
        slot.texelSizeOffset = GetOrAddDerivedVector(name, "_TexelSize");
    if (slot.hdrDecodeOffset < 0)
        slot.hdrDecodeOffset = GetOrAddDerivedVector(name, "_HDR");
    WriteSlot(slotOffset, slot);
    return slot;
}

TexturePropertySlot ShaderPropertySheet::GetOrCreateTextureEntry(FastPropertyName name)
{
    return GetTextureSlotAtOffset(GetOrCreateTextureOffset(name));
}

// Edits a local copy of the slot. Once the derived vectors are settled nothing more is added to
// the sheet, so their values can go in by offset and the slot is written back last. The "_ST"
// vector of an existing slot keeps its value when the texture changes.
void ShaderPropertySheet::UpdateTextureSlot(FastPropertyName name, const TextureBindingSource* texture, bool dataSize)
{
    const int slotOffset = GetOrCreateTextureOffset(name);
    TexturePropertySlot slot = EnsureDerivedVectors(name, slotOffset);
    if (texture == nullptr)
    {
        slot.SetTexture(0, 0, name);
        WriteVector(slot.texelSizeOffset, kNoTextureTexelSize);
        WriteVector(slot.hdrDecodeOffset, PlainHDRDecodeValues());
    }
    else
    {
        // A single record supplies id, dimension, sizes and encoding, so the slot and its vectors
        // describe the same texture.
        const TextureBindingRecord record = texture->GetBindingRecord(dataSize);
        slot.SetTexture(static_cast<int32_t>(record.id.value), record.dimension, name);
        WriteVector(slot.texelSizeOffset,
                    Vector4f(record.texelSizeX, record.texelSizeY, static_cast<float>(record.width),
                             static_cast<float>(record.height)));
        // Both conditions must hold: a texture whose stored colour space is 0 gets the non-linear
        // decode values even in a linear project.
        const bool linear = GetActiveColorSpace() == ColorSpace::kLinear && record.storedColorSpace != 0;
        WriteVector(slot.hdrDecodeOffset, HDRDecodeVector(record.lightmapFormat, linear));
    }
    WriteSlot(slotOffset, slot);
}

void ShaderPropertySheet::SetTexture(FastPropertyName name, const TextureBindingSource* texture)
{
    UpdateTextureSlot(name, texture, false);
}

// The first call leaves the slot with an "_ST" vector, so the second has only its value to
// replace.
void ShaderPropertySheet::SetTextureWithScaleAndOffset(FastPropertyName name, const TextureBindingSource* texture,
                                                       const Vector2f& scale, const Vector2f& offset)
{
    UpdateTextureSlot(name, texture, false);
    StoreScaleAndOffset(name, Vector4f(scale.x, scale.y, offset.x, offset.y));
}

void ShaderPropertySheet::SetDataTextureWithScaleAndOffset(FastPropertyName name, const TextureBindingSource* texture,
                                                           const Vector2f& scale, const Vector2f& offset)
{
    UpdateTextureSlot(name, texture, true);
    StoreScaleAndOffset(name, Vector4f(scale.x, scale.y, offset.x, offset.y));
}

void ShaderPropertySheet::SetTextureByID(FastPropertyName name, int32_t textureID, int32_t width, int32_t height,
                                         float texelWidth, float texelHeight)
{
    const int slotOffset = GetOrCreateTextureOffset(name);
    TexturePropertySlot slot = EnsureDerivedVectors(name, slotOffset);
    // For id 0 the size arguments are ignored.
    if (textureID == 0)
    {
        slot.SetTexture(0, 0, name);
        WriteVector(slot.texelSizeOffset, kNoTextureTexelSize);
    }
    else
    {
        slot.SetTexture(textureID, 2, name);
        WriteVector(slot.texelSizeOffset,
                    Vector4f(texelWidth, texelHeight, static_cast<float>(width), static_cast<float>(height)));
    }
    // A bare id says nothing about an encoding, so the plain values also replace those a previous
    // texture left.
    WriteVector(slot.hdrDecodeOffset, PlainHDRDecodeValues());
    WriteSlot(slotOffset, slot);
}

void ShaderPropertySheet::SetTextureIDAndDimension(FastPropertyName name, int32_t textureID, int32_t dimension)
{
    int offset = FindTextureOffset(name);
    if (offset < 0)
    {
        offset = m_Offsets[static_cast<size_t>(AddNewProperty(name, kTextureKind, sizeof(TexturePropertySlot), 0))];
        // The new value is all zero bytes, and a zero vector offset would pass for a valid one. A
        // default slot is written over it so that the vectors count as missing.
        WriteSlot(offset, TexturePropertySlot());
    }
    TexturePropertySlot slot = GetTextureSlotAtOffset(offset);
    slot.SetTexture(textureID, dimension, name);
    WriteSlot(offset, slot);
}

void ShaderPropertySheet::StoreScaleAndOffset(FastPropertyName name, Vector4f scaleOffset)
{
    const int slotOffset = GetOrCreateTextureOffset(name);
    TexturePropertySlot slot = GetTextureSlotAtOffset(slotOffset);
    // Adds "_ST" alone. EnsureDerivedVectors would also append the other two vectors, and nothing
    // here would fill their zeros.
    if (slot.scaleOffsetOffset < 0)
    {
        slot.scaleOffsetOffset = GetOrAddDerivedVector(name, "_ST");
        WriteSlot(slotOffset, slot);
    }
    // Values a hair from identity snap to it as a pair, so sheets compare and hash alike.
    if (std::fabs(scaleOffset.x - 1.0f) <= kScaleOffsetSnap && std::fabs(scaleOffset.y - 1.0f) <= kScaleOffsetSnap)
    {
        // Both components must be close: (1.0000005, 1) becomes (1, 1), but (1.0000005, 2) is
        // stored unchanged. A NaN fails the test and is stored as given.
        scaleOffset.x = 1.0f;
        scaleOffset.y = 1.0f;
    }
    if (std::fabs(scaleOffset.z) <= kScaleOffsetSnap && std::fabs(scaleOffset.w) <= kScaleOffsetSnap)
    {
        scaleOffset.z = 0.0f;
        scaleOffset.w = 0.0f;
    }
    WriteVector(slot.scaleOffsetOffset, scaleOffset);
}

void ShaderPropertySheet::SetTextureScaleAndOffset(FastPropertyName name, const Vector2f& scale, const Vector2f& offset)
{
    StoreScaleAndOffset(name, Vector4f(scale.x, scale.y, offset.x, offset.y));
}

void ShaderPropertySheet::SetTextureScaleOrOffsetComponent(FastPropertyName name, int component, float value)
{
    KS_ASSERT(component >= 0 && component < 4);
    const int slotOffset = GetOrCreateTextureOffset(name);
    // A slot without "_ST" has a negative offset, which reads as (1, 1, 0, 0). Setting component 2
    // to 0.5 on it therefore stores (1, 1, 0.5, 0). The result goes through the same snapping as a
    // full assignment, so the untouched component of a pair may snap too.
    const Vector4f current = GetScaleAndOffset(GetTextureSlotAtOffset(slotOffset).scaleOffsetOffset);
    float components[4] = {current.x, current.y, current.z, current.w};
    components[component] = value;
    StoreScaleAndOffset(name, Vector4f(components[0], components[1], components[2], components[3]));
}

// The entry's vector offsets are stored as given and later calls write through them, so they must
// be offsets of this sheet. Only the slot is restored; the values of its derived vectors stay as
// they are.
void ShaderPropertySheet::SetTextureEntry(FastPropertyName name, const TexturePropertySlot& entry)
{
    int offset = FindTextureOffset(name);
    if (offset < 0)
        offset = m_Offsets[static_cast<size_t>(AddNewProperty(name, kTextureKind, sizeof(entry), 0))];
    WriteSlot(offset, entry);
}
