#pragma once

#include "ScriptAPI/Math/Vector4.h"
#include "UISystem/Graphics/GraphicModifiers.h"
#include "UISystem/Images/MaskedGraphic.h"

namespace KestrumEngine
{
class Sprite;
}

// The UI image lives in the script namespace's C++ twin: the engine has an image class of its own.
namespace KestrumEngine::UI
{
// How an image lays its sprite over its rect.
enum class ImageType : int32_t
{
    Simple = 0, // stretched
    Sliced = 1, // borders kept, centre stretched
    Tiled = 2,  // borders kept, centre repeated
    Filled = 3, // a part revealed by the fill settings
};
CORVANE_DECLARE_ENUM(ImageType)

// How a filled image reveals its sprite.
enum class FillMethod : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};
CORVANE_DECLARE_ENUM(FillMethod)

// The UI graphic that draws a sprite: stretched, nine-sliced, tiled or partly revealed. It answers
// layout queries with the sprite's size and can refuse touches on transparent texels.
class Image : public MaskedGraphic, public IRaycastFilter
{
    CORVANE_CLASS(Image, MaskedGraphic)
    using Vector4 = KestrumEngine::Vector4;

    // Images always build through the vertex builder.
    Image() { m_UseLegacyMeshGeneration = false; }

    KestrumEngine::Sprite* get_sprite() { return m_Sprite; }
    void set_sprite(KestrumEngine::Sprite* value);
    // The sprite drawn: the override while it is alive, else the sprite.
    KestrumEngine::Sprite* get_overrideSprite();
    void set_overrideSprite(KestrumEngine::Sprite* value);
    ImageType get_type() { return m_Type; }
    void set_type(ImageType value);
    bool get_preserveAspect() { return m_PreserveAspect; }
    void set_preserveAspect(bool value);
    bool get_fillCenter() { return m_FillCenter; }
    void set_fillCenter(bool value);
    FillMethod get_fillMethod() { return m_FillMethod; }
    // A new method starts again from origin 0.
    void set_fillMethod(FillMethod value);
    float get_fillAmount() { return m_FillAmount; }
    void set_fillAmount(float value);
    bool get_fillClockwise() { return m_FillClockwise; }
    void set_fillClockwise(bool value);
    int32_t get_fillOrigin() { return m_FillOrigin; }
    void set_fillOrigin(int32_t value);
    float get_eventAlphaThreshold() { return m_EventAlphaThreshold; }
    void set_eventAlphaThreshold(float value) { m_EventAlphaThreshold = value; }

    bool get_hasBorder();
    // Sprite pixels per canvas unit.
    float get_pixelsPerUnit();
    KestrumEngine::Texture* get_mainTexture() override;
    void SetNativeSize() override;
    void OnPopulateMesh(VertexHelper* vertices) override;
    using Graphic::OnPopulateMesh;

    void OnBeforeSerialize() {}
    // Repairs fill settings loaded out of range.
    void OnAfterDeserialize();

    // The layout element.
    void CalculateLayoutInputHorizontal() {}
    void CalculateLayoutInputVertical() {}
    float get_minWidth() { return 0.0f; }
    float get_minHeight() { return 0.0f; }
    float get_preferredWidth();
    float get_preferredHeight();
    float get_flexibleWidth() { return -1.0f; }
    float get_flexibleHeight() { return -1.0f; }
    int32_t get_layoutPriority() { return 0; }

    // Whether the texel under the point is opaque enough.
    bool IsRaycastPointValid(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera) override;

    // A point of the rect (from its lower-left corner) as a pixel position in the sprite.
    KestrumEngine::Vector2 MapCoordinate(KestrumEngine::Vector2 local, KestrumEngine::Rect rect);
    // Both borders of an axis scaled alike so that they meet when the rect is narrower than they are.
    static Vector4 AdjustBorders(Vector4 border, KestrumEngine::Rect rect);
    // The quad of the sprite's opaque part in the rect: x0, y0, x1, y1.
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect);

    KestrumEngine::Sprite* m_Sprite = nullptr;
    KestrumEngine::Sprite* m_OverrideSprite = nullptr;
    ImageType m_Type = ImageType::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    int32_t m_FillOrigin = 0;
    float m_EventAlphaThreshold = 1.0f;

    // Tiled layouts past this many vertices are drawn stretched.
    static constexpr int32_t kMaxTiledVertices = 65000;

private:
    void GenerateSimpleSprite(VertexHelper* vertices, bool preserveAspect);
    void GenerateSlicedSprite(VertexHelper* vertices);
    void GenerateTiledSprite(VertexHelper* vertices);
    void GenerateFilledSprite(VertexHelper* vertices, bool preserveAspect);
};
}
