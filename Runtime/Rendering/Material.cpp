#include "Runtime/Rendering/Material.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
constexpr int32_t kAwakeFromCode = 4;
// Hidden, not saved and not unloaded with the scene.
constexpr int32_t kDefaultMaterialHideFlags = 61;

int32_t s_DefaultMaterial = 0;
}

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material() = default;

int32_t Material::GetDynamicClassID() const
{
    return kClassID;
}

Material* Material::CreateNew(int32_t shaderInstanceID, int32_t hideFlags)
{
    Material* material =
        static_cast<Material*>(ClassRegistry::Produce(kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->Reset();
    material->m_Shader.SetInstanceID(shaderInstanceID);
    material->AwakeFromLoad(kAwakeFromCode);
    return material;
}

Material* GetDefaultMaterial()
{
    if (Material* cached = static_cast<Material*>(InstanceIDToObject(s_DefaultMaterial)))
        return cached;
    Material* material = Material::CreateNew(0, kDefaultMaterialHideFlags);
    s_DefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void CleanupMaterialClass()
{
    s_DefaultMaterial = 0;
}

template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    NamedObject::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
}

IMPLEMENT_OBJECT_TRANSFER(Material)
