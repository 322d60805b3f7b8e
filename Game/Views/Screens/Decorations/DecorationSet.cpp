/*
 * Shows one decoration set and takes it apart as health falls, in one of two ways. If the object
 * has a CharacterAccessories component, the calls are passed on to it. Otherwise each child of the
 * root is a set, only the selected one is active, and its own children are the pieces switched off
 * one by one. Prepare must run first: it settles which way applies and creates the list the other
 * methods loop over.
 */
#include "Game/Views/Screens/Decorations/DecorationSet.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/Decorations/CharacterAccessories.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

#include <cmath>

using KestrumEngine::GameObject;
using EngineObject = KestrumEngine::Object;
using KestrumEngine::Transform;

namespace
{
// A null list contains no name.
bool Names(DecorationSet::NameList* names, corvane::String* name)
{
    if (names != nullptr)
        for (corvane::String* each : *names)
            if (corvane::String::op_Equality(each, name))
                return true;
    return false;
}
}

// The component is fetched before Bound is asked, since Bound tests that field. With accessories
// the list stays empty but not null, so loops over it do nothing. Children added to the root later
// are not picked up.
void DecorationSet::Prepare()
{
    accessories = GetComponent<CharacterAccessories>();
    sets = ObjectList::New();
    if (!Bound())
    {
        Transform* root = EngineObject::op_Implicit(setsRoot) ? setsRoot : get_transform();
        for (int32_t i = 0; i < root->get_childCount(); ++i)
            sets->Add(root->GetChild(i)->get_gameObject());
    }
    ResetLook();
}

bool DecorationSet::Bound()
{
    return EngineObject::op_Implicit(accessories);
}

// True takes all decoration pieces off, false puts them back.
void DecorationSet::SetPieceFlag(bool detached)
{
    if (Bound() && detached)
        accessories->HideAll();
    else if (Bound())
    {
        // A body that broke apart had every bone hidden; bones that flew off hang where they were.
        accessories->RestoreBones();
        // Comes after the poses are restored, so bones reappear in place and not where they
        // landed.
        accessories->SetAllBonesHidden(false);
    }
    // Covers the pieces of each set, selected or not. The set objects are not switched, so sets
    // that were not selected stay hidden.
    for (GameObject* set : corvane::Required(sets))
    {
        if (!EngineObject::op_Implicit(set))
            continue;
        Transform* pieces = set->get_transform();
        for (int32_t i = 0; i < pieces->get_childCount(); ++i)
            pieces->GetChild(i)->get_gameObject()->SetActive(!detached);
    }
    detachedPieces = 0;
}

void DecorationSet::PickRandom(NameList* names)
{
    if (Bound())
    {
        accessories->ShowRandomFrom(names);
        return;
    }
    // Gathered from the sets and not from the names, so a name listed twice does not raise its
    // chance here.
    ObjectList* known = ObjectList::New();
    for (GameObject* set : corvane::Required(sets))
        if (EngineObject::op_Implicit(set) && Names(names, set->get_name()))
            known->Add(set);
    if (known->get_Count() == 0)
    {
        ResetLook();
        return;
    }
    Select(known->get_Item(KestrumEngine::Random::Range(0, known->get_Count())));
}

void DecorationSet::ResetLook()
{
    if (Bound())
    {
        accessories->HideAll();
        return;
    }
    Select(nullptr);
}

void DecorationSet::SelectByName(corvane::String* name)
{
    if (Bound())
    {
        accessories->ShowSet(name);
        return;
    }
    // The first set with the name wins. An unknown name leaves null, and Select then hides every
    // set.
    GameObject* named = nullptr;
    for (GameObject* set : corvane::Required(sets))
        if (named == nullptr && EngineObject::op_Implicit(set) && corvane::String::op_Equality(set->get_name(), name))
            named = set;
    Select(named);
}

// Switches the set objects only; pieces taken off earlier return through SetPieceFlag(false).
void DecorationSet::Select(GameObject* set)
{
    selected = set;
    detachedPieces = 0;
    for (GameObject* each : corvane::Required(sets))
        if (EngineObject::op_Implicit(each))
            each->SetActive(each == set);
}

// The accessories keep a flag of their own that Drop checks, so both are set together.
void DecorationSet::SetProgressEnabled(bool enabled)
{
    progressEnabled = enabled;
    if (Bound())
        accessories->SetDropEnabled(enabled);
}

// Without accessories this stays true when all pieces are off, as long as the set object is alive.
bool DecorationSet::HasSelection()
{
    if (Bound())
        return accessories->HasSet();
    return EngineObject::op_Implicit(selected);
}

void DecorationSet::ShowProgress(float healthFraction)
{
    if (Bound())
    {
        accessories->Drop(healthFraction);
        return;
    }
    if (!progressEnabled || !HasSelection() || healthFraction >= kProgressStart)
        return;
    const int32_t count = selected->get_transform()->get_childCount();
    // The lost share runs from 0 at kProgressStart to 1 at zero health, and negative health counts
    // as zero. At half of kProgressStart a set of five pieces gives floor(2.5), so two come off;
    // the last piece goes only at zero.
    const float lost = 1.0f - (healthFraction < 0.0f ? 0.0f : healthFraction) / kProgressStart;
    DetachUpTo(static_cast<int32_t>(std::floor(lost * static_cast<float>(count))));
}

void DecorationSet::PlayBreakApart(System::Action* onEnd)
{
    if (Bound())
    {
        // The accessories still worn fly off; the callback waits for them to land.
        accessories->Drop(0.0f);
        // Has to follow Drop, because bones not yet in flight are hidden at once. With dropping
        // disabled no new flight starts, so the worn bones vanish immediately.
        accessories->HideAllThen(onEnd);
        return;
    }
    if (HasSelection())
        DetachUpTo(selected->get_transform()->get_childCount());
    // Without accessories there is nothing to wait for, so the callback runs before this method
    // returns.
    if (onEnd != nullptr)
        onEnd->Invoke();
}

// Pieces come off in their order under the set.
void DecorationSet::DetachUpTo(int32_t count)
{
    // Needs a live selected set; both callers check HasSelection first.
    Transform* pieces = selected->get_transform();
    // Resumes where the last call stopped: with two pieces off and count 4, pieces 2 and 3 go. A
    // smaller count changes nothing, so rising health does not bring pieces back.
    for (; detachedPieces < count && detachedPieces < pieces->get_childCount(); ++detachedPieces)
        pieces->GetChild(detachedPieces)->get_gameObject()->SetActive(false);
}

CORVANE_DEFINE_CLASS(DecorationSet, GameAssembly, "", "DecorationSet", corvane::kClassPublic,
                     CORVANE_FIELD(setsRoot, corvane::kFieldPublic), CORVANE_FIELD(sets, corvane::kFieldPrivate),
                     CORVANE_FIELD(accessories, corvane::kFieldPrivate),
                     CORVANE_FIELD(selected, corvane::kFieldPrivate),
                     CORVANE_FIELD(progressEnabled, corvane::kFieldPrivate),
                     CORVANE_FIELD(detachedPieces, corvane::kFieldPrivate), CORVANE_METHOD(Prepare),
                     CORVANE_METHOD(SetPieceFlag), CORVANE_METHOD(PickRandom), CORVANE_METHOD(ResetLook),
                     CORVANE_METHOD(SelectByName), CORVANE_METHOD(SetProgressEnabled), CORVANE_METHOD(ShowProgress),
                     CORVANE_METHOD(HasSelection), CORVANE_METHOD(PlayBreakApart))
