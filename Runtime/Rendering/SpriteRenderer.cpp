#include "Runtime/Rendering/SpriteRenderer.h"

#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
// The sprite's size in units and the lower-left corner of its unflipped bounds at the origin.
bool FitOfSprite(Kestrum::Component& renderer, UI::RectTransform::SpriteFit& fit)
{
    const Sprite* sprite = static_cast<SpriteRenderer&>(renderer).GetSprite().Deref();
    if (sprite == nullptr || sprite->GetPixelsToUnits() == 0.0f)
        return false;
    fit.size = Vector2f(sprite->GetRect().width / sprite->GetPixelsToUnits(),
                        sprite->GetRect().height / sprite->GetPixelsToUnits());
    const AABB bounds = sprite->GetBounds(Vector2f(0.0f, 0.0f), false, false);
    fit.boundsMin = Vector2f(bounds.m_Center.x - bounds.m_Extent.x, bounds.m_Center.y - bounds.m_Extent.y);
    return true;
}
}

void SpriteRenderer::InitializeClass()
{
    UI::RectTransform::SetSpriteFitQuery(&FitOfSprite);
}

void SpriteRenderer::CleanupClass()
{
    UI::RectTransform::SetSpriteFitQuery(nullptr);
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererSprite, label, mode) {}

SpriteRenderer::~SpriteRenderer() = default;

int32_t SpriteRenderer::GetDynamicClassID() const
{
    return kClassID;
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = m_Sprite.Deref();
    m_LocalAABB = sprite != nullptr ? sprite->GetBounds(Vector2f(0.0f, 0.0f), false, false) : kEmptyAABB;
}

template<class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
}

IMPLEMENT_OBJECT_TRANSFER(SpriteRenderer)
