/*
 * Switches an indicator object on or off by testing whether the bounding boxes of two rect
 * transforms overlap in world space. Awake caches the object's own rectangle, SetOther supplies
 * the second, and Check compares them. There is no per-frame update here, so a rectangle that
 * moves affects the indicator only at the next Check.
 */
#include "Game/Views/Screens/Small/OverlapToggle.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"

#include <algorithm>

using KestrumEngine::Object;
using KestrumEngine::Rect;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector3;

namespace
{
// The smallest rectangle of the world plane's x and y that holds the rect transform's corners.
Rect WorldBoundingRect(RectTransform* rect)
{
    auto* corners = corvane::Array<Vector3>::New(4);
    rect->GetCornersWorld(corners);
    // Corner 0 seeds both limits and the other three widen them. A square turned by 45 degrees
    // with corners (1,0), (0,1), (-1,0) and (0,-1) gives a box from -1 to 1 on both axes, larger
    // than the square itself.
    float xmin = corners->UncheckedAt(0).x, xmax = xmin;
    float ymin = corners->UncheckedAt(0).y, ymax = ymin;
    for (size_t i = 1; i < 4; ++i)
    {
        const Vector3 corner = corners->UncheckedAt(i);
        xmin = std::min(xmin, corner.x);
        xmax = std::max(xmax, corner.x);
        ymin = std::min(ymin, corner.y);
        ymax = std::max(ymax, corner.y);
    }
    return Rect::FromEdges(xmin, ymin, xmax, ymax);
}
}

void OverlapToggle::Awake()
{
    ownRect = get_gameObject()->GetComponent<RectTransform>();
}

void OverlapToggle::SetOther(RectTransform* rect)
{
    other = rect;
    Check();
}

void OverlapToggle::Check()
{
    // With either rectangle missing the indicator keeps its last state; it is not hidden.
    if (!Object::op_Implicit(other) || !Object::op_Implicit(ownRect))
        return;
    ObjectActivation::SetActiveIfChanged(indicator, WorldBoundingRect(ownRect).Overlaps(WorldBoundingRect(other)));
}

CORVANE_DEFINE_CLASS(OverlapToggle, GameAssembly, "", "OverlapToggle", corvane::kClassPublic,
                     CORVANE_FIELD(other, corvane::kFieldPublic), CORVANE_FIELD(indicator, corvane::kFieldPublic),
                     CORVANE_FIELD(ownRect, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(SetOther), CORVANE_METHOD(Check))
