// The touches of TapInput on the battle line-up: a finger that begins on a shown hero drives that
// hero's view (press, lift, release, tap) and deals the enemy no tap.

#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroSlot.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"

#include <cmath>

using KestrumEngine::Object;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// The view's box holds the world point: its hit area moves and scales with the view, and needs no
// physics step, as the view is no part of the draggable or tappable layers.
bool HoldsPoint(BattleHeroView* view, Vector3 world)
{
    auto* box = view->GetComponent<KestrumEngine::BoxCollider2D>();
    if (!Object::op_Implicit(box) || !box->get_enabled())
        return false;
    const Vector3 local = view->get_transform()->InverseTransformPoint(world);
    const Vector2 offset = box->get_offset();
    const Vector2 size = box->get_size();
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

// A live, enabled view that shows a hero and that the input focus lets the player touch.
bool Touchable(BattleHeroView* view)
{
    return Object::op_Implicit(view) && view->get_isActiveAndEnabled() && view->HasHero() &&
           InputFocus::AllowsInput(view->get_gameObject());
}
}

BattleHeroView* TapInput::HeroUnder(Vector3 position)
{
    if (heroSlots == nullptr)
        return nullptr;
    const Vector3 world = corvane::Required(KestrumEngine::Camera::get_main()).ScreenToWorldPoint(position);
    // The enemy and the loot on the tappable layer take a touch before a hero standing in front of
    // them: the player aims at the monster, and a stray tap would spend coins on a level.
    for (const KestrumEngine::RaycastHit2D& hit :
         *PointHits(Vector3(world.x, world.y, 0.0f), TapLayer.mask, s_ByDistance2D))
    {
        if (Object::op_Implicit(hit.get_collider()) &&
            hit.get_collider()->get_gameObject()->get_layer() == TapLayer.layer)
            return nullptr;
    }
    for (HeroSlot* slot : *heroSlots)
    {
        if (!Object::op_Implicit(slot))
            continue;
        BattleHeroView* view = slot->heroView;
        if (Touchable(view) && HoldsPoint(view, world))
            return view;
    }
    return nullptr;
}

bool TapInput::AnyHeroLiftedHalfway()
{
    if (heroSlots == nullptr)
        return false;
    for (HeroSlot* slot : *heroSlots)
        if (Object::op_Implicit(slot) && Object::op_Implicit(slot->heroView) && slot->heroView->IsLiftHalfway())
            return true;
    return false;
}

void TapInput::PressHero(int32_t fingerId, Vector3 offset)
{
    BattleHeroView* view = nullptr;
    if (!heroTouches->TryGetValue(fingerId, &view) || !Object::op_Implicit(view))
        return;
    if (InputFocus::get_IsRestricted() && !InputFocus::AllowsInput(view->get_gameObject()))
        return;
    view->OnPress(offset.x, offset.y, offset.z);
}

// A hero lifted halfway is on its way to a boost: lifting the finger then is no tap. The question is
// asked before the release, which lets the lift go.
void TapInput::ReleaseHero(int32_t fingerId, Vector3 offset)
{
    BattleHeroView* view = nullptr;
    if (!heroTouches->TryGetValue(fingerId, &view))
        return;
    heroTouches->Remove(fingerId);
    if (!Object::op_Implicit(view))
        return;
    const bool tap = !AnyHeroLiftedHalfway();
    view->OnRelease(offset.x, offset.y);
    if (tap)
        view->OnTapped();
}

void TapInput::CancelHero(int32_t fingerId)
{
    BattleHeroView* view = nullptr;
    if (!heroTouches->TryGetValue(fingerId, &view))
        return;
    heroTouches->Remove(fingerId);
    if (Object::op_Implicit(view))
        view->OnCancel();
}
