#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

class Mesh;

namespace TextRenderingPrivate
{
class Font;

// Text in the 3D scene: fills a hidden mesh of its own from the text mesh cache, scaled by the
// character size and placed by anchor, alignment and depth offset, and hands it to the mesh
// renderer of its game object (which it requires). The mesh is made again on awake, on a new text
// and after every dynamic font rebuild; other changes wait for one of those.
class TextMesh : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 102;
    static constexpr char kClassName[] = "TextMesh";

    // The message the renderer set-up answers and the font rebuild that remakes every text mesh.
    static void InitializeClass();
    static void CleanupClass();

    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    int32_t GetDynamicClassID() const override;
    void Reset() override;
    void AwakeFromLoad(int32_t mode) override;
    void PrepareForDestruction() override;
    DECLARE_OBJECT_TRANSFER()

    const CoreString& GetText() const { return m_Text; }
    // Stores and regenerates a text that differs from the current one (in length or bytes); false
    // for an equal text, which changes nothing.
    bool SetText(const CoreString& text);

    // The font the text is made with: its own when it resolves, else the built-in one.
    Font* GetFont() const;
    void SetFont(Font* font);
    // Created on first use; hidden, never saved.
    Mesh* GetOwnedMesh();

    // The mesh renderer of an active game object takes the owned mesh, and the font's default
    // material when its first material slot holds none that resolves.
    void SetupRenderer();
    // Fills the owned mesh from the cache's text for the current settings.
    void Regenerate();

    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    // 0..8, row-major from the upper left.
    int16_t m_Anchor = 0;
    // 0 left, 1 centre, 2 right.
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    uint8_t m_RichText = 1;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);

private:
    CoreString m_Text;
    PPtr<Font> m_Font;
    int32_t m_OwnedMesh = 0;
};
}
