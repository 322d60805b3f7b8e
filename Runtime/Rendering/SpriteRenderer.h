#pragma once

#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Sprite.h"

// Draws a sprite. Serialized: the renderer part, then "m_Sprite".
class SpriteRenderer : public Renderer
{
public:
    typedef Renderer Super;
    static constexpr int32_t kClassID = 212;
    static constexpr char kClassName[] = "SpriteRenderer";

    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    // The sprite draw path is not built yet: a sprite renderer takes part in culling and sorting
    // but submits nothing.
    void Render(int) override {}
    // The sprite's rectangle; empty without a sprite.
    void UpdateLocalAABB() override;

    // The class's start-up and clean-up: rect transforms ask sprite renderers for their sprite's fit.
    static void InitializeClass();
    static void CleanupClass();

    // The sprite by instance ID (0: none).
    void SetSprite(int32_t spriteInstanceID)
    {
        m_Sprite.SetInstanceID(spriteInstanceID);
        MarkSceneNodeDirty();
    }
    const PPtr<Sprite>& GetSprite() const { return m_Sprite; }

private:
    PPtr<Sprite> m_Sprite;
};
