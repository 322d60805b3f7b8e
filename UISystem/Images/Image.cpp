/*
 * Draws a sprite into a UI rect and reports the size the sprite would like to have. Setters store
 * only real changes and mark the graphic dirty; OnPopulateMesh then picks a generator by image
 * type and fills the vertex builder. The drawing, texture and preferred size code shares
 * get_overrideSprite, which puts a live override before the assigned sprite. Sprite pixels become
 * rect units through get_pixelsPerUnit, so borders, padding and sizes must be divided by it before
 * they are combined with the rect.
 */
#include "UISystem/Images/Image.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteDataUtility.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/SetIfChanged.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Images/ImageMeshing.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>
#include <cmath>

using KestrumEngine::Color32;
using KestrumEngine::Rect;
using KestrumEngine::Sprite;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;
using KestrumEngine::Sprites::DataUtility;
using KestrumEngine::UI::FillMethod;
using KestrumEngine::UI::Image;
using KestrumEngine::UI::ImageType;
using ui_graphics::Exists;

namespace image_mesh
{
// Adds an upright rectangle, with corners running from min up to (min.x, max.y), across to max and
// down to (max.x, min.y). The uv corners run in the same order, so the picture is neither turned
// nor mirrored.
void AddQuad(VertexHelper* vertices, Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax)
{
    // Taken before the vertices are added, so quads can be appended one after another: the second
    // quad of a mesh starts at 4 and uses 4-5-6 and 6-7-4.
    const int32_t start = vertices->get_currentVertCount();
    vertices->AddVert(Vector3(min.x, min.y, 0.0f), color, Vector2(uvMin.x, uvMin.y));
    vertices->AddVert(Vector3(min.x, max.y, 0.0f), color, Vector2(uvMin.x, uvMax.y));
    vertices->AddVert(Vector3(max.x, max.y, 0.0f), color, Vector2(uvMax.x, uvMax.y));
    vertices->AddVert(Vector3(max.x, min.y, 0.0f), color, Vector2(uvMax.x, uvMin.y));
    vertices->AddTriangle(start, start + 1, start + 2);
    vertices->AddTriangle(start + 2, start + 3, start);
}

// Takes four free corners instead of a min and max, for shapes that are not upright rectangles.
// The corners must follow the outline, because both triangles share the edge from corner 0 to
// corner 2. Only x and y of each uv are used.
void AddQuad(VertexHelper* vertices, const Vector3 (&positions)[4], Color32 color, const Vector3 (&uvs)[4])
{
    const int32_t start = vertices->get_currentVertCount();
    for (int i = 0; i < 4; ++i)
        vertices->AddVert(positions[i], color, Vector2(uvs[i].x, uvs[i].y));
    vertices->AddTriangle(start, start + 1, start + 2);
    vertices->AddTriangle(start + 2, start + 3, start);
}
}

void Image::set_sprite(Sprite* value)
{
    // A sprite can change the texture and the preferred size as well as the vertices, so
    // everything is marked and not the vertices alone.
    if (SetIfChanged::SetClass(m_Sprite, value))
        SetAllDirty();
}

Sprite* Image::get_overrideSprite()
{
    // A destroyed override counts as none and gives way to the assigned sprite. That one may be
    // missing too, so callers test the result before using it.
    return Exists(m_OverrideSprite) ? m_OverrideSprite : m_Sprite;
}

void Image::set_overrideSprite(Sprite* value)
{
    if (SetIfChanged::SetClass(m_OverrideSprite, value))
        SetAllDirty();
}

void Image::set_type(ImageType value)
{
    if (SetIfChanged::SetStruct(m_Type, value))
        SetVerticesDirty();
}

void Image::set_preserveAspect(bool value)
{
    if (SetIfChanged::SetStruct(m_PreserveAspect, value))
        SetVerticesDirty();
}

void Image::set_fillCenter(bool value)
{
    if (SetIfChanged::SetStruct(m_FillCenter, value))
        SetVerticesDirty();
}

void Image::set_fillMethod(FillMethod value)
{
    // Setting the method it already has returns here and so keeps the origin.
    if (!SetIfChanged::SetStruct(m_FillMethod, value))
        return;
    SetVerticesDirty();
    // An origin number names a different side or corner under each method, and the linear methods
    // have fewer of them, so the old one cannot carry over. Callers setting both must set the
    // method first, or their origin is lost.
    m_FillOrigin = 0;
}

void Image::set_fillAmount(float value)
{
    // The clamp runs before the comparison: with 1 stored, setting 1.5 is no change and marks
    // nothing.
    if (SetIfChanged::SetStruct(m_FillAmount, std::clamp(value, 0.0f, 1.0f)))
        SetVerticesDirty();
}

void Image::set_fillClockwise(bool value)
{
    if (SetIfChanged::SetStruct(m_FillClockwise, value))
        SetVerticesDirty();
}

void Image::set_fillOrigin(int32_t value)
{
    if (SetIfChanged::SetStruct(m_FillOrigin, value))
        SetVerticesDirty();
}

bool Image::get_hasBorder()
{
    Sprite* sprite = get_overrideSprite();
    if (!Exists(sprite))
        return false;
    const Vector4 border = sprite->get_border();
    // The squared length is above zero as soon as one side has a border: (0, 0, 0, 2) gives 4.
    return border.x * border.x + border.y * border.y + border.z * border.z + border.w * border.w > 0.0f;
}

// The number of sprite pixels drawn per canvas unit. A sprite of 200 on a canvas with a reference
// of 100 gives 2, so a border of 64 pixels is 32 units wide. Either side falls back to 100 when
// its object is missing; with both missing the ratio is 1.
float Image::get_pixelsPerUnit()
{
    const float spritePixels = Exists(m_Sprite) ? m_Sprite->get_pixelsPerUnit() : 100.0f;
    KestrumEngine::Canvas* canvas = get_canvas();
    const float reference = Exists(canvas) ? canvas->get_referencePixelsPerUnit() : 100.0f;
    return spritePixels / reference;
}

KestrumEngine::Texture* Image::get_mainTexture()
{
    // The sprite's texture wins, then the material's own, and the shared white texture is the last
    // resort, which lets an image without a sprite show as plain colour.
    Sprite* sprite = get_overrideSprite();
    if (Exists(sprite))
        return sprite->get_texture();
    KestrumEngine::Material* material = get_material();
    if (Exists(material) && Exists(material->get_baseTexture()))
        return material->get_baseTexture();
    return s_WhiteTexture;
}

void Image::SetNativeSize()
{
    Sprite* sprite = get_overrideSprite();
    if (!Exists(sprite))
        return;
    const Rect size = sprite->get_rect();
    KestrumEngine::RectTransform* rect = get_rectTransform();
    // With both anchors at one point the size delta is the rect's whole size, not a difference
    // from the parent's, so the anchors must be joined first. A 128 by 64 sprite at a ratio of 2
    // then gets 64 by 32.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2(size.width / get_pixelsPerUnit(), size.height / get_pixelsPerUnit()));
    SetAllDirty();
}

// Loaded values bypass the setters, so their ranges are restored here.
void Image::OnAfterDeserialize()
{
    if (m_FillOrigin < 0)
        m_FillOrigin = 0;
    // Horizontal and vertical fills have origins 0 and 1, the radial ones 0 to 3. A vertical fill
    // loaded with origin 3 goes back to 0, while a radial one keeps it.
    const bool linear = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
    if ((linear && m_FillOrigin > 1) || (!linear && m_FillOrigin > 3))
        m_FillOrigin = 0;
    m_FillAmount = std::clamp(m_FillAmount, 0.0f, 1.0f);
}

float Image::get_preferredWidth()
{
    Sprite* sprite = get_overrideSprite();
    if (!Exists(sprite))
        return 0.0f;
    // Sliced and tiled images can stretch or repeat their middle, so they ask only for the
    // sprite's minimum size. Other types ask for the full sprite: 100 pixels at a ratio of 2
    // prefer 50 units.
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return DataUtility::GetMinSize(sprite).x / get_pixelsPerUnit();
    return sprite->get_rect().width / get_pixelsPerUnit();
}

float Image::get_preferredHeight()
{
    Sprite* sprite = get_overrideSprite();
    if (!Exists(sprite))
        return 0.0f;
    // Same choice as for the width, taken from the y side.
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return DataUtility::GetMinSize(sprite).y / get_pixelsPerUnit();
    return sprite->get_rect().height / get_pixelsPerUnit();
}

void Image::OnPopulateMesh(VertexHelper* vertices)
{
    // The simple and sliced generators use the sprite's data without testing it again, so an image
    // without a live sprite has to leave here with the plain graphic's mesh.
    if (!Exists(get_overrideSprite()))
    {
        Graphic::OnPopulateMesh(vertices);
        return;
    }
    // Only the simple and filled types receive the preserve-aspect setting; the sliced and tiled
    // ones span the rect whatever it says.
    switch (m_Type)
    {
    case ImageType::Simple: GenerateSimpleSprite(vertices, m_PreserveAspect); break;
    case ImageType::Sliced: GenerateSlicedSprite(vertices); break;
    case ImageType::Tiled: GenerateTiledSprite(vertices); break;
    case ImageType::Filled: GenerateFilledSprite(vertices, m_PreserveAspect); break;
    }
}

// Shrinks borders that do not fit the rect, each axis on its own. Borders of 30 and 10 in a width
// of 20 are scaled by 0.5 to 15 and 5, so they meet without overlapping and keep their proportion.
// The border is a by-value copy, so the pointers below change only what is returned.
Vector4 Image::AdjustBorders(Vector4 border, Rect rect)
{
    const float sizes[2] = {rect.width, rect.height};
    float* low[2] = {&border.x, &border.y};
    float* high[2] = {&border.z, &border.w};
    for (int axis = 0; axis < 2; ++axis)
    {
        const float combined = *low[axis] + *high[axis];
        // The test for zero keeps an axis without borders out of the division.
        if (combined != 0.0f && sizes[axis] < combined)
        {
            const float scale = sizes[axis] / combined;
            *low[axis] *= scale;
            *high[axis] *= scale;
        }
    }
    return border;
}

// Returns the drawn area as left, bottom, right and top in the rect's space. The sprite's padding
// is turned into fractions of its size, then applied to the rect: a sprite 100 wide with padding
// 10 left and 20 right has fractions 0.1 and 0.8, so in a rect from 0 to 200 it covers 20 to 160.
Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect)
{
    Sprite* sprite = get_overrideSprite();
    const Vector4 padding = DataUtility::GetPadding(sprite);
    const Rect spriteRect = sprite->get_rect();
    const Vector2 size(spriteRect.width, spriteRect.height);
    Rect r = GetPixelAdjustedRect();
    const float w = std::nearbyint(size.x);
    const float h = std::nearbyint(size.y);
    // A sprite of no size has no margins to divide out.
    Vector4 v(0.0f, 0.0f, 1.0f, 1.0f);
    if (w != 0.0f && h != 0.0f)
        v = Vector4(padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h);
    if (shouldPreserveAspect && size.x * size.x + size.y * size.y > 0.0f)
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.width / r.height;
        const Vector2 pivot = get_rectTransform()->get_pivot();
        // A sprite wider in proportion than the rect keeps the width and loses height. A 200 by
        // 100 sprite in a 100 by 100 rect becomes 50 high, and a pivot of 0.5 moves it up by half
        // of the 50 left over.
        if (spriteRatio > rectRatio)
        {
            const float oldHeight = r.height;
            r.height = r.width * (1.0f / spriteRatio);
            r.y += (oldHeight - r.height) * pivot.y;
        }
        else
        {
            // Here the height stays and the width shrinks. The pivot shares out the spare width: 0
            // keeps the image at the left edge, 1 puts it at the right.
            const float oldWidth = r.width;
            r.width = r.height * spriteRatio;
            r.x += (oldWidth - r.width) * pivot.x;
        }
    }
    return Vector4(r.x + r.width * v.x, r.y + r.height * v.y, r.x + r.width * v.z, r.y + r.height * v.w);
}

void Image::GenerateSimpleSprite(VertexHelper* vertices, bool preserveAspect)
{
    const Vector4 d = GetDrawingDimensions(preserveAspect);
    const Vector4 uv = DataUtility::GetOuterUV(get_overrideSprite());
    // Clearing first makes the quad the whole mesh, whatever the builder held before.
    vertices->Clear();
    image_mesh::AddQuad(vertices, Vector2(d.x, d.y), Vector2(d.z, d.w), Color32(m_Color), Vector2(uv.x, uv.y),
                        Vector2(uv.z, uv.w));
}

void Image::GenerateSlicedSprite(VertexHelper* vertices)
{
    // Without borders there is nothing to slice, so the sprite is stretched as a single quad, with
    // its proportions not preserved.
    if (!get_hasBorder())
    {
        GenerateSimpleSprite(vertices, false);
        return;
    }
    Sprite* sprite = get_overrideSprite();
    const Vector4 outer = DataUtility::GetOuterUV(sprite);
    const Vector4 inner = DataUtility::GetInnerUV(sprite);
    const float unit = get_pixelsPerUnit();
    const Vector4 padding = DataUtility::GetPadding(sprite) / unit;
    const Rect r = GetPixelAdjustedRect();
    // The border is brought to rect units before it is fitted, since AdjustBorders compares it
    // with the rect's size.
    const Vector4 b = AdjustBorders(sprite->get_border() / unit, r);

    // Four cut points from the lower left to the upper right; the loops take x from one and y from
    // another to form the grid. A rect from 0 to 100 with borders of 10 and no padding is cut at
    // 0, 10, 90 and 100.
    const Vector2 positions[4] = {
        Vector2(padding.x, padding.y) + Vector2(r.x, r.y),
        Vector2(b.x, b.y) + Vector2(r.x, r.y),
        Vector2(r.width - b.z, r.height - b.w) + Vector2(r.x, r.y),
        Vector2(r.width - padding.z, r.height - padding.w) + Vector2(r.x, r.y),
    };
    // These match the positions index for index. The corner cells therefore keep the border's part
    // of the texture while the middle ones stretch.
    const Vector2 uvs[4] = {Vector2(outer.x, outer.y), Vector2(inner.x, inner.y), Vector2(inner.z, inner.w),
                            Vector2(outer.z, outer.w)};
    const Color32 color(m_Color);
    vertices->Clear();
    for (int x = 0; x < 3; ++x)
    {
        for (int y = 0; y < 3; ++y)
        {
            // Leaving out the middle cell gives a frame of 8 quads with 32 vertices, against 9
            // quads with 36 when the centre is filled.
            if (!m_FillCenter && x == 1 && y == 1)
                continue;
            image_mesh::AddQuad(vertices, Vector2(positions[x].x, positions[y].y),
                                Vector2(positions[x + 1].x, positions[y + 1].y), color, Vector2(uvs[x].x, uvs[y].y),
                                Vector2(uvs[x + 1].x, uvs[y + 1].y));
        }
    }
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

namespace KestrumEngine::UI
{
CORVANE_DEFINE_ENUM(ImageType, UISystemAssembly, "KestrumEngine.UI", "ImageType", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Simple), CORVANE_ENUM_VALUE(Sliced), CORVANE_ENUM_VALUE(Tiled),
                    CORVANE_ENUM_VALUE(Filled))
CORVANE_DEFINE_ENUM(FillMethod, UISystemAssembly, "KestrumEngine.UI", "FillMethod", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Horizontal), CORVANE_ENUM_VALUE(Vertical), CORVANE_ENUM_VALUE(Radial90),
                    CORVANE_ENUM_VALUE(Radial180), CORVANE_ENUM_VALUE(Radial360))
}

// The override sprite and the alpha threshold carry no SerializeField, unlike the other fields, so
// they are runtime state. Values saved under the name m_Frame load into m_Sprite. Renaming a
// serialized field needs the same kind of attribute, or its saved values are no longer found.
CORVANE_DEFINE_CLASS(
    KestrumEngine::UI::Image, UISystemAssembly, "KestrumEngine.UI", "Image", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Image", 11)),
    corvane::Implements<KestrumEngine::ISerializationCallbackReceiver>(),
    CORVANE_FIELD(m_Sprite, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("m_Frame"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_OverrideSprite, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Type, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_PreserveAspect, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FillCenter, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FillMethod, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FillAmount, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FillClockwise, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FillOrigin, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_EventAlphaThreshold, corvane::kFieldPrivate), CORVANE_METHOD(get_sprite),
    CORVANE_METHOD(set_sprite), CORVANE_METHOD(get_overrideSprite), CORVANE_METHOD(set_overrideSprite),
    CORVANE_METHOD(get_type), CORVANE_METHOD(set_type), CORVANE_METHOD(get_fillMethod), CORVANE_METHOD(set_fillMethod),
    CORVANE_METHOD(get_fillAmount), CORVANE_METHOD(set_fillAmount), CORVANE_METHOD(get_fillOrigin),
    CORVANE_METHOD(set_fillOrigin), CORVANE_METHOD(get_hasBorder), CORVANE_METHOD(get_pixelsPerUnit),
    CORVANE_METHOD(SetNativeSize), CORVANE_METHOD(OnBeforeSerialize), CORVANE_METHOD(OnAfterDeserialize),
    CORVANE_METHOD(CalculateLayoutInputHorizontal), CORVANE_METHOD(CalculateLayoutInputVertical),
    CORVANE_METHOD(get_minWidth), CORVANE_METHOD(get_minHeight), CORVANE_METHOD(get_preferredWidth),
    CORVANE_METHOD(get_preferredHeight), CORVANE_METHOD(get_flexibleWidth), CORVANE_METHOD(get_flexibleHeight),
    CORVANE_METHOD(get_layoutPriority), CORVANE_METHOD(IsRaycastPointValid), CORVANE_METHOD(get_preserveAspect),
    CORVANE_METHOD(set_preserveAspect), CORVANE_METHOD(get_fillCenter), CORVANE_METHOD(set_fillCenter),
    CORVANE_METHOD(get_fillClockwise), CORVANE_METHOD(set_fillClockwise), CORVANE_METHOD(get_eventAlphaThreshold),
    CORVANE_METHOD(set_eventAlphaThreshold))
