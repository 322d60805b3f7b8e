#include "Runtime/Rendering/SpriteRenderer.h"

#include "Runtime/Serialization/TransferSlots.h"

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode) {}

SpriteRenderer::~SpriteRenderer() = default;

int32_t SpriteRenderer::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
}

IMPLEMENT_OBJECT_TRANSFER(SpriteRenderer)
