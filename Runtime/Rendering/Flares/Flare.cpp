#include "Runtime/Rendering/Flares/Flare.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Textures/Texture.h"

#include <algorithm>

Flare::Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Flare::~Flare() = default;

int32_t Flare::GetDynamicClassID() const
{
    return kClassID;
}

void Flare::SetElements(const FlareElement* elements, int32_t count)
{
    const int32_t kept = std::clamp(count, 0, kMaxElements);
    m_Elements.assign(elements, elements + kept);
}

Texture* Flare::GetTexture() const
{
    Object* object = m_Texture.Deref();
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
    const int32_t side = layout - 1;
    return side * side;
}
