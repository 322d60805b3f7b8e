/*
 * Feeds a panel plain geometry whose material, shader and quad count the test controls, so that
 * batching and drawing can be checked without a sprite or a label.
 */
#include "Tests/Support/UI/KitTestQuad.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"

namespace kestrum::test
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// A shader set by the test wins over the material's; a material that is no longer alive is not
// asked, and the result is then null.
KestrumEngine::Shader* KitTestQuad::get_shader()
{
    if (drawShader != nullptr)
        return drawShader;
    return KitAlive(drawMaterial) ? drawMaterial->get_shader() : nullptr;
}

void KitTestQuad::SetMaterial(KestrumEngine::Material* material)
{
    // The quad leaves its panel while it still reports the old material and joins again under the
    // new one.
    DetachFromPanel();
    drawMaterial = material;
    isChanged = true;
    AttachToPanel();
}

void KitTestQuad::FillGeometry(KitGrowableList<Vector3>* positions, KitGrowableList<Vector2>* uvs,
                               KitGrowableList<KestrumEngine::Color32>* colours)
{
    const KestrumEngine::Vector4 rect = DrawRect();
    const KestrumEngine::Color32 tint = KestrumEngine::Color32(color);
    // The bound is inclusive: extraQuads 0 gives one quad, 2 gives three quads and 12 vertices.
    for (int32_t quad = 0; quad <= extraQuads; ++quad)
    {
        // Corners run (x, y), (x, w), (z, w), (z, y); the texture coordinates and the four colours
        // below must keep this order and count.
        positions->Add(Vector3(rect.x, rect.y, 0.0f));
        positions->Add(Vector3(rect.x, rect.w, 0.0f));
        positions->Add(Vector3(rect.z, rect.w, 0.0f));
        positions->Add(Vector3(rect.z, rect.y, 0.0f));
        uvs->Add(Vector2(0.0f, 0.0f));
        uvs->Add(Vector2(0.0f, 1.0f));
        uvs->Add(Vector2(1.0f, 1.0f));
        uvs->Add(Vector2(1.0f, 0.0f));
        for (int i = 0; i < 4; ++i)
            colours->Add(tint);
    }
}
}

CORVANE_DEFINE_CLASS(kestrum::test::KitTestQuad, GameAssembly, "Tests.Kit", "KitTestQuad", corvane::kClassPublic)
