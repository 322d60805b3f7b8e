#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Shaders/ShaderClassID.h"

class ThreadSharedObject;

// Device objects a material keeps for one pass: four reference-counted objects, each with a word of
// its own, and the order in which they were last used.
struct MaterialPassCacheEntry
{
    struct Slot
    {
        ThreadSharedObject* object;
        uintptr_t word;
    };
    static constexpr int kSlotCount = 4;
    Slot slots[kSlotCount];
    uint8_t useOrder[kSlotCount];
};

// A shader with its property values, as renderers reference it. Holds its shader reference
// ("m_Shader") after the name; the property sheet comes with the material system.
class Material : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 21;
    static constexpr char kClassName[] = "Material";

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // A new run-time material of the shader (0: none), reset and awoken as created from code.
    static Material* CreateNew(int32_t shaderInstanceID, int32_t hideFlags);

    int32_t GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }

    // Keeps the entry (taking over its objects' references) and links the material into the list
    // of materials with cached entries.
    void AddPassCacheEntry(const MaterialPassCacheEntry& entry);
    const dynamic_array<MaterialPassCacheEntry>& GetPassCache() const { return m_PassCache; }
    // Releases every cached object (label GfxDevice) and resets the use order of each entry.
    void ClearPassCaches();
    // Clears the pass caches of every listed material and empties the list; run whenever a shader
    // is replaced, destroyed or reloaded.
    static void ClearAllPassCaches();

private:
    PPtr<Shader> m_Shader;
    dynamic_array<MaterialPassCacheEntry> m_PassCache;
    ListNode<Material> m_CacheListNode;
};

// The engine's default material: created on first use with no shader and hide flags 61, then
// cached until the class's clean-up forgets it.
Material* GetDefaultMaterial();
void CleanupMaterialClass();
