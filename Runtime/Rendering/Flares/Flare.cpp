/*
 * Serializes the lens flare asset and guards its element list and texture reference. Both loading
 * and SetElements cut the list to kMaxElements, which is what lets a geometry record take a
 * flare's elements whole. The texture is kept as an object reference that is resolved and checked
 * for its class on each read. GetFlareLayoutCellCount gives the image count against which sprite
 * lookup clamps its index.
 */
#include "Runtime/Rendering/Flares/Flare.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>

Flare::Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Flare::~Flare() = default;

int32_t Flare::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    const char* boolType = GetCommonString(kCommonBool);
    // The order of these calls is the stored order: 12 bytes of index, position and size, 16 of
    // colour and 4 of flags make the 32 of kMinimumStreamedSize.
    transfer.Transfer(imageIndex, "m_ImageIndex");
    transfer.Transfer(position, "m_Position");
    transfer.Transfer(size, "m_Size");
    transfer.Transfer(color, "m_Color");
    transfer.TransferWithTypeString(useLightColor, "m_UseLightColor", boolType);
    transfer.TransferWithTypeString(rotate, "m_Rotate", boolType);
    transfer.TransferWithTypeString(zoom, "m_Zoom", boolType);
    transfer.TransferWithTypeString(fade, "m_Fade", boolType);
    transfer.Align();
}

template<class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.TransferWithTypeString(m_Texture, "m_FlareTexture", "PPtr<Texture>");
    transfer.Transfer(m_TextureLayout, "m_TextureLayout");
    transfer.Transfer(m_Elements, "m_Elements");
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(m_UseFog, "m_UseFog", boolType);
    transfer.Align();
    // A file with more elements than a flare's geometry job takes keeps the first ones.
    if constexpr (TransferFunction::kIsReading)
    {
        if (m_Elements.size() > static_cast<size_t>(kMaxElements))
            m_Elements.resize_uninitialized(kMaxElements);
    }
}

IMPLEMENT_OBJECT_TRANSFER(Flare)

void Flare::SetElements(const FlareElement* elements, int32_t count)
{
    // A negative count becomes 0 and empties the list; 70 becomes 64.
    const int32_t kept = std::clamp(count, 0, kMaxElements);
    m_Elements.assign(elements, elements + kept);
}

Texture* Flare::GetTexture() const
{
    Object* object = m_Texture.Deref();
    // The reference may name any Object, so the class is tested before the cast; an object of
    // another class reads as no texture.
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetClassID(), Texture::kClassID))
        return nullptr;
    return static_cast<Texture*>(object);
}

void Flare::SetTexture(Texture* texture)
{
    m_Texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
}

int32_t GetFlareLayoutCellCount(int32_t layout)
{
    if (layout < 0)
        return 0;
    if (layout == 0)
        return 1 + 4;
    if (layout == 1)
        return 3 + 8;
    // Layout 4 has a side of 3 and so 9 images; layout 2 is a single image.
    const int32_t side = layout - 1;
    return side * side;
}
