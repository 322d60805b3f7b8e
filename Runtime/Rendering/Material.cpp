#include "Runtime/Rendering/Material.h"

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
constexpr int32_t kAwakeFromCode = 4;
// Hidden, not saved and not unloaded with the scene.
constexpr int32_t kDefaultMaterialHideFlags = 61;

int32_t s_DefaultMaterial = 0;

// Materials whose pass caches hold entries. Main thread.
List<Material>& CachedMaterials()
{
    static List<Material> materials;
    return materials;
}
}

Material::Material(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_PassCache(MemoryLabel::Material),
      m_CacheListNode(this)
{
}

Material::~Material()
{
    ClearPassCaches();
}

void Material::AddPassCacheEntry(const MaterialPassCacheEntry& entry)
{
    m_PassCache.push_back(entry);
    if (!m_CacheListNode.IsInList())
        CachedMaterials().push_back(m_CacheListNode);
}

void Material::ClearPassCaches()
{
    for (MaterialPassCacheEntry& entry : m_PassCache)
    {
        for (int slot = 0; slot < MaterialPassCacheEntry::kSlotCount; ++slot)
        {
            if (entry.slots[slot].object != nullptr)
                entry.slots[slot].object->Release(MemoryLabel::GfxDevice);
            entry.slots[slot] = MaterialPassCacheEntry::Slot{nullptr, 0};
            entry.useOrder[slot] = static_cast<uint8_t>(MaterialPassCacheEntry::kSlotCount - 1 - slot);
        }
    }
}

void Material::ClearAllPassCaches()
{
    List<Material>& materials = CachedMaterials();
    while (!materials.empty())
    {
        ListNode<Material>& first = materials.front();
        first.GetData()->ClearPassCaches();
        first.RemoveFromList();
    }
}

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
