/*
 * Two behaviours work on opposite sides of the map camera: AxisFollower reads its offset and moves
 * a layer, CameraLock drives the camera itself. AxisFollower remembers the offset it last applied
 * and repeats the work only when that differs. CameraLock records a starting point when enabled,
 * and its Update blends from there to a goal that is worked out anew every frame.
 */
#include "Game/Views/Scenes/WorldMap/MapCameraFollowers.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Mathf;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

void AxisFollower::Update()
{
    // Only a changed offset triggers the work, so new axes or limits set while the camera rests
    // show up at the next movement or direct call to Apply.
    if (Object::op_Implicit(mapCamera) && mapCamera->get_Offset() != lastOffset)
        Apply();
}

void AxisFollower::Apply()
{
    if (!Object::op_Implicit(mapCamera) || !Object::op_Implicit(layer))
        return;
    const Vector3 o = mapCamera->get_Offset();
    // Recorded only after both live checks, so while the layer is missing a new offset still
    // counts as new and Update tries again.
    lastOffset = o;
    // The axes are not normalised, so their length sets the parallax speed: axisX (0.5, 0, 0) with
    // an offset x of 300 gives 150, or 100 if maxX is 100.
    layer->set_localPosition(Vector3(Mathf::Clamp(Vector3::Dot(axisX, o), minX, maxX),
                                     Mathf::Clamp(Vector3::Dot(axisY, o), minY, maxY),
                                     Mathf::Clamp(Vector3::Dot(axisZ, o), minZ, maxZ)));
}

void CameraLock::OnEnable()
{
    elapsed = 0.0f;
    // The offset has the opposite sign to the positions that TargetFor returns and JumpToward
    // takes, so it is negated to make the blend run between like values.
    if (Object::op_Implicit(mapCamera))
        start = -mapCamera->get_Offset();
}

void CameraLock::Update()
{
    if (!Object::op_Implicit(mapCamera))
        return;
    elapsed += KestrumEngine::Time::get_deltaTime();
    Vector3 goal = mapCamera->TargetFor(get_transform());
    // A duration of zero or less never enters this branch, which also keeps the division from
    // meeting zero; the camera then goes to the goal in the first frame.
    if (elapsed < duration)
    {
        const float x = Mathf::Clamp01(elapsed / duration);
        // Without a curve, or with one that has no keys, progress is linear: 0.25 s into a
        // duration of 1 s is a quarter of the way.
        goal = Vector3::Lerp(start, goal, ease != nullptr && ease->get_length() > 0 ? ease->Evaluate(x) : x);
    }
    mapCamera->JumpToward(goal);
}

void CameraLock::Snap()
{
    // Leaves start and elapsed alone, so an ease still under way goes on from its own blend at the
    // next Update.
    if (Object::op_Implicit(mapCamera))
        mapCamera->JumpToward(mapCamera->TargetFor(get_transform()));
}

CORVANE_DEFINE_CLASS(AxisFollower, GameAssembly, "", "AxisFollower", corvane::kClassPublic,
                     CORVANE_FIELD(mapCamera, corvane::kFieldPublic), CORVANE_FIELD(layer, corvane::kFieldPublic),
                     CORVANE_FIELD(axisX, corvane::kFieldPublic), CORVANE_FIELD(axisY, corvane::kFieldPublic),
                     CORVANE_FIELD(axisZ, corvane::kFieldPublic), CORVANE_FIELD(minX, corvane::kFieldPublic),
                     CORVANE_FIELD(maxX, corvane::kFieldPublic), CORVANE_FIELD(minY, corvane::kFieldPublic),
                     CORVANE_FIELD(maxY, corvane::kFieldPublic), CORVANE_FIELD(minZ, corvane::kFieldPublic),
                     CORVANE_FIELD(maxZ, corvane::kFieldPublic), CORVANE_FIELD(lastOffset, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(Apply))
CORVANE_DEFINE_CLASS(CameraLock, GameAssembly, "", "CameraLock", corvane::kClassPublic,
                     CORVANE_FIELD(mapCamera, corvane::kFieldPublic), CORVANE_FIELD(duration, corvane::kFieldPublic),
                     CORVANE_FIELD(ease, corvane::kFieldPublic), CORVANE_FIELD(start, corvane::kFieldPrivate),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(Update),
                     CORVANE_METHOD(Snap))
