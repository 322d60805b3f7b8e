/*
 * Adds speed times the frame's time to a fraction and puts the object at that point of the path,
 * until the fraction reaches 1.
 */
#include "Samples/Scripts/PathWalker.h"

#include "Game/Views/Presentation/BezierPath.h"
#include "Game/Views/Presentation/LegacyAnimationDrivers.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

namespace Showcase
{
void PathWalker::Awake()
{
    // The field is named by text here, so renaming it means changing this string too.
    ReadableMembers::Allow(corvane::ClassOf<PathWalker>(), "fraction");
}

void PathWalker::Update()
{
    if (!KestrumEngine::Object::op_Implicit(path))
        return;
    // At speed 0.5 the walk takes two seconds. The cap stops the last step at the path's end: 0.99
    // + 0.02 gives 1, not 1.01.
    fraction = std::min(1.0f, fraction + speed * KestrumEngine::Time::get_deltaTime());
    get_transform()->set_position(path->GetPointAt(fraction));
}
}

CORVANE_DEFINE_CLASS(Showcase::PathWalker, SamplesAssembly, "Showcase", "PathWalker", corvane::kClassPublic,
                     CORVANE_FIELD(path, corvane::kFieldPublic), CORVANE_FIELD(speed, corvane::kFieldPublic),
                     CORVANE_FIELD(fraction, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(Update))
