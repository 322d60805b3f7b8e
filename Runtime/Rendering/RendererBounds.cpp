#include "Runtime/Rendering/RendererBounds.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SpriteRenderer.h"

namespace
{
// The renderer's bounds in its own local space; false when it has nothing to draw.
bool GetOwnLocalBounds(const Kestrum::GameObject& gameObject, const Renderer& renderer, AABB& bounds)
{
    if (ClassRegistry::IsDerivedFrom(renderer.GetDynamicClassID(), SpriteRenderer::kClassID))
    {
        const Sprite* sprite = static_cast<const SpriteRenderer&>(renderer).GetSprite().Deref();
        if (sprite == nullptr)
            return false;
        bounds = sprite->GetBounds(Vector2f(0.0f, 0.0f), false, false);
        return true;
    }
    const MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? PPtr<Mesh>(filter->GetMeshInstanceID()).Deref() : nullptr;
    if (mesh == nullptr)
        return false;
    bounds = mesh->GetLocalAABB();
    return true;
}
}

bool GetRendererLocalBounds(Kestrum::GameObject& gameObject, AABB& bounds)
{
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    const Renderer* renderer = gameObject.QueryComponent<Renderer>();
    // A renderer draws in its own transform's space, which is the game object's: its local bounds
    // need no further transformation.
    if (renderer == nullptr || !GetOwnLocalBounds(gameObject, *renderer, bounds) ||
        (bounds.m_Extent.x == 0.0f && bounds.m_Extent.y == 0.0f && bounds.m_Extent.z == 0.0f))
    {
        bounds = AABB(zero, zero);
        return false;
    }
    return true;
}
