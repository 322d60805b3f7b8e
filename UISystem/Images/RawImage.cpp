/*
 * Draws a texture as a single quad and picks which texture that is. Changing the texture or its
 * region only marks the graphic dirty; OnPopulateMesh later reads the current values and builds
 * the quad. The rect never follows the texture by itself: SizeToTexture has to be called for that.
 */
#include "UISystem/Images/RawImage.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Textures/Texture.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Rect;
using KestrumEngine::Texture;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using ui_graphics::Exists;

RawImage::RawImage()
{
    m_UseLegacyMeshGeneration = false;
}

Texture* RawImage::get_mainTexture()
{
    if (Exists(m_DisplayTexture))
        return m_DisplayTexture;
    // The material is tested before its texture is read, so a missing material or one without a
    // texture falls through to the base class.
    KestrumEngine::Material* material = get_material();
    if (Exists(material) && Exists(material->get_baseTexture()))
        return material->get_baseTexture();
    return Graphic::get_mainTexture();
}

void RawImage::set_displayTexture(Texture* value)
{
    if (KestrumEngine::Object::op_Equality(m_DisplayTexture, value))
        return;
    m_DisplayTexture = value;
    // The vertices depend on the texture too, since OnPopulateMesh emits no quad without one.
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::set_textureRegion(Rect value)
{
    if (m_TextureRegion == value)
        return;
    m_TextureRegion = value;
    // The region ends up only in the quad's texture coordinates, so the material stays valid.
    SetVerticesDirty();
}

void RawImage::SizeToTexture()
{
    Texture* texture = get_mainTexture();
    if (!Exists(texture))
        return;
    // A 256 by 128 texture with a region 0.5 wide and 1 high gives 128 by 128.
    const float width = KestrumEngine::Mathf::Round(texture->get_width() * m_TextureRegion.width);
    const float height = KestrumEngine::Mathf::Round(texture->get_height() * m_TextureRegion.height);
    KestrumEngine::RectTransform* rect = get_rectTransform();
    // With both anchors at one point sizeDelta is the size itself; between stretched anchors it
    // would be added to their span.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2(width, height));
}

void RawImage::OnPopulateMesh(VertexHelper* vertices)
{
    Texture* texture = get_mainTexture();
    // Clearing comes before the texture test, so a missing texture leaves an empty mesh instead of
    // the old quad.
    vertices->Reset();
    if (!Exists(texture))
        return;
    const Rect r = GetPixelAdjustedRect();
    const float left = r.x, bottom = r.y, right = r.x + r.width, top = r.y + r.height;
    const KestrumEngine::Color32 colour(m_Color);
    const Rect uv = m_TextureRegion;
    // Corners run bottom left, top left, top right, bottom right. A region with x 0.25 and width
    // 0.5 puts 0.25 on the left edge and 0.75 on the right.
    vertices->AppendVertex(Vector3(left, bottom, 0), colour, Vector2(uv.x, uv.y));
    vertices->AppendVertex(Vector3(left, top, 0), colour, Vector2(uv.x, uv.y + uv.height));
    vertices->AppendVertex(Vector3(right, top, 0), colour, Vector2(uv.x + uv.width, uv.y + uv.height));
    vertices->AppendVertex(Vector3(right, bottom, 0), colour, Vector2(uv.x + uv.width, uv.y));
    // The indices rely on the append order above; both triangles share the diagonal from corner 0
    // to corner 2.
    vertices->AppendTriangle(0, 1, 2);
    vertices->AppendTriangle(2, 3, 0);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_CLASS(
    RawImage, UISystemAssembly, "KestrumEngine.UI", "RawImage", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Raw Image", 12)),
    CORVANE_FIELD(m_DisplayTexture, corvane::kFieldPrivate)
        .With(Attribute<KestrumEngine::Serialization::FormerlySerializedAsAttribute>("m_Tex"),
              Attribute<SerializeField>()),
    CORVANE_FIELD(m_TextureRegion, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_METHOD(get_mainTexture), CORVANE_METHOD(get_displayTexture), CORVANE_METHOD(set_displayTexture),
    CORVANE_METHOD(get_textureRegion), CORVANE_METHOD(set_textureRegion), CORVANE_METHOD(SetNativeSize),
    CORVANE_METHOD(SizeToTexture),
    CORVANE_METHOD_NAMED("OnPopulateMesh", static_cast<void (RawImage::*)(VertexHelper*)>(&RawImage::OnPopulateMesh)))
