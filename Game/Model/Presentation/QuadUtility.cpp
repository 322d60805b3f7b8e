/*
 * Builds a unit quad mesh once, gives game objects their own copies of it, and maps pixel areas of
 * a texture onto those copies. The usual path is EnsureQuadMesh for the mesh, PixelRect for the
 * area and SetUVs to write it. All of it depends on one corner order: bottom left, bottom right,
 * top left, top right.
 */
#include "Game/Model/Presentation/QuadUtility.h"

#include "Game/Model/PlatformServices/Components/SheetSpriteSource.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Resources/Resources.h"

namespace
{
// Seen by the collector: global data is scanned.
KestrumEngine::Mesh* s_SharedQuad = nullptr;

// Uses the engine's equality instead of a pointer comparison, so an object that was destroyed
// counts as gone although its pointer is not null.
bool QuadObjectAlive(KestrumEngine::Object* object)
{
    return !KestrumEngine::Object::op_Equality(object, nullptr);
}
}

KestrumEngine::Mesh* QuadUtility::GetSharedQuad()
{
    if (QuadObjectAlive(s_SharedQuad))
        return s_SharedQuad;
    using KestrumEngine::Vector2;
    using KestrumEngine::Vector3;
    KestrumEngine::Mesh* quad = KestrumEngine::Mesh::New();
    quad->set_name(corvane::String::New("SharedQuad"));
    quad->set_hideFlags(KestrumEngine::HideFlags::HideAndDontSave);
    // The corners lie 0.5 from the origin, so the quad is centred and one unit wide and high. The
    // UV array must use the same corner order.
    auto* vertices = corvane::Array<Vector3>::New(4);
    (*vertices)[0] = Vector3(-0.5f, -0.5f, 0.0f);
    (*vertices)[1] = Vector3(0.5f, -0.5f, 0.0f);
    (*vertices)[2] = Vector3(-0.5f, 0.5f, 0.0f);
    (*vertices)[3] = Vector3(0.5f, 0.5f, 0.0f);
    auto* uv = corvane::Array<Vector2>::New(4);
    (*uv)[0] = Vector2(0.0f, 0.0f);
    (*uv)[1] = Vector2(1.0f, 0.0f);
    (*uv)[2] = Vector2(0.0f, 1.0f);
    (*uv)[3] = Vector2(1.0f, 1.0f);
    auto* triangles = corvane::Array<int32_t>::New(6);
    // Two triangles share the edge between corners 1 and 2. Both run in the same turning
    // direction, so they face the same way; reversing one would turn it away from the other.
    const int32_t order[] = {0, 2, 1, 2, 3, 1};
    for (size_t i = 0; i < 6; ++i)
        (*triangles)[i] = order[i];
    // The vertices go in first because the triangle indices refer to them.
    quad->set_vertices(vertices);
    quad->set_uv(uv);
    quad->set_triangles(triangles);
    s_SharedQuad = quad;
    return quad;
}

KestrumEngine::Mesh* QuadUtility::EnsureQuadMesh(KestrumEngine::GameObject* object)
{
    auto* renderer = object->GetComponent<KestrumEngine::MeshRenderer>();
    if (!QuadObjectAlive(renderer))
    {
        renderer = object->AddComponent<KestrumEngine::MeshRenderer>();
        // Set only on a renderer added here; one that was already on the object keeps its
        // settings.
        renderer->set_shadowCastingMode(KestrumEngine::Rendering::ShadowCastingMode::Off);
        renderer->set_receiveShadows(false);
    }
    auto* filter = object->GetComponent<KestrumEngine::MeshFilter>();
    if (!QuadObjectAlive(filter))
        filter = object->AddComponent<KestrumEngine::MeshFilter>();
    // The copy lets SetUVs change one object without touching the others. Each call sets a fresh
    // copy, so UVs written to the earlier mesh must be written again.
    KestrumEngine::Mesh* copy = KestrumEngine::Object::Instantiate<KestrumEngine::Mesh>(GetSharedQuad());
    filter->set_mesh(copy);
    return copy;
}

KestrumEngine::Rect QuadUtility::PixelRect(float x, float y, float width, float height, float textureWidth,
                                           float textureHeight)
{
    // On a 256 by 128 texture, x 64, y 32, width 64 and height 32 give the edges 0.25, 0.25, 0.5
    // and 0.5. The texture sizes must not be zero.
    return KestrumEngine::Rect::FromEdges(x / textureWidth, y / textureHeight, (x + width) / textureWidth,
                                          (y + height) / textureHeight);
}

KestrumEngine::Material* QuadUtility::ResolveMaterial(SheetSpriteSource* source)
{
    if (source == nullptr)
        return nullptr;
    if (QuadObjectAlive(source->material))
        return source->material;
    if (source->resourcePath == nullptr)
        return nullptr;
    return KestrumEngine::Resources::Load<KestrumEngine::Material>(source->resourcePath);
}

// The mesh must have the four corners of the shared quad in their order. Pass a copy from
// EnsureQuadMesh, since writing to the shared quad would change every copy made later.
void QuadUtility::SetUVs(KestrumEngine::Mesh* mesh, KestrumEngine::Rect rectangle)
{
    using KestrumEngine::Vector2;
    auto* uv = corvane::Array<Vector2>::New(4);
    const float right = rectangle.x + rectangle.width;
    const float top = rectangle.y + rectangle.height;
    (*uv)[0] = Vector2(rectangle.x, rectangle.y);
    (*uv)[1] = Vector2(right, rectangle.y);
    (*uv)[2] = Vector2(rectangle.x, top);
    (*uv)[3] = Vector2(right, top);
    mesh->set_uv(uv);
}
