/*
 * Works out an object's x and y scale and its world position from the screen, a parent, a texture
 * or fixed numbers. Awake records the scale before Apply, run from Start, overwrites it. Apply
 * goes in a fixed sequence: base size, scale of both axes, reference correction, copy between
 * axes, then the position, which depends on the scale just set. A later change of screen size has
 * no effect until Apply is called again.
 */
#include "Game/Views/Presentation/ScreenFit.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Textures/Texture.h"

using KestrumEngine::Vector3;

namespace
{
constexpr int32_t kModeInitial = 0;
constexpr int32_t kModeValue = 1;
constexpr int32_t kModeBaseTimesValue = 2;
constexpr int32_t kModeTexture = 3;
constexpr int32_t kModeScreen = 4;
constexpr int32_t kModeOtherAxis = 5;

// -1 left or bottom, 0 centre or middle, 1 right or top; anchor 0 is handled by the caller.
int32_t AnchorColumn(int32_t anchor)
{
    // The remainder gives the place within a row of three: anchor 4 gives 3 % 3 - 1 = -1 (left),
    // anchor 8 gives 7 % 3 - 1 = 0 (centre).
    if (anchor >= 1 && anchor <= 8)
        return (anchor - 1) % 3 - 1;
    // Anchor 9 is a right column anyway, so it shares this result with the values out of range.
    return 1;
}

int32_t AnchorRow(int32_t anchor)
{
    if (anchor >= 1 && anchor <= 3)
        return 1;
    if (anchor >= 4 && anchor <= 6)
        return 0;
    return -1;
}
}

void ScreenFit::Awake()
{
    initialScale = get_transform()->get_lossyScale();
}

void ScreenFit::SetPlanarScale(KestrumEngine::Transform* transform, float x, float y)
{
    const Vector3 scale = transform->get_localScale();
    transform->set_localScale(Vector3{x, y, scale.z});
}

float ScreenFit::ModeScale(int32_t mode, int32_t axis, float value, float baseSize)
{
    // Mode 5 falls to the default and yields a placeholder 0 that Apply replaces once both axes
    // are known.
    switch (mode)
    {
    case kModeInitial: return axis == 0 ? initialScale.x : initialScale.y;
    case kModeValue: return value;
    case kModeBaseTimesValue: return baseSize * value;
    case kModeTexture:
    {
        // A missing renderer, material or texture ends the chain with 0, which flattens the axis
        // instead of raising an exception.
        auto* renderer = GetComponent<KestrumEngine::Renderer>();
        if (!KestrumEngine::Object::op_Implicit(renderer))
            return 0.0f;
        KestrumEngine::Material* material = renderer->get_sharedMaterial();
        if (!KestrumEngine::Object::op_Implicit(material))
            return 0.0f;
        KestrumEngine::Texture* texture = material->get_mainTexture();
        if (!KestrumEngine::Object::op_Implicit(texture))
            return 0.0f;
        return static_cast<float>(axis == 0 ? texture->get_width() : texture->get_height());
    }
    case kModeScreen:
        return static_cast<float>(axis == 0 ? KestrumEngine::Screen::get_width() : KestrumEngine::Screen::get_height());
    default: return 0.0f;
    }
}

void ScreenFit::Apply()
{
    KestrumEngine::Transform* transform = get_transform();
    const float screenWidth = static_cast<float>(KestrumEngine::Screen::get_width());
    const float screenHeight = static_cast<float>(KestrumEngine::Screen::get_height());
    float baseWidth = screenWidth;
    float baseHeight = screenHeight;
    KestrumEngine::Transform* parent = transform->get_parent();
    // Without a parent the screen stays the base, even when parentRelative is set.
    if (parentRelative && KestrumEngine::Object::op_Implicit(parent))
    {
        const Vector3 parentScale = parent->get_lossyScale();
        baseWidth = parentScale.x;
        baseHeight = parentScale.y;
    }

    float sx = ModeScale(widthMode, 0, widthValue, baseWidth);
    float sy = ModeScale(heightMode, 1, heightValue, baseHeight);
    // Scales a size designed for one screen width to the current one: 100 at a reference of 960
    // becomes 200 on a screen 1920 wide. Zero means no reference and also avoids the division by
    // zero.
    if (referenceWidth != 0.0f)
        sx = sx * screenWidth / referenceWidth;
    if (referenceHeight != 0.0f)
        sy = sy * screenHeight / referenceHeight;
    // The copies come after the reference correction, so the following axis takes the finished
    // scale and its own correction is dropped. If both axes use mode 5, both end at 0.
    if (widthMode == kModeOtherAxis)
        sx = sy;
    if (heightMode == kModeOtherAxis)
        sy = sx;
    SetPlanarScale(transform, sx, sy);

    Vector3 p = transform->get_position();
    // The position must hold fractions of the screen at this point: x 0.5 on a width of 1920
    // becomes 960.
    if (positionInScreenUnits)
    {
        p.x = p.x * screenWidth;
        p.y = p.y * screenHeight;
    }
    if (anchor != 0)
    {
        // Has to be read after SetPlanarScale, because the world scale serves as the object's size
        // in the inset below.
        const Vector3 size = transform->get_lossyScale();
        const float inward = centreOnEdge ? 0.0f : 1.0f;
        // Half the base reaches the edge, and half the object pulls it back inside. With a base of
        // 1920 x 1080, a size of 200 x 100 and anchor 1, x is -(960 - 100) = -860 and y is 540 -
        // 50 = 490; with centreOnEdge they are -960 and 540.
        const float x = static_cast<float>(AnchorColumn(anchor)) * (baseWidth / 2.0f - inward * size.x / 2.0f);
        const float y = static_cast<float>(AnchorRow(anchor)) * (baseHeight / 2.0f - inward * size.y / 2.0f);
        // An anchor replaces x and y outright, including the screen-unit result above; z survives.
        p = Vector3{x, y, p.z};
    }
    transform->set_position(p);
}

CORVANE_DEFINE_CLASS(ScreenFit, GameAssembly, "", "ScreenFit", corvane::kClassPublic,
                     CORVANE_FIELD(positionInScreenUnits, corvane::kFieldPublic),
                     CORVANE_FIELD(widthMode, corvane::kFieldPublic), CORVANE_FIELD(heightMode, corvane::kFieldPublic),
                     CORVANE_FIELD(widthValue, corvane::kFieldPublic),
                     CORVANE_FIELD(heightValue, corvane::kFieldPublic),
                     CORVANE_FIELD(referenceWidth, corvane::kFieldPublic),
                     CORVANE_FIELD(referenceHeight, corvane::kFieldPublic),
                     CORVANE_FIELD(anchor, corvane::kFieldPublic), CORVANE_FIELD(parentRelative, corvane::kFieldPublic),
                     CORVANE_FIELD(centreOnEdge, corvane::kFieldPublic),
                     CORVANE_FIELD(initialScale, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Apply))
