#pragma once

#include "Runtime/Rendering/BaseRenderer.h"

#include <cstddef>

class ShaderPropertySheet;

// A renderer that exists for one frame only: submitted during the frame with a fixed matrix and
// bounds, drawn by the cameras that see its list, destroyed when the list is cleared.
class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // One-frame renderers come and go every frame; their allocation is the class's own (label
    // Renderer here, a block pool for canvas batches), and the owning list deletes them.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Layers above 31 draw on layer 0. World bounds are the local bounds moved by the matrix.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int32_t materialInstanceID, int32_t layer,
                    uint8_t castShadows, uint8_t receiveShadows);

    int32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int32_t) const override { return m_Material.GetInstanceID(); }
    // The matrix and bounds are set once, by Initialize.
    void UpdateTransformInfo() override {}
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    // The renderer's own property values, empty at first.
    ShaderPropertySheet& GetProperties() { return *m_Properties; }

private:
    PPtr<Material> m_Material;
    ShaderPropertySheet* m_Properties;
    int32_t m_Layer;
};
