/*
 * Draws a sprite as a widget and plays sprite sequences. Kit2DSprite resolves its texture and
 * shader from the sprite, material or own shader, works out the drawn rectangle and fills the
 * quads. Kit2DSpriteAnimation picks a frame by the clock and gives it to a SpriteRenderer or to a
 * Kit2DSprite. The widget receives it in pendingFrame and adopts it in its next OnFrame through
 * set_frame, which rejoins the panel. Setters that change what is drawn call FlagChanged so that
 * the geometry is filled again.
 */
#include "WidgetKit/Widgets/Kit2DSprite.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/Textures/Texture.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

namespace
{
// Lerp with the fraction kept within 0..1.
float SpriteLerp(float from, float to, float fraction)
{
    return from + (to - from) * Mathf::Clamp01(fraction);
}
}

void Kit2DSprite::set_frame(KestrumEngine::Sprite* value)
{
    if (value == frame)
        return;
    // Called while the old sprite is still set, so get_mainTexture keeps returning the old texture
    // during the detach.
    DetachFromPanel();
    frame = value;
    // An explicit sprite replaces one the animation had queued, which OnFrame would otherwise put
    // back.
    pendingFrame = nullptr;
    AttachToPanel();
    // Rejoining the panel keeps the old quads: the new sprite's rectangle must be filled again.
    FlagChanged(false);
}

void Kit2DSprite::set_material(KestrumEngine::Material* value)
{
    if (value == frameMaterial)
        return;
    DetachFromPanel();
    frameMaterial = value;
    // -1 means unknown: the new material may bring another shader, so the next query reads its
    // name again.
    pmaState = -1;
    FlagChanged(false);
}

// A living material's shader wins over frameShader. With neither, the default shader is looked up
// by name and kept in frameShader, which spares later calls the search.
KestrumEngine::Shader* Kit2DSprite::get_shader()
{
    if (KitAlive(frameMaterial))
        return frameMaterial->get_shader();
    if (!KitAlive(frameShader))
        frameShader = KestrumEngine::Shader::Find(corvane::String::New(kDefaultShaderName));
    return frameShader;
}

void Kit2DSprite::set_shader(KestrumEngine::Shader* value)
{
    if (value == frameShader)
        return;
    DetachFromPanel();
    frameShader = value;
    // While a material lives, its shader is the one in use, so the cached alpha answer and the
    // geometry still hold.
    if (!KitAlive(frameMaterial))
    {
        pmaState = -1;
        FlagChanged(false);
    }
}

KestrumEngine::Texture* Kit2DSprite::get_mainTexture()
{
    if (KitAlive(frame))
        return frame->get_texture();
    return KitAlive(frameMaterial) ? frameMaterial->get_baseTexture() : nullptr;
}

// Judged by the shader's name and cached as 1 or 0. A missing shader or name counts as no, and
// that answer is cached as well.
bool Kit2DSprite::get_usesPremultipliedAlpha()
{
    if (pmaState == -1)
    {
        KestrumEngine::Shader* drawn = get_shader();
        corvane::String* name = KitAlive(drawn) ? drawn->get_name() : nullptr;
        pmaState = name != nullptr && name->Contains(corvane::String::New(kPremultipliedMarker)) ? 1 : 0;
    }
    return pmaState == 1;
}

void Kit2DSprite::set_borderSize(Vector4 value)
{
    if (!(spriteBorder != value))
        return;
    spriteBorder = value;
    FlagChanged(false);
}

// The transparent edge cut from the stored image, in whole sprite pixels, ordered left, bottom,
// right, top. A sprite 64 wide, stored 50 wide at offset 4, has 4 on the left and 64 - 50 - 4 = 10
// on the right.
Vector4 Kit2DSprite::TrimmedMargins()
{
    if (!KitAlive(frame))
        return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    const KestrumEngine::Rect full = frame->get_rect();
    const KestrumEngine::Rect stored = frame->get_textureRect();
    const Vector2 offset = frame->get_textureRectOffset();
    return Vector4(static_cast<float>(Mathf::RoundToInt(offset.x)), static_cast<float>(Mathf::RoundToInt(offset.y)),
                   static_cast<float>(Mathf::RoundToInt(full.width - stored.width - offset.x)),
                   static_cast<float>(Mathf::RoundToInt(full.height - stored.height - offset.y)));
}

Vector4 Kit2DSprite::DrawRect()
{
    const Vector2 pivotAt = PivotFraction();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    float x0 = -pivotAt.x * w;
    float y0 = -pivotAt.y * h;
    float x1 = x0 + w;
    float y1 = y0 + h;
    const KitSpriteDrawMode mode = get_drawMode();
    if (KitAlive(frame) && mode != KitSpriteDrawMode::Repeat)
    {
        Vector4 margins = TrimmedMargins();
        const KestrumEngine::Rect full = frame->get_rect();
        const int32_t sw = Mathf::RoundToInt(full.width);
        const int32_t sh = Mathf::RoundToInt(full.height);
        // Widget units per sprite pixel. Whole and Progress stretch the full sprite, so margins
        // scale with it: 64 pixels drawn 128 wide give 2, and a margin of 4 takes 8. Other modes
        // keep margins at pixel size.
        float fx = 1.0f;
        float fy = 1.0f;
        if (sw > 0 && sh > 0 && (mode == KitSpriteDrawMode::Whole || mode == KitSpriteDrawMode::Progress))
        {
            // An odd sprite drawn at an even size gives up its last column and top row.
            if ((sw & 1) != 0)
                margins.z += 1.0f;
            if ((sh & 1) != 0)
                margins.w += 1.0f;
            fx = w / static_cast<float>(sw);
            fy = h / static_cast<float>(sh);
        }
        // Mirroring moves the trimmed edge to the opposite side, so the margins swap with it.
        if (!MirroredX())
        {
            x0 += margins.x * fx;
            x1 -= margins.z * fx;
        }
        else
        {
            x0 += margins.z * fx;
            x1 -= margins.x * fx;
        }
        if (!MirroredY())
        {
            y0 += margins.y * fy;
            y1 -= margins.w * fy;
        }
        else
        {
            y0 += margins.w * fy;
            y1 -= margins.y * fy;
        }
    }
    // Room kept for the borders however small the visible region gets. From 0 to 100 with bw at
    // 20, a region of 0.5 to 0.5 runs from 40 to 60, just the borders' width. With keepAspect it
    // stays 0, so the region's fractions apply exactly.
    float bw = 0.0f;
    float bh = 0.0f;
    if (!keepAspect)
    {
        const Vector4 border = spriteBorder * get_pixelScale();
        bw = border.x + border.z;
        bh = border.y + border.w;
    }
    const Vector4 region = get_visibleRegion();
    return Vector4(SpriteLerp(x0, x1 - bw, region.x), SpriteLerp(y0, y1 - bh, region.y),
                   SpriteLerp(x0 + bw, x1, region.z), SpriteLerp(y0 + bh, y1, region.w));
}

void Kit2DSprite::OnFrame()
{
    // Handled before the base step, so that step and the aspect code below already see the new
    // sprite.
    if (pendingFrame != nullptr)
    {
        if (pendingFrame != frame)
            set_frame(pendingFrame);
        // Needed when the queued sprite equals the current one, as set_frame, which also clears
        // it, is then not called.
        pendingFrame = nullptr;
    }
    KitBasicSprite::OnFrame();
    if (!keepAspect || get_mainTexture() == nullptr || !KitAlive(frame))
        return;
    const Vector4 margins = TrimmedMargins();
    const KestrumEngine::Rect full = frame->get_rect();
    const float spriteWidth =
        static_cast<float>(Mathf::RoundToInt(full.width) + Mathf::RoundToInt(margins.x) + Mathf::RoundToInt(margins.z));
    const float spriteHeight = static_cast<float>(Mathf::RoundToInt(full.height) + Mathf::RoundToInt(margins.y) +
                                                  Mathf::RoundToInt(margins.w));
    // Rules out the divisions by zero below.
    if (spriteWidth <= 0.0f || spriteHeight <= 0.0f || width <= 0 || height <= 0)
        return;
    const float aspect = spriteWidth / spriteHeight;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A sprite narrower than the widget is centred between empty sides: aspect 1 in 200 by 100
    // gives x = 0.25, so 0.25 to 0.75 is shown, 100 units wide. The other branch does the same for
    // top and bottom. The region is rewritten on each pass, replacing one set elsewhere.
    if (aspect < w / h)
    {
        const float x = (w - h * aspect) / w * 0.5f;
        set_visibleRegion(Vector4(x, 0.0f, 1.0f - x, 1.0f));
    }
    else
    {
        const float y = (h - w / aspect) / h * 0.5f;
        set_visibleRegion(Vector4(0.0f, y, 1.0f, 1.0f - y));
    }
}

void Kit2DSprite::SnapToPixels()
{
    KitBasicSprite::SnapToPixels();
    const KitSpriteDrawMode mode = get_drawMode();
    if (mode == KitSpriteDrawMode::Repeat || get_mainTexture() == nullptr)
        return;
    // Outside Whole and Progress, a sprite with borders keeps the size it has.
    if (mode != KitSpriteDrawMode::Whole && mode != KitSpriteDrawMode::Progress && get_bordered())
        return;
    if (!KitAlive(frame))
        return;
    const KestrumEngine::Rect full = frame->get_rect();
    const int32_t w = Mathf::RoundToInt(full.width);
    const int32_t h = Mathf::RoundToInt(full.height);
    // Rounds odd sizes up to even ones: 33 becomes 34 and 32 stays. Half of an even size is whole,
    // so a centred pivot puts the edges on whole units.
    set_width(w + (w & 1));
    set_height(h + (h & 1));
}

void Kit2DSprite::FillGeometry(Positions* positions, UVs* uvs, Colours* colours)
{
    KestrumEngine::Texture* drawn = get_mainTexture();
    if (drawn == nullptr)
        return;
    const float textureWidth = static_cast<float>(drawn->get_width());
    const float textureHeight = static_cast<float>(drawn->get_height());
    if (textureWidth <= 0.0f || textureHeight <= 0.0f)
        return;
    // Without a sprite the texture came from the material, and all of it is used.
    KestrumEngine::Rect outer =
        KitAlive(frame) ? frame->get_textureRect() : KestrumEngine::Rect(0.0f, 0.0f, textureWidth, textureHeight);
    // Must be built before outer is divided below, since the borders are in pixels.
    KestrumEngine::Rect inner(outer.x + spriteBorder.x, outer.y + spriteBorder.y,
                              outer.width - spriteBorder.x - spriteBorder.z,
                              outer.height - spriteBorder.y - spriteBorder.w);
    outer = KestrumEngine::Rect(outer.x / textureWidth, outer.y / textureHeight, outer.width / textureWidth,
                                outer.height / textureHeight);
    inner = KestrumEngine::Rect(inner.x / textureWidth, inner.y / textureHeight, inner.width / textureWidth,
                                inner.height / textureHeight);
    // Taken before the fill, so RunAfterFill can tell this widget's vertices from those already in
    // the buffer.
    const int32_t first = positions->count;
    FillFromUVRects(positions, uvs, colours, outer, inner);
    RunAfterFill(first, positions, uvs, colours);
}

// Both the scheduling in ShowFrame and the test in Update read this clock.
float Kit2DSpriteAnimation::Now()
{
    return useUnscaledTime ? UnscaledClock::get_Time() : KestrumEngine::Time::get_time();
}

// A stopped sequence that does not loop goes on from its current frame if another follows, else it
// starts over. With 4 frames playing forward, index 1 continues, while index 3 restarts because 4
// is out of range.
void Kit2DSpriteAnimation::Resume()
{
    const int32_t count = FrameCount();
    if (count == 0)
        return;
    if (!get_enabled() && !loops)
    {
        // Only a test: frameIndex is not advanced, so the current frame gets a full interval
        // again.
        const int32_t next = frameIndex + (framesPerSecond > 0 ? 1 : -1);
        if (next >= 0 && next < count)
        {
            set_enabled(true);
            ShowFrame();
            return;
        }
        frameIndex = FirstIndex();
    }
    set_enabled(true);
    ShowFrame();
}

// Leaves the enabled state alone, so a halted animation shows its first frame and stays halted.
void Kit2DSpriteAnimation::Rewind()
{
    frameIndex = FirstIndex();
    ShowFrame();
}

void Kit2DSpriteAnimation::ShowFrame()
{
    // Searches again only when both cached targets are gone. With neither on the object the
    // animation switches itself off.
    if (!KitAlive(cachedRenderer) && !KitAlive(cachedSprite2D))
    {
        cachedRenderer = GetComponent<KestrumEngine::SpriteRenderer>();
        cachedSprite2D = GetComponent<Kit2DSprite>();
        if (!KitAlive(cachedRenderer) && !KitAlive(cachedSprite2D))
        {
            set_enabled(false);
            return;
        }
    }
    // The sign only sets the direction, so -10 also waits 0.1 seconds. A speed of 0 sets no time,
    // which avoids the division, and Update then holds the frame. Counting from now means that a
    // late frame is not caught up.
    if (framesPerSecond != 0)
        nextFrameTime = Now() + Mathf::Abs(1.0f / static_cast<float>(framesPerSecond));
    const int32_t count = FrameCount();
    // frames may have been replaced by a shorter array since the index was set.
    if (frameIndex < 0 || frameIndex >= count)
        return;
    KestrumEngine::Sprite* shown = (*frames)[static_cast<size_t>(frameIndex)];
    // The renderer takes precedence and changes at once. A null frame leaves the widget's sprite
    // as it was, since OnFrame reads null as nothing queued.
    if (KitAlive(cachedRenderer))
        cachedRenderer->set_sprite(shown);
    else
        cachedSprite2D->pendingFrame = shown;
}

void Kit2DSpriteAnimation::Update()
{
    const int32_t count = FrameCount();
    if (count == 0)
    {
        set_enabled(false);
        return;
    }
    if (framesPerSecond == 0 || !(Now() > nextFrameTime))
        return;
    const int32_t next = frameIndex + (framesPerSecond > 0 ? 1 : -1);
    // Stops without moving frameIndex, so the last frame stays shown and Resume can tell that the
    // end was reached.
    if (!loops && (next < 0 || next >= count))
    {
        set_enabled(false);
        return;
    }
    // When looping, next can be -1 or count here, so it is wrapped before ShowFrame uses it as an
    // index.
    frameIndex = KitMath::WrapToCount(next, count);
    ShowFrame();
}

// The queued frame and the cached alpha answer are marked as not serialized, being run-time state.
CORVANE_DEFINE_CLASS(Kit2DSprite, WidgetKitAssembly, "", "Kit2DSprite", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/UI/Zindle Kestrum2D Sprite")),
                     CORVANE_FIELD(frame, corvane::kFieldPublic), CORVANE_FIELD(frameMaterial, corvane::kFieldPublic),
                     CORVANE_FIELD(frameShader, corvane::kFieldPublic),
                     CORVANE_FIELD(spriteBorder, corvane::kFieldPublic),
                     CORVANE_FIELD(keepAspect, corvane::kFieldPublic),
                     CORVANE_FIELD(framePixelScale, corvane::kFieldPublic),
                     CORVANE_FIELD(pendingFrame, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(pmaState, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(get_frame), CORVANE_METHOD(set_frame), CORVANE_METHOD(set_material),
                     CORVANE_METHOD(set_shader), CORVANE_METHOD(get_borderSize), CORVANE_METHOD(set_borderSize),
                     CORVANE_METHOD(FillGeometry), CORVANE_METHOD(SnapToPixels), CORVANE_METHOD(get_mainTexture),
                     CORVANE_METHOD(get_pixelScale), CORVANE_METHOD(get_usesPremultipliedAlpha))
CORVANE_DEFINE_CLASS(Kit2DSpriteAnimation, WidgetKitAssembly, "", "Kit2DSpriteAnimation", corvane::kClassPublic,
                     CORVANE_FIELD(framesPerSecond, corvane::kFieldPublic),
                     CORVANE_FIELD(useUnscaledTime, corvane::kFieldPublic), CORVANE_FIELD(loops, corvane::kFieldPublic),
                     CORVANE_FIELD(frames, corvane::kFieldPublic),
                     CORVANE_FIELD(cachedRenderer, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(cachedSprite2D, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(frameIndex, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(nextFrameTime, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(get_playing), CORVANE_METHOD(get_framesPerSecond),
                     CORVANE_METHOD(set_framesPerSecond), CORVANE_METHOD(Start, corvane::kMethodPrivate),
                     CORVANE_METHOD(Resume), CORVANE_METHOD(Halt), CORVANE_METHOD(Rewind), CORVANE_METHOD(ShowFrame),
                     CORVANE_METHOD(Update, corvane::kMethodPrivate))
