/*
 * Supplies the Box2D tuning values, both as a fresh copy of the compiled ones and as one shared
 * record that callers may change by reference.
 */
#include "Runtime/Physics2D/Box2DTunables.h"

#include <box2d/b2_common.h>
#include <box2d/b2_fixture.h>

Box2DTunables GetCompiledBox2DTunables()
{
    // The values are positional and must follow the member order of Box2DTunables.
    return Box2DTunables{b2_polygonRadius,
                         b2FixtureDef().restitutionThreshold,
                         b2_maxLinearCorrection,
                         b2_maxAngularCorrection,
                         b2_maxTranslation,
                         b2_maxTranslationSquared,
                         b2_maxRotation,
                         b2_maxRotationSquared,
                         b2_baumgarte,
                         b2_toiBaumgarte,
                         b2_timeToSleep,
                         b2_linearSleepTolerance,
                         b2_angularSleepTolerance};
}

Box2DTunables& GetBox2DTunables()
{
    // Initialized on the first call only, so later writes persist.
    static Box2DTunables tunables = GetCompiledBox2DTunables();
    return tunables;
}
