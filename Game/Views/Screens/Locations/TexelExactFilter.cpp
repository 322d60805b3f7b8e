/*
 * Each late update chooses point or bilinear filtering for the sprite's texture and sets it only
 * when the choice changes. The sprite's world bounds are turned into pixels with the orthographic
 * camera's scale, then compared with its texture rectangle. A perspective camera, a rotation or a
 * missing camera leads to bilinear.
 */
#include "Game/Views/Screens/Locations/TexelExactFilter.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Textures/Texture2D.h"

using KestrumEngine::Object;
using KestrumEngine::Vector2;

namespace
{
// Far below what an 8-bit channel can show, far above float rounding at screen sizes.
constexpr float kPixelTolerance = 1e-3f;

// 12.0004 passes as whole, while 12.5 does not: there each pixel would lie between two texels.
bool IsWhole(float value)
{
    return KestrumEngine::Mathf::Abs(value - KestrumEngine::Mathf::Round(value)) <= kPixelTolerance;
}

bool IsUnrotated(KestrumEngine::Transform* transform)
{
    // For a unit quaternion, x, y and z near zero leave only w, which means no rotation.
    const KestrumEngine::Quaternion rotation = transform->get_rotation();
    return KestrumEngine::Mathf::Abs(rotation.x) <= 1e-6f && KestrumEngine::Mathf::Abs(rotation.y) <= 1e-6f &&
           KestrumEngine::Mathf::Abs(rotation.z) <= 1e-6f;
}
}

bool TexelExactFilter::MapsTexelsToPixels(Vector2 sizeInTexels, Vector2 sizeInPixels, Vector2 cornerPixel)
{
    // One corner is enough: with equal sizes in texels and pixels, the opposite edges land on
    // whole pixels too.
    return sizeInTexels.x > 0.0f && sizeInTexels.y > 0.0f &&
           KestrumEngine::Mathf::Abs(sizeInPixels.x - sizeInTexels.x) <= kPixelTolerance &&
           KestrumEngine::Mathf::Abs(sizeInPixels.y - sizeInTexels.y) <= kPixelTolerance && IsWhole(cornerPixel.x) &&
           IsWhole(cornerPixel.y);
}

void TexelExactFilter::LateUpdate()
{
    if (!Object::op_Implicit(spriteRenderer))
        spriteRenderer = GetComponent<KestrumEngine::SpriteRenderer>();
    if (!Object::op_Implicit(spriteRenderer))
        return;
    KestrumEngine::Sprite* sprite = spriteRenderer->get_sprite();
    KestrumEngine::Texture2D* texture = Object::op_Implicit(sprite) ? sprite->get_texture() : nullptr;
    // The last applied filter is left as it was, so the choice is made again once a texture is
    // there.
    if (!Object::op_Implicit(texture))
        return;
    const auto filter = ShowsTexelsOnPixels() ? KestrumEngine::FilterMode::Point : KestrumEngine::FilterMode::Bilinear;
    if (static_cast<int32_t>(filter) == appliedFilter)
        return;
    texture->set_filterMode(filter);
    appliedFilter = static_cast<int32_t>(filter);
}

bool TexelExactFilter::ShowsTexelsOnPixels()
{
    // The size must be above zero because the scale below divides by it.
    if (!Object::op_Implicit(camera) || !camera->get_orthographic() || camera->get_orthographicSize() <= 0.0f)
        return false;
    KestrumEngine::Transform* cameraTransform = camera->get_transform();
    KestrumEngine::Transform* spriteTransform = spriteRenderer->get_transform();
    if (!IsUnrotated(cameraTransform) || !IsUnrotated(spriteTransform))
        return false;
    const KestrumEngine::Rect view = camera->get_pixelRect();
    // The orthographic size is half the view's height in units: 1080 pixels at size 5.4 give 1080
    // / 10.8 = 100 pixels per unit.
    const float pixelsPerUnit = view.height / (2.0f * camera->get_orthographicSize());
    const KestrumEngine::Vector3 eye = cameraTransform->get_position();
    const KestrumEngine::Bounds bounds = spriteRenderer->get_bounds();
    const KestrumEngine::Vector3 lower = bounds.get_min();
    const KestrumEngine::Vector3 size = bounds.get_size();
    const KestrumEngine::Rect texels = spriteRenderer->get_sprite()->get_textureRect();
    // The camera's position falls on the centre of its pixel rectangle. With a view 1920 wide
    // starting at 0, the eye at 0 and the left edge at -9.6, 100 pixels per unit give 960 - 960 =
    // 0, a whole pixel.
    const Vector2 corner{view.x + view.width * 0.5f + (lower.x - eye.x) * pixelsPerUnit,
                         view.y + view.height * 0.5f + (lower.y - eye.y) * pixelsPerUnit};
    return MapsTexelsToPixels(Vector2{texels.width, texels.height},
                              Vector2{size.x * pixelsPerUnit, size.y * pixelsPerUnit}, corner);
}

CORVANE_DEFINE_CLASS(TexelExactFilter, GameAssembly, "", "TexelExactFilter", corvane::kClassPublic,
                     CORVANE_FIELD(camera, corvane::kFieldPublic), CORVANE_FIELD(spriteRenderer, corvane::kFieldPublic),
                     CORVANE_FIELD(appliedFilter, corvane::kFieldPrivate), CORVANE_METHOD(LateUpdate),
                     CORVANE_METHOD(MapsTexelsToPixels))
