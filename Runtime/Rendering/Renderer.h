#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Material.h"

// The base of the components that draw their game object: holds the materials it draws with.
// Serialized: the component part, then "m_Materials".
class Renderer : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 25;
    static constexpr char kClassName[] = "Renderer";

    Renderer(MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    DECLARE_OBJECT_TRANSFER()

    // The material at the index by instance ID; the list grows (with empty entries) to reach it.
    void SetMaterial(int32_t materialInstanceID, int32_t index);
    int32_t GetMaterialCount() const { return static_cast<int32_t>(m_Materials.size()); }
    // 0 past the end.
    int32_t GetMaterialInstanceID(int32_t index) const;

private:
    dynamic_array<PPtr<Material>> m_Materials;
};

template<>
inline constexpr bool kIsAbstractClass<Renderer> = true;

// Draws the mesh of its game object's MeshFilter.
class MeshRenderer : public Renderer
{
public:
    typedef Renderer Super;
    static constexpr int32_t kClassID = 23;
    static constexpr char kClassName[] = "MeshRenderer";

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    int32_t GetDynamicClassID() const override;
};
