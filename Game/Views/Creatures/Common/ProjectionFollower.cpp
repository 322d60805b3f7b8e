/*
 * Puts a target transform where ProjectionSettings projects this object's position, and skips the
 * work while nothing has changed. Enabling places the target without comparing; afterwards Follow
 * takes the current parameters and compares them and the position with the remembered ones.
 * UpdateParameters has to run before Place, which works with the height and offset stored there.
 */
#include "Game/Views/Creatures/Common/ProjectionFollower.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/ProjectionSettings.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/Transform.h"

#include <cmath>

using KestrumEngine::Vector3;

namespace
{
// Any movement at all counts, however small.
bool SamePosition(Vector3 a, Vector3 b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
}

bool ProjectionFollower::UpdateParameters()
{
    height = useOwnHeight ? ownHeight : ProjectionSettings::Height;
    // A height too near zero, of either sign, becomes the smallest height; negative heights
    // further from zero pass unchanged.
    if (std::fabs(height) < ProjectionSettings::kSmallestHeight)
        height = ProjectionSettings::kSmallestHeight;
    offset = ProjectionSettings::Offset;
    // Compared after the limit is applied, so a change among heights that are all too small does
    // not count.
    const bool changed = height != lastHeight || offset != lastOffset;
    lastHeight = height;
    lastOffset = offset;
    return changed;
}

void ProjectionFollower::Place()
{
    if (KestrumEngine::Object::op_Equality(target, nullptr))
        return;
    Vector3 placed = get_transform()->get_position();
    // Remembered before Project turns the local copy into the projected point: Follow compares
    // with this object's own position, not with the target's.
    lastPosition = placed;
    const Vector3 direction = ProjectionSettings::Project(placed, height, offset);
    target->set_position(placed);
    if (alignToDirection)
        target->set_rotation(KestrumEngine::Quaternion::LookRotation(direction, Vector3(0.0f, 0.0f, -1.0f)));
}

void ProjectionFollower::OnEnable()
{
    // The result does not matter here, but Place needs the height and offset this call stores.
    UpdateParameters();
    Place();
}

void ProjectionFollower::Follow()
{
    const bool changed = UpdateParameters();
    if (changed || !SamePosition(get_transform()->get_position(), lastPosition))
        Place();
}

CORVANE_DEFINE_CLASS(ProjectionFollower, GameAssembly, "", "ProjectionFollower", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(alignToDirection, corvane::kFieldPublic),
                     CORVANE_FIELD(useOwnHeight, corvane::kFieldPublic),
                     CORVANE_FIELD(ownHeight, corvane::kFieldPublic),
                     CORVANE_FIELD(lastPosition, corvane::kFieldPrivate), CORVANE_FIELD(height, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastHeight, corvane::kFieldPrivate), CORVANE_FIELD(offset, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastOffset, corvane::kFieldPrivate), CORVANE_METHOD(UpdateParameters),
                     CORVANE_METHOD(Place), CORVANE_METHOD(OnEnable), CORVANE_METHOD(Update), CORVANE_METHOD(Follow))
