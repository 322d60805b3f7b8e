/*
 * Keeps a set of scene objects in step with the tap's strength class: the rows whose Tier equals
 * the class have their object active, the others do not. Enabling refreshes at once and then
 * listens to two static events, the tap's damage settling and a stage play attaching its location;
 * both lead back to Refresh. Disabling leaves both, and the refresh of the next enabling picks up
 * what changed meanwhile.
 */
#include "Game/Views/Screens/TapTierSwitcher.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"

void TapTierSwitcher::OnEnable()
{
    Refresh();
    // Built once and kept across disabling, so that Remove is given the same handler that Combine
    // added.
    if (refreshHandler == nullptr)
        refreshHandler = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<TapTierSwitcher>().FindMethod("Refresh", 0)));
    TapUpgrade::DamageSteady =
        static_cast<System::Action*>(System::MulticastDelegate::Combine(TapUpgrade::DamageSteady, refreshHandler));
    if (attachedHandler == nullptr)
        attachedHandler = static_cast<StagePlayEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<StagePlayEvent>(), this,
                                           *corvane::ClassOf<TapTierSwitcher>().FindMethod("OnLocationAttached", 1)));
    EventSubscription::Connect(StagePlay::LocationAttached, attachedHandler);
}

void TapTierSwitcher::OnDisable()
{
    TapUpgrade::DamageSteady =
        static_cast<System::Action*>(System::MulticastDelegate::Remove(TapUpgrade::DamageSteady, refreshHandler));
    System::MulticastDelegate* handler = attachedHandler;
    EventSubscription::Disconnect(StagePlay::LocationAttached, handler);
    attachedHandler = nullptr;
}

void TapTierSwitcher::Refresh()
{
    // The class is stored even when there are no rows to switch.
    currentTier = Progression::GetTapStrengthClass();
    if (variants == nullptr)
        return;
    // Rows sharing a tier are shown together, and a tier without a row hides them all. With one
    // row per tier, going from 2 to 1 makes two SetActive calls, since the other rows already
    // match.
    for (int32_t i = 0; i < variants->get_Count(); ++i)
    {
        TapTierVariant* row = variants->get_Item(i);
        const bool shown = row->Tier == currentTier;
        if (row->Target->get_activeSelf() != shown)
            row->Target->SetActive(shown);
    }
}

CORVANE_DEFINE_CLASS(TapTierVariant, GameAssembly, "", "TapTierVariant",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(Tier, corvane::kFieldPublic),
                     CORVANE_FIELD(Target, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TapTierSwitcher, GameAssembly, "", "TapTierSwitcher", corvane::kClassPublic,
                     CORVANE_FIELD(variants, corvane::kFieldPublic), CORVANE_FIELD(currentTier, corvane::kFieldPrivate),
                     CORVANE_FIELD(refreshHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(attachedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnLocationAttached))
