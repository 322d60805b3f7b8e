/*
 * Builds small canvas scenes for the tests: game objects, canvases and renderers with hand-made
 * meshes. The helpers stack, a quad going through the mesh helper and both meshes and canvases
 * through the child helper, which decides whether an object joins the caller's list of roots.
 * Objects are owned by that list and meshes by a second one, so callers should destroy the roots
 * first and the meshes after them.
 */
#include "Tests/Runtime/UICanvas/CanvasSceneTestSupport.h"

#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <algorithm>

namespace kestrum::test
{
Kestrum::GameObject* NewCanvasChild(const char* name, Kestrum::GameObject* parent,
                                    std::vector<Kestrum::GameObject*>& roots)
{
    Kestrum::GameObject* object = NewGameObject(name);
    // This SetParent keeps the child's world place, so a parent that is already moved or scaled
    // does not carry the new child along; add children before placing the parent. Only parentless
    // objects enter roots, because destroying a root's hierarchy takes its children with it.
    if (parent != nullptr)
        TransformOf(*object).SetParent(&TransformOf(*parent));
    else
        roots.push_back(object);
    return object;
}

UI::Canvas* NewCanvasObject(const char* name, Kestrum::GameObject* parent, int32_t mode,
                            std::vector<Kestrum::GameObject*>& roots)
{
    Kestrum::GameObject* object = NewCanvasChild(name, parent, roots);
    // Inactive while it is assembled, so that the canvas is first enabled with its RectTransform
    // present and its mode already stored.
    object->SetActive(false);
    AddComponent(*object, UI::RectTransform::kClassID, nullptr, nullptr);
    auto* canvas = AddNewComponent<UI::Canvas>(*object);
    canvas->SetStoredRenderMode(mode);
    object->SetActive(true);
    return canvas;
}

UI::CanvasRenderer* NewCanvasMesh(const char* name, Kestrum::GameObject* parent, const std::vector<float>& positions,
                                  const std::vector<float>& uvs, const std::vector<uint16_t>& indices,
                                  const ColorRGBAf& colour, Material* material,
                                  std::vector<Kestrum::GameObject*>& roots,
                                  std::vector<std::unique_ptr<Produced<Mesh>>>& meshes)
{
    auto* renderer = AddNewComponent<UI::CanvasRenderer>(*NewCanvasChild(name, parent, roots));
    auto mesh = std::make_unique<Produced<Mesh>>();
    SetChannel(**mesh, kShaderChannelVertex, kChannelFormatFloat, 3, positions);
    SetChannel(**mesh, kShaderChannelTexCoord0, kChannelFormatFloat, 2, uvs);
    SetIndices(**mesh, indices);
    SharedMeshData& data = (*mesh)->GetSharedMeshData();
    // One submesh spans the whole index buffer; a quad's 12 floats and 6 indices give vertexCount
    // 4 and indexCount 6.
    data.m_SubMeshes.resize(1);
    data.m_SubMeshes[0].firstByte = 0;
    data.m_SubMeshes[0].indexCount = uint32_t(indices.size());
    data.m_SubMeshes[0].firstVertex = 0;
    data.m_SubMeshes[0].vertexCount = uint32_t(positions.size() / 3);
    // Starts from the first vertex rather than zero, which would stretch the bounds to the origin,
    // and so needs a non-empty positions. For a quad from (30, -170) to (270, 130) the box gets
    // centre (150, -20) and half size (120, 150); z is left flat at 0.
    Vector3f low(positions[0], positions[1], 0), high = low;
    for (size_t i = 0; i + 2 < positions.size(); i += 3)
    {
        low = Vector3f(std::min(low.x, positions[i]), std::min(low.y, positions[i + 1]), 0);
        high = Vector3f(std::max(high.x, positions[i]), std::max(high.y, positions[i + 1]), 0);
    }
    (*mesh)->SetLocalAABB(AABB((low + high) * 0.5f, (high - low) * 0.5f));
    renderer->SetMesh(mesh->object);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(material, 0);
    renderer->SetColor(colour);
    // Moving the unique_ptr leaves the mesh where it is, so the pointer given to SetMesh holds for
    // as long as this entry does.
    meshes.push_back(std::move(mesh));
    return renderer;
}

UI::CanvasRenderer* NewCanvasQuad(const char* name, Kestrum::GameObject* parent, const Vector4f& rect,
                                  const ColorRGBAf& colour, Material* material,
                                  std::vector<Kestrum::GameObject*>& roots,
                                  std::vector<std::unique_ptr<Produced<Mesh>>>& meshes)
{
    const float x0 = rect.x, y0 = rect.y, x1 = rect.z, y1 = rect.w;
    return NewCanvasMesh(name, parent, {x0, y0, 0, x0, y1, 0, x1, y1, 0, x1, y0, 0}, {0, 0, 0, 1, 1, 1, 1, 0},
                         {0, 1, 2, 2, 3, 0}, colour, material, roots, meshes);
}

void DestroyDefaultCanvasMaterial()
{
    if (Material* material = GetDefaultCanvasMaterial())
    {
        // The material goes before the shader it uses, and the cached pointers are forgotten last,
        // so that no later lookup returns a deleted object.
        DeleteObjectImmediately(material);
        DeleteObjectImmediately(GetBuiltinUIDefaultShader());
    }
    ForgetDefaultCanvasMaterial();
}
}
