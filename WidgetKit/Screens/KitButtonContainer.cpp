/*
 * Arranges a container's active children in one centred row; AddChild and Start both end in
 * Reposition, which recomputes the whole row from the number of active children.
 */
#include "WidgetKit/Screens/KitButtonContainer.h"

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <vector>

using KestrumEngine::Transform;
using KestrumEngine::Vector3;

void KitButtonContainer::AddChild(Transform* child)
{
    if (!KitAlive(child))
        return;
    child->SetParent(get_transform(), false);
    // A child that was already in the container moves to the right end too, since sibling order is
    // the order of the row.
    child->SetAsLastSibling();
    Reposition();
}

void KitButtonContainer::Reposition()
{
    Transform* own = get_transform();
    const int32_t childCount = own->get_childCount();
    // Children being destroyed are still children until the end of the frame: only active ones
    // take a cell.
    std::vector<int32_t> placed;
    // Tests the child's own flag, so the row can be laid out while the container itself is hidden.
    for (int32_t i = 0; i < childCount; ++i)
        if (own->GetChild(i)->get_gameObject()->get_activeSelf())
            placed.push_back(i);
    placedCount = static_cast<int32_t>(placed.size());
    const float step = cellWidth + spacing;
    // Half the row's span to the left of centre. With cells of 200 and a gap of 20, step is 220:
    // three children stand at -220, 0 and 220, two at -110 and 110.
    const float first = -0.5f * step * static_cast<float>(placedCount - 1);
    for (int32_t slot = 0; slot < placedCount; ++slot)
    {
        Transform* child = own->GetChild(placed[static_cast<size_t>(slot)]);
        const Vector3 at = child->get_localPosition();
        child->set_localPosition(Vector3(first + step * static_cast<float>(slot), 0.0f, at.z));
    }
}

CORVANE_DEFINE_CLASS(KitButtonContainer, WidgetKitAssembly, "", "KitButtonContainer", corvane::kClassPublic,
                     CORVANE_FIELD(cellWidth, corvane::kFieldPublic), CORVANE_FIELD(spacing, corvane::kFieldPublic),
                     CORVANE_FIELD(placedCount, corvane::kFieldPublic), CORVANE_METHOD(AddChild),
                     CORVANE_METHOD(Reposition), CORVANE_METHOD(Start, corvane::kMethodPrivate))
