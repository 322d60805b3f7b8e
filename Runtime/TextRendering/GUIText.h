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

    const CoreString& GetText() const { return m_Text; }
    void SetText(const CoreString& text) { m_Text = text; }
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }

private:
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
