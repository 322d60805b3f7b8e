/*
 * Draws a texture as a widget: the widget's size, pivot, drawn fraction and borders give the
 * rectangle to fill, and its source rectangle gives the texture coordinates. A new texture or
 * shader goes straight to the draw call when this widget has it alone; otherwise, and for a new
 * material, the widget leaves its panel, stores the value and attaches again. Changes of border,
 * source rectangle or aspect mode only note a change. In the aspect mode OnFrame works out the
 * drawn fraction, which DrawRect then applies.
 */
#include "WidgetKit/Widgets/KitTexture.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Kernel/UIDrawCall.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

// A live material rules out the in-place path even for a widget that is alone in its draw call.
bool KitTexture::DrawsAlone()
{
    return KitAlive(drawCall) && drawCall->widgetsWritten == 1 && !KitAlive(material);
}

void KitTexture::RejoinPanel()
{
    DetachFromPanel();
    // The cached answer came from the material in use before, so it goes back to unknown and the
    // next query works it out again.
    premultipliedState = -1;
    NoteChange(false);
    AttachToPanel();
}

KestrumEngine::Texture* KitTexture::get_mainTexture()
{
    if (KitAlive(texture))
        return texture;
    return KitAlive(material) ? material->get_baseTexture() : nullptr;
}

void KitTexture::set_mainTexture(KestrumEngine::Texture* value)
{
    if (value == texture)
        return;
    if (DrawsAlone())
    {
        texture = value;
        drawCall->set_sourceTexture(value);
        return;
    }
    // Detaching comes before the store, so the widget leaves its draw call while it still holds
    // the texture it was drawn with there.
    DetachFromPanel();
    texture = value;
    RejoinPanel();
}

void KitTexture::set_material(KestrumEngine::Material* value)
{
    if (value == material)
        return;
    DetachFromPanel();
    // The own shader is dropped with the change, so if the material later goes away get_shader
    // finds the default instead of returning to an earlier shader.
    shader = nullptr;
    material = value;
    RejoinPanel();
}

KestrumEngine::Shader* KitTexture::get_shader()
{
    if (KitAlive(material))
        return material->get_shader();
    // The default is kept in the field once found; the search by name is repeated only when the
    // field holds no live shader.
    if (!KitAlive(shader))
        shader = KestrumEngine::Shader::Find(corvane::String::New(kDefaultShaderName));
    return shader;
}

void KitTexture::set_shader(KestrumEngine::Shader* value)
{
    if (value == shader)
        return;
    if (DrawsAlone())
    {
        shader = value;
        drawCall->set_sourceShader(value);
        return;
    }
    DetachFromPanel();
    // get_shader prefers the shader of a live material, so the material has to go for the new
    // shader to count.
    material = nullptr;
    shader = value;
    RejoinPanel();
}

bool KitTexture::get_usesPremultipliedAlpha()
{
    // The name is searched only while the state is unknown. A missing material, shader or name
    // settles it as no, and that answer holds until RejoinPanel resets it.
    if (premultipliedState == -1)
    {
        KestrumEngine::Material* drawn = get_material();
        KestrumEngine::Shader* drawnShader = KitAlive(drawn) ? drawn->get_shader() : nullptr;
        corvane::String* name = KitAlive(drawnShader) ? drawnShader->get_name() : nullptr;
        premultipliedState = name != nullptr && name->Contains(corvane::String::New(kPremultipliedMarker)) ? 1 : 0;
    }
    return premultipliedState == 1;
}

void KitTexture::set_borderInsets(Vector4 value)
{
    if (!(borderInsets != value))
        return;
    borderInsets = value;
    NoteChange(false);
}

void KitTexture::set_sourceRect(KestrumEngine::Rect value)
{
    if (value.x == sourceRect.x && value.y == sourceRect.y && value.width == sourceRect.width &&
        value.height == sourceRect.height)
        return;
    sourceRect = value;
    NoteChange(false);
}

void KitTexture::set_keepTextureAspect(bool value)
{
    if (value == keepTextureAspect)
        return;
    keepTextureAspect = value;
    // With the mode off OnFrame no longer touches the fraction, so the letterbox it left has to be
    // undone here. With the mode on, OnFrame computes a new one.
    drawFraction = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    NoteChange(false);
}

Vector4 KitTexture::DrawRect()
{
    const Vector2 offset = PivotFraction();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The corners are relative to the pivot: a width of 100 with a pivot fraction of 0.5 runs from
    // -50 to 50.
    float x0 = -offset.x * w;
    float y0 = -offset.y * h;
    float x1 = w - offset.x * w;
    float y1 = h - offset.y * h;
    const KitSpriteDrawMode mode = get_drawMode();
    if (KitAlive(texture) && mode != KitSpriteDrawMode::Repeat)
    {
        const int32_t textureWidth = texture->get_width();
        const int32_t textureHeight = texture->get_height();
        int32_t padX = 0;
        int32_t padY = 0;
        float sx = 1.0f;
        float sy = 1.0f;
        if (textureWidth > 0 && textureHeight > 0 &&
            (mode == KitSpriteDrawMode::Whole || mode == KitSpriteDrawMode::Progress))
        {
            // An odd texture drawn at an even size gives up its last texel column and top row.
            padX = textureWidth & 1;
            padY = textureHeight & 1;
            // Widget units per texel, so that the trim below covers exactly one texel at the drawn
            // size. A texture 101 wide on a widget 202 wide gives 2, and the right edge moves in
            // by 2.
            sx = w / static_cast<float>(textureWidth);
            sy = h / static_cast<float>(textureHeight);
        }
        // Mirroring puts the texture's last column on the left, so the trim changes sides with it.
        if (MirroredX())
            x0 += sx * static_cast<float>(padX);
        else
            x1 -= sx * static_cast<float>(padX);
        if (MirroredY())
            y0 += sy * static_cast<float>(padY);
        else
            y1 -= sy * static_cast<float>(padY);
    }
    // In the aspect mode the borders are left out, so the fraction from OnFrame maps straight onto
    // the widget's edges.
    const float bx = keepTextureAspect ? 0.0f : borderInsets.x + borderInsets.z;
    const float by = keepTextureAspect ? 0.0f : borderInsets.y + borderInsets.w;
    // The low edges stop short of the far side by the border sum and the high edges start that far
    // in, so the rectangle keeps room for both borders even at an empty fraction. At a width of
    // 100 from -50 to 50, borders of 10 and 10 and a fraction of 0.5 to 0.5, it runs from -10 to
    // 10.
    return Vector4(Mathf::Lerp(x0, x1 - bx, drawFraction.x), Mathf::Lerp(y0, y1 - by, drawFraction.y),
                   Mathf::Lerp(x0 + bx, x1, drawFraction.z), Mathf::Lerp(y0 + by, y1, drawFraction.w));
}

void KitTexture::SnapToPixels()
{
    KitWidget::SnapToPixels();
    const KitSpriteDrawMode mode = get_drawMode();
    KestrumEngine::Texture* drawn = get_mainTexture();
    if (mode == KitSpriteDrawMode::Repeat || drawn == nullptr)
        return;
    // A bordered sprite in these modes is meant to stretch, so it keeps the size the base class
    // gave it.
    if ((mode == KitSpriteDrawMode::NineSlice || mode == KitSpriteDrawMode::PerRegion) && get_bordered())
        return;
    const int32_t w = drawn->get_width();
    const int32_t h = drawn->get_height();
    // An odd size goes up by one and an even one stays: 101 by 64 becomes 102 by 64.
    set_width(w + (w & 1));
    set_height(h + (h & 1));
}

void KitTexture::OnFrame()
{
    KitBasicSprite::OnFrame();
    KestrumEngine::Texture* drawn = get_mainTexture();
    if (!keepTextureAspect || drawn == nullptr)
        return;
    int32_t w = drawn->get_width();
    int32_t h = drawn->get_height();
    w += w & 1;
    h += h & 1;
    // Every one of these sizes ends up as a divisor below, directly or through the ratio.
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0)
        return;
    const float ratio = static_cast<float>(w) / static_cast<float>(h);
    const float widgetWidth = static_cast<float>(width);
    const float widgetHeight = static_cast<float>(height);
    const float padX = (widgetWidth - widgetHeight * ratio) / widgetWidth * 0.5f;
    const float padY = (widgetHeight - widgetWidth / ratio) / widgetHeight * 0.5f;
    // A texture narrower than the widget gets empty sides, a wider one gets empty space above and
    // below. A square texture on a 200 by 100 widget has ratio 1 against 2, so padX is 0.25 and
    // the middle half is drawn. The pad of the other axis is negative then and goes unused.
    if (ratio < widgetWidth / widgetHeight)
        set_drawFraction(Vector4(padX, 0.0f, 1.0f - padX, 1.0f));
    else
        set_drawFraction(Vector4(0.0f, padY, 1.0f, 1.0f - padY));
}

void KitTexture::FillGeometry(Positions* positions, UVs* uvs, Colours* colours)
{
    KestrumEngine::Texture* drawn = get_mainTexture();
    if (drawn == nullptr)
        return;
    const float w = static_cast<float>(drawn->get_width());
    const float h = static_cast<float>(drawn->get_height());
    if (w <= 0.0f || h <= 0.0f)
        return;
    KestrumEngine::Rect outer(sourceRect.x * w, sourceRect.y * h, w * sourceRect.width, h * sourceRect.height);
    // Borders count in texels, so the inner rectangle is cut while both are still in texels and
    // scaled to 0..1 afterwards. On a full texture 64 wide with borders of 8, it starts at 8 and
    // is 48 wide, which becomes 0.125 and 0.75.
    KestrumEngine::Rect inner(outer.x + borderInsets.x, outer.y + borderInsets.y,
                              outer.width - borderInsets.x - borderInsets.z,
                              outer.height - borderInsets.y - borderInsets.w);
    const float pw = 1.0f / w;
    const float ph = 1.0f / h;
    outer = KestrumEngine::Rect(outer.x * pw, outer.y * ph, outer.width * pw, outer.height * ph);
    inner = KestrumEngine::Rect(inner.x * pw, inner.y * ph, inner.width * pw, inner.height * ph);
    // The buffers may already hold vertices, so the count is taken before filling to tell
    // RunAfterFill where this widget's own begin.
    const int32_t first = positions->count;
    FillFromUVRects(positions, uvs, colours, outer, inner);
    RunAfterFill(first, positions, uvs, colours);
}

CORVANE_DEFINE_CLASS(
    KitTexture, WidgetKitAssembly, "", "KitTexture", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Zindle Texture")),
    CORVANE_FIELD(sourceRect, corvane::kFieldPublic), CORVANE_FIELD(texture, corvane::kFieldPublic),
    CORVANE_FIELD(material, corvane::kFieldPublic), CORVANE_FIELD(shader, corvane::kFieldPublic),
    CORVANE_FIELD(borderInsets, corvane::kFieldPublic), CORVANE_FIELD(keepTextureAspect, corvane::kFieldPublic),
    CORVANE_FIELD(premultipliedState, corvane::kFieldPrivate), CORVANE_METHOD(DrawRect), CORVANE_METHOD(FillGeometry),
    CORVANE_METHOD(SnapToPixels), CORVANE_METHOD(get_mainTexture), CORVANE_METHOD(get_usesPremultipliedAlpha),
    CORVANE_METHOD(set_mainTexture))
