/*
 * Shifts a camera's frustum off centre and, separately, moves parallax layers. OffsetProjection
 * compares the chosen offset and the field of view with those last applied, and rebuilds the
 * matrix from the camera's default projection when either differs. ParallaxFollow records two
 * starting positions in Start and derives its own position from them in LateUpdate.
 */
#include "Game/Views/Scenes/Views/OffsetProjection.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/Locations/ViewportMode.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"

void OffsetProjection::ResetState()
{
    appliedOffset = KestrumEngine::Vector2{};
    // A perspective camera has no zero field of view, so this marks that nothing is applied and
    // makes the next Update set the projection, even for a zero offset.
    appliedFieldOfView = 0.0f;
}

void OffsetProjection::Awake()
{
    ResetState();
    if (!KestrumEngine::Object::op_Implicit(targetCamera))
        targetCamera = get_gameObject()->GetComponent<KestrumEngine::Camera>();
}

void OffsetProjection::Update()
{
    if (!KestrumEngine::Object::op_Implicit(targetCamera))
        return;
    const KestrumEngine::Vector2 chosen = useWideOffset && GameViewLayout::get_IsWide() ? wideOffset : offset;
    const float fieldOfView = targetCamera->get_fieldOfView();
    if (chosen == appliedOffset && fieldOfView == appliedFieldOfView)
        return;
    appliedOffset = chosen;
    appliedFieldOfView = fieldOfView;
    SetOffsetProjection(targetCamera, keepTop, chosen);
}

void OffsetProjection::OnDisable()
{
    ResetState();
    if (KestrumEngine::Object::op_Implicit(targetCamera))
        targetCamera->ResetProjectionMatrix();
}

void OffsetProjection::SetOffsetProjection(KestrumEngine::Camera* camera, bool keepTop, KestrumEngine::Vector2 offset)
{
    if (!KestrumEngine::Object::op_Implicit(camera))
        return;
    // Starts from the default projection each time; otherwise the sizes read below would come from
    // the matrix set last time and stretching would add up.
    camera->ResetProjectionMatrix();
    const KestrumEngine::Matrix4x4 projection = camera->get_projectionMatrix();
    const float n = camera->get_nearClipPlane();
    const float f = camera->get_farClipPlane();
    // In a perspective matrix m11 is 2n / height, so the height on the near plane is read back
    // from it: n = 0.5 and m11 = 2 give 0.5.
    const float height = 2.0f * n / projection.m11;
    const float bottom = -height / 2.0f - offset.y;
    // With a height of 2 and offset.y = 0.5 the bottom is -1.5; the top is 0.5 when shifted, or
    // stays at 1 with keepTop, making the height 2.5.
    const float top = keepTop ? height / 2.0f : bottom + height;
    float width = 2.0f * n / projection.m00;
    if (keepTop)
        width = width * (top - bottom) / height;
    const float left = -width / 2.0f - offset.x;
    const float right = left + width;

    KestrumEngine::Matrix4x4 m{};
    m.m00 = 2.0f * n / (right - left);
    // Zero for a centred frustum; a width of 4 with offset.x = 0.5 runs from -2.5 to 1.5 and gives
    // -0.25.
    m.m02 = (right + left) / (right - left);
    m.m11 = 2.0f * n / (top - bottom);
    m.m12 = (top + bottom) / (top - bottom);
    m.m22 = -(f + n) / (f - n);
    m.m23 = -2.0f * f * n / (f - n);
    // Puts the negated view depth into w for the perspective divide; entries not set here stay
    // zero.
    m.m32 = -1.0f;
    camera->set_projectionMatrix(m);
}

void ParallaxFollow::Start()
{
    startLocal = get_transform()->get_localPosition();
    if (KestrumEngine::Object::op_Implicit(followed))
        followedStartLocal = followed->get_localPosition();
}

void ParallaxFollow::LateUpdate()
{
    if (!KestrumEngine::Object::op_Implicit(followed))
        return;
    // Computed from the starting positions rather than added up frame by frame, so no error builds
    // up. The factor works per axis: at 0.5, a followed object that moved 10 moves this one 5, and
    // at 0 the axis stays still.
    get_transform()->set_localPosition(
        startLocal + KestrumEngine::Vector3::Scale(followed->get_localPosition() - followedStartLocal, factor));
}

CORVANE_DEFINE_CLASS(OffsetProjection, GameAssembly, "", "OffsetProjection", corvane::kClassPublic,
                     CORVANE_FIELD(targetCamera, corvane::kFieldPublic), CORVANE_FIELD(offset, corvane::kFieldPublic),
                     CORVANE_FIELD(keepTop, corvane::kFieldPublic), CORVANE_FIELD(useWideOffset, corvane::kFieldPublic),
                     CORVANE_FIELD(wideOffset, corvane::kFieldPublic),
                     CORVANE_FIELD(appliedOffset, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(appliedFieldOfView, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Update), CORVANE_METHOD(OnDisable))
CORVANE_DEFINE_CLASS(ParallaxFollow, GameAssembly, "", "ParallaxFollow", corvane::kClassPublic,
                     CORVANE_FIELD(factor, corvane::kFieldPublic), CORVANE_FIELD(followed, corvane::kFieldPublic),
                     CORVANE_FIELD(startLocal, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(followedStartLocal, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start), CORVANE_METHOD(LateUpdate))
