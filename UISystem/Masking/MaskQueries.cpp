#include "UISystem/Masking/MaskQueries.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/Canvas.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Masking/Mask.h"
#include "UISystem/Masking/MaskingRoles.h"
#include "UISystem/Masking/RectClipMask.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Canvas;
using KestrumEngine::Component;
using KestrumEngine::Transform;
using ui_graphics::Exists;

namespace
{
// Calls visit on every component of the role in the mask's active subtree, on its own object too
// unless skipOwnObject.
template<class Role, class Visit>
void ForEachBelowMask(Component* mask, bool skipOwnObject, Visit visit)
{
    KestrumEngine::GameObject* own = skipOwnObject ? mask->get_gameObject() : nullptr;
    corvane::Array<Component*>* components = mask->GetComponentsInChildren(KestrumEngine::TypeOf<Component>());
    for (int32_t i = 0; i < components->get_Length(); ++i)
    {
        Component* component = (*components)[i];
        if (!Exists(component) || component->get_gameObject() == own)
            continue;
        if (auto* client = dynamic_cast<Role*>(component))
            visit(client);
    }
}

// The first mask on the object that counts for the graphics below it.
bool HasCountingMask(Transform* transform)
{
    corvane::Array<Mask*>* masks = transform->GetComponents<Mask>();
    for (int32_t i = 0; i < masks->get_Length(); ++i)
    {
        Mask* mask = (*masks)[i];
        if (!Exists(mask) || !mask->IsActive())
            continue;
        Graphic* graphic = mask->get_cachedGraphic();
        if (Exists(graphic) && graphic->IsActive())
            return true;
    }
    return false;
}
}

void MaskQueries::NotifyStencilChanged(Component* mask)
{
    // A graphic carrying the mask draws with the mask's own material.
    ForEachBelowMask<IStencilClient>(mask, true, [](IStencilClient* client) { client->RefreshStencil(); });
}

void MaskQueries::NotifyClipMaskChanged(Component* mask)
{
    // A graphic on the mask's own object is clipped by it as well.
    ForEachBelowMask<IClipClient>(mask, false, [](IClipClient* client) { client->RefreshClipping(); });
}

Transform* MaskQueries::FindSortingRoot(Transform* transform)
{
    corvane::Array<Canvas*>* canvases = transform->GetComponentsInParent<Canvas>();
    if (canvases->get_Length() == 0)
        return nullptr;
    for (int32_t i = 0; i < canvases->get_Length(); ++i)
    {
        if ((*canvases)[i]->get_overrideSorting())
            return (*canvases)[i]->get_transform();
    }
    return (*canvases)[canvases->get_Length() - 1]->get_transform();
}

int32_t MaskQueries::CountMasksAbove(Transform* transform, Transform* stopAfter)
{
    if (transform == stopAfter)
        return 0;
    int32_t depth = 0;
    for (Transform* t = transform->get_parent(); Exists(t); t = t->get_parent())
    {
        if (HasCountingMask(t))
            ++depth;
        if (t == stopAfter)
            break;
    }
    return depth;
}

RectClipMask* MaskQueries::FindClipMaskFor(IClipClient* client)
{
    // A graphic on an object without a rect transform (a label added before its transform) has
    // nothing to be clipped by.
    KestrumEngine::RectTransform* clipTransform = client->get_clipTransform();
    if (clipTransform == nullptr)
        return nullptr;
    corvane::Array<RectClipMask*>* masks = clipTransform->GetComponentsInParent<RectClipMask>();
    return masks->get_Length() > 0 ? (*masks)[0] : nullptr;
}

void MaskQueries::CollectClipMasksAbove(RectClipMask* mask, ClipMaskList* list)
{
    list->Clear();
    corvane::Array<RectClipMask*>* masks = mask->GetComponentsInParent<RectClipMask>();
    for (int32_t i = 0; i < masks->get_Length(); ++i)
        list->Add((*masks)[i]);
}

CORVANE_DEFINE_CLASS(MaskQueries, UISystemAssembly, "KestrumEngine.UI", "MaskQueries",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(NotifyStencilChanged), CORVANE_METHOD(NotifyClipMaskChanged),
                     CORVANE_METHOD(FindSortingRoot), CORVANE_METHOD(CountMasksAbove))
