#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>

class Texture;

// One sprite of a lens flare: which image of the flare texture, where along the line from the
// light to the view axis (0 on the light, 1 on the axis), its size and colour, and how it follows
// the light.
struct FlareElement
{
    int32_t imageIndex = 0;
    float position = 0.0f;
    float size = 10.0f;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    uint8_t useLightColor = 1;
    uint8_t rotate = 0;
    uint8_t zoom = 0;
    uint8_t fade = 1;

    static const char* GetTypeString() { return "FlareElement"; }
    static constexpr size_t kMinimumStreamedSize = 32;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A lens flare asset: up to 64 elements drawn from one texture cut into images by its layout.
// Layouts: 0 one wide image over four small ones, 1 one wide, two medium and small ones, L >= 2 a
// grid of (L - 1) x (L - 1) images.
class Flare : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 121;
    static constexpr char kClassName[] = "Flare";
    static constexpr int32_t kMaxElements = 64;

    Flare(MemoryLabel label, ObjectCreationMode mode);
    ~Flare() override;

    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    const dynamic_array<FlareElement>& GetElements() const { return m_Elements; }
    // Keeps the first 64 elements.
    void SetElements(const FlareElement* elements, int32_t count);
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int32_t GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int32_t layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog != 0; }
    void SetUseFog(bool useFog) { m_UseFog = useFog ? 1 : 0; }

private:
    dynamic_array<FlareElement> m_Elements{MemoryLabel::Renderer};
    PPtr<Object> m_Texture;
    int32_t m_TextureLayout = 0;
    uint8_t m_UseFog = 1;
};

// How many images the layout cuts the texture into: 5 for layout 0, 11 for layout 1 (the small
// images fill the lower right quarter), (L - 1)^2 for a grid; 0 for a negative layout.
int32_t GetFlareLayoutCellCount(int32_t layout);
