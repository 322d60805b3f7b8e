/*
 * Puts a hero figure on a screen and lifts the screen's renderers into the popup sorting layer.
 * Show first clears the model parent, then makes the new figure, and raises the renderers last, so
 * that the new figure is included when it stands under the screen. The caller keeps the dictionary
 * of authored orders between openings and passes it in again.
 */
#include "Game/Model/Creatures/HeroViews/HeroScreenFigure.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/LayerUtil.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Renderer.h"

using KestrumEngine::GameObject;

void HeroScreenFigure::ClearChildren(KestrumEngine::Transform* parent)
{
    if (!KestrumEngine::Object::op_Implicit(parent))
        return;
    // Counting down keeps the remaining indexes valid whether a destroyed child leaves the parent
    // at once or later.
    for (int32_t i = parent->get_childCount() - 1; i >= 0; --i)
        KestrumEngine::Object::Destroy(parent->GetChild(i)->get_gameObject());
}

GameObject* HeroScreenFigure::Show(GameObject* screen, KestrumEngine::Transform* modelParent,
                                   HeroDefinition* definition, int32_t stage, int32_t raise, AuthoredOrders*& authored)
{
    ClearChildren(modelParent);
    // A missing definition, stage or prefab only means that no figure is made; the renderers are
    // raised all the same.
    HeroStage* chosen = KestrumEngine::Object::op_Implicit(definition) ? definition->GetStage(stage) : nullptr;
    auto* prefab = chosen != nullptr ? KestrumEngine::SoftCast<GameObject>(chosen->LoadPrefab()) : nullptr;
    GameObject* figure = nullptr;
    if (KestrumEngine::Object::op_Implicit(modelParent) && KestrumEngine::Object::op_Implicit(prefab))
    {
        figure = KestrumEngine::StrictCast<GameObject>(KestrumEngine::Object::Instantiate(prefab));
        figure->get_transform()->SetParent(modelParent, false);
        // The scale comes from the prefab and the position is set to the parent's origin, so a
        // position authored in the prefab has no effect.
        figure->get_transform()->set_localScale(prefab->get_transform()->get_localScale());
        figure->get_transform()->set_localPosition(KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
        const int32_t layer = KestrumEngine::LayerMask::NameToLayer(corvane::String::New(kLayer));
        // A negative number is no usable layer, and the figure then keeps the layers of its
        // prefab.
        if (layer >= 0)
            LayerUtil::SetLayerRecursively(figure, layer);
    }
    // The parameter is a reference, so the new dictionary lands in the caller's variable and
    // serves the next opening.
    if (authored == nullptr)
        authored = AuthoredOrders::New();
    corvane::String* sortingLayer = corvane::String::New(kSortingLayer);
    corvane::Array<KestrumEngine::Renderer*>* renderers =
        screen->GetComponentsInChildren<KestrumEngine::Renderer>(true);
    for (KestrumEngine::Renderer* renderer : *renderers)
    {
        int32_t own = 0;
        // Only the first meeting reads the order from the renderer, as later it already holds the
        // raised value. With an authored order of 3 and a raise of 100 each opening sets 103;
        // reading it afresh would give 203 the second time.
        if (!authored->TryGetValue(renderer, &own))
        {
            own = renderer->get_sortingOrder();
            authored->Add(renderer, own);
        }
        renderer->set_sortingLayerName(sortingLayer);
        renderer->set_sortingOrder(own + raise);
    }
    return figure;
}

void HeroScreenFigure::SetGroupsActive(corvane::Array<GameObject*>* shownWhileOpen,
                                       corvane::Array<GameObject*>* hiddenWhileOpen, bool flag)
{
    auto apply = [](corvane::Array<GameObject*>* group, bool shown) {
        // A screen may leave either group unset.
        if (group == nullptr)
            return;
        for (GameObject* object : *group)
            ObjectActivation::SetActiveIfChanged(object, shown);
    };
    apply(shownWhileOpen, !flag);
    apply(hiddenWhileOpen, flag);
}

CORVANE_DEFINE_CLASS(HeroScreenFigure, GameAssembly, "", "HeroScreenFigure", corvane::kClassPublic,
                     CORVANE_METHOD(Show), CORVANE_METHOD(ClearChildren), CORVANE_METHOD(SetGroupsActive))
