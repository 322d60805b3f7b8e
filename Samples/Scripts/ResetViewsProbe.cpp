/*
 * Prepares the player's progress for one of three views, brings that view up and logs what
 * follows. For the two screens, Start only opens them; Update then waits for the screen to appear
 * and watches the reset currency, and OnClosed hears how the screen ended. The milestone view is
 * finished within Start, so Update leaves it alone. Without player progress Start prepares and
 * opens nothing.
 */
#include "Samples/Scripts/ResetViewsProbe.h"

#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Scenes/WorldMap/MilestoneNotice.h"
#include "Game/Views/Screens/Reset/ResetScreens.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace Showcase
{
namespace
{
void NoteView(const std::string& text)
{
    KestrumEngine::Debug::Log(corvane::String::New(("ResetViewsProbe: " + text).c_str()));
}

// Reads as 0 when there is no player progress, so Update can ask every frame without a check of
// its own.
double ResetCurrencyNow()
{
    PlayerProgress* progress = Game::get_Progress();
    return progress != nullptr ? progress->get_Wallet()->get_CurrencyKind1()->get_Balance() : 0.0;
}

// A missing label and a label without text both read as empty, so the result can be joined to a
// line directly.
std::string TextOf(::Text* label)
{
    corvane::String* text = KestrumEngine::Object::op_Implicit(label) ? label->get_text() : nullptr;
    return text != nullptr ? text->ToUtf8() : std::string();
}
}

void ResetViewsProbe::Start()
{
    PlayerProgress* progress = Game::get_Progress();
    if (progress == nullptr)
        return;
    StageProgressModel* stages = progress->get_StageProgress();
    // Taken before a view is opened, so Update reports only changes from this balance and not the
    // balance itself.
    lastResetCurrency = ResetCurrencyNow();
    // The callback is found by its name and its one parameter, so OnClosed can't be renamed or
    // given another parameter without changing this lookup.
    auto* closed = static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), this,
                                       *corvane::ClassOf<ResetViewsProbe>().FindMethod("OnClosed", 1)));
    if (view == kResetScreen)
    {
        // Both stages are set before Open, so the screen finds them already in place.
        stages->currentStage = 33;
        stages->highestStage = 33;
        ResetScreen::Open(ResetScreenArgs::New(closed));
    }
    else if (view == kLockedScreen)
        ResetLockedScreen::Open(ScreenArgs::New(closed));
    else
    {
        // The first hero one level short of its first milestone, with the coins for one more.
        HeroCatalog::DefinitionList* heroes = HeroCatalog::GetDefinitionsOfKind(HeroKind::First);
        // An absent or empty list gives null, which the test below handles together with a missing
        // roster.
        HeroDefinition* definition = heroes != nullptr && heroes->get_Count() > 0 ? heroes->get_Item(0) : nullptr;
        HeroRoster* roster = progress->get_Heroes();
        if (definition == nullptr || roster == nullptr)
        {
            NoteView("no hero to level up");
            return;
        }
        // If the milestone is level 10, the hero is put at 9, the coins added cover the step from
        // 9 to 10, and LevelUp takes that step.
        const int32_t milestone = definition->GetMilestoneLevel(0, 0);
        HeroState* hero = roster->GetHero(definition);
        // A hero the roster already holds is set to that level, even if it stood higher; otherwise
        // it is added at it.
        if (hero == nullptr)
            hero = roster->AddHero(definition, milestone - 1);
        else
            hero->level = milestone - 1;
        hero->ClearStats();
        // Has to come before LevelUp, which needs the coins to spend. They are added to the
        // balance, so coins the player already had remain.
        progress->get_Wallet()->get_Coins()->Add(definition->GetCostOfLevels(milestone - 1, milestone));
        roster->LevelUp(definition);
        IdFlagsModel* flags = progress->get_IdFlags();
        // Read straight after LevelUp, so the line shows what the notice has done by the time that
        // call returns, not what it may do in a later frame.
        const bool flagged = flags != nullptr && flags->Contains(MilestoneNotice::kNoticeFlag);
        NoteView("notice " + TextOf(KestrumEngine::Object::op_Implicit(notice) ? notice->label : nullptr) + ", flag " +
                 (flagged ? "1" : "0"));
    }
}

void ResetViewsProbe::Update()
{
    if (view == kMilestoneNotice)
        return;
    corvane::String* scene =
        view == kResetScreen ? ResetScreen::get_StaticSceneName() : ResetLockedScreen::get_StaticSceneName();
    auto* screen = static_cast<SceneScreen*>(ScreenLoader::GetScreen(scene));
    // The flag keeps "screen open" to one line, though the screen is found on every later update
    // as well.
    if (!seenOpen && KestrumEngine::Object::op_Implicit(screen))
    {
        seenOpen = true;
        NoteView("screen open");
        // The cast gives null for the reset screen, so only the locked screen has its message
        // logged.
        if (auto* locked = dynamic_cast<ResetLockedScreen*>(screen))
            NoteView("message " + TextOf(locked->messageText));
    }
    // An exact comparison of doubles is right here, as the balance is set against an earlier
    // reading of itself. The log drops the fraction, so a change from 12.2 to 12.7 is reported as
    // 12.
    if (const double currency = ResetCurrencyNow(); currency != lastResetCurrency)
    {
        lastResetCurrency = currency;
        NoteView("reset currency " + std::to_string(static_cast<long long>(currency)));
    }
}

// Reached through the delegate made in Start.
void ResetViewsProbe::OnClosed(bool result)
{
    NoteView(result ? "closed with true" : "closed with false");
}
}

// OnClosed belongs in this list because Start looks it up through the class.
CORVANE_DEFINE_CLASS(Showcase::ResetViewsProbe, SamplesAssembly, "Showcase", "ResetViewsProbe", corvane::kClassPublic,
                     CORVANE_FIELD(view, corvane::kFieldPublic), CORVANE_FIELD(notice, corvane::kFieldPublic),
                     CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastResetCurrency, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnClosed))
