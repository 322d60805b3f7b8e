#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/GUI/GUIElement.h"
#include "Runtime/TextRendering/FontLayout.h"

namespace TextRenderingPrivate
{
// A text placed on the screen by its transform's position in viewport coordinates. It keeps no
// generated state: every draw asks the text mesh cache for the mesh of its current settings.
class GUIText : public GUIElement
{
public:
    typedef GUIElement Super;
    static constexpr int32_t kClassID = 132;
    static constexpr char kClassName[] = "GUIText";

    GUIText(MemoryLabel label, ObjectCreationMode mode);
    ~GUIText() override;

    int32_t GetDynamicClassID() const override;
    void Reset() override;
    DECLARE_OBJECT_TRANSFER()

    // Draws the text's mesh with its material (its own, else its font's), with pixel-exact placement
    // when pixel correct; nothing for an empty text or without a font and material.
    void Draw(const Rectf& cameraRect) override;
    // The text block in screen pixels (y up, before the alignment shift a draw adds); empty for an
    // empty text or without a font.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    const CoreString& GetText() const { return m_Text; }
    // Stored only: the next draw makes the text anew.
    void SetText(const CoreString& text) { m_Text = text; }
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect ? 1 : 0; }
    void SetFontSize(int32_t size) { m_FontSize = size; }
    void SetFont(Font* font);
    void SetMaterial(Object* material);

private:
    struct Placement;
    // The cache's text for the current settings with its font, material and anchor offset; false
    // (after the default-font errors where they apply) when nothing can be drawn.
    bool Prepare(Placement& placement, bool needsMaterial);

    CoreString m_Text;
    // 0..8, row-major from the upper left.
    int16_t m_Anchor = 0;
    // 0 left, 1 centre, 2 right, 3 by the anchor's column.
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0.0f, 0.0f);
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Object> m_Material;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    uint8_t m_PixelCorrect = 1;
    uint8_t m_RichText = 1;
};
}
