/*
 * Turns what the scene shows into short state texts and logs a text only when it differs from the
 * one logged before it. Update runs the banner timer first, then builds the texts and passes them
 * to Report, which keeps the last text of each subject in its own field. Start and the button
 * methods change the game state that those texts later reflect. The scene's objects are optional:
 * an absent banner, indicator set or badge is skipped, and an absent screen reads as closed.
 */
#include "Samples/Scripts/TimedEventProbe.h"

#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Stats/TimeSync.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/HudIndicators.h"
#include "Game/Views/Scenes/WorldMap/MapNotificationBadge.h"
#include "Game/Views/Screens/LinkScreen.h"
#include "Game/Views/Screens/TimedEvents/EventBanner.h"
#include "Game/Views/Screens/TimedEvents/EventScreen.h"
#include "Game/Views/Screens/ZoneDetails/StageGate.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

namespace Showcase
{
namespace
{
void Say(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("TimedEventProbe: " + line).c_str()));
}

// Asks the engine's own truth conversion instead of comparing pointers, and is also called with
// pointers that may be null, such as a banner the scene did not set.
bool Alive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// An absent label and a label without text both give an empty string, so a state keeps its commas:
// no title and a countdown of "5m" give "banner shown, , 5m".
std::string TextOf(::Text* label)
{
    corvane::String* shown = Alive(label) ? label->get_text() : nullptr;
    return shown != nullptr ? shown->ToUtf8() : std::string();
}

// Looks at the object's own active switch; an absent object counts as hidden.
const char* ShownFlagText(KestrumEngine::GameObject* object)
{
    return Alive(object) && object->get_activeSelf() ? "shown" : "hidden";
}

const char* OnOff(bool value)
{
    return value ? "on" : "off";
}
}

void TimedEventProbe::Start()
{
    MarkCollectionItemReady();
    // Taken before the request goes out, so the difference in OnTimeSynced covers the whole wait
    // and is 0 if the answer comes in the same frame.
    askedAtFrame = KestrumEngine::Time::get_frameCount();
    // The handler is found by name and parameter count, so the string, the method and its entry in
    // the class definition below must change together.
    auto* synced = static_cast<TimeSyncCompleted*>(
        System::MulticastDelegate::New(corvane::ClassOf<TimeSyncCompleted>(), this,
                                       *corvane::ClassOf<TimedEventProbe>().FindMethod("OnTimeSynced", 1)));
    AppBootstrap::SyncServerTime(AppBootstrap::get_Instance(), synced);
    RefreshBanner();
    // The banner has just been refreshed, so the next refresh is a full interval away.
    bannerTimer = kBannerRefreshSeconds;
}

void TimedEventProbe::OnTimeSynced(bool succeeded)
{
    Say(succeeded ? "server time learned" : "server time not learned");
    // How long the answer took varies from run to run, so it has a line of its own.
    Say("(the answer came " + std::to_string(KestrumEngine::Time::get_frameCount() - askedAtFrame) +
        " frames after asking)");
}

void TimedEventProbe::Update()
{
    // With frames of 0.2 s the timer goes 0.5, 0.3, 0.1, -0.1 and the third frame refreshes. The
    // timer then restarts at 0.5 and the overshoot is dropped, so refreshes drift later instead of
    // catching up.
    bannerTimer -= KestrumEngine::Time::get_deltaTime();
    if (bannerTimer <= 0.0f)
    {
        RefreshBanner();
        bannerTimer = kBannerRefreshSeconds;
    }
    if (Alive(banner))
        Report(lastBanner, BannerState());
    // The screens' states are told from their first opening on.
    const std::string screen = ScreenState();
    // A null last text means nothing was logged yet, which keeps the closed state silent at first.
    // After one opening the field is set, so closing is logged too.
    if (lastScreen != nullptr || screen != "event screen closed")
        Report(lastScreen, screen);
    const std::string link = LinkState();
    if (lastLink != nullptr || link != "link screen closed")
        Report(lastLink, link);
    if (Alive(hud))
        Report(lastHud, HudState());
    if (Alive(badge))
        Report(lastBadge, BadgeState());
}

void TimedEventProbe::RefreshBanner()
{
    // With refreshesBanner off the timer still runs and the banner's state is still logged, but
    // this class no longer changes it.
    if (!refreshesBanner || !Alive(banner))
        return;
    TimedEventModel* events = Game::progress != nullptr ? Game::progress->get_TimedEvents() : nullptr;
    // Without progress or an event model the banner is still called, with null in place of an
    // event.
    banner->Show(events != nullptr ? events->GetAvailableEvent() : nullptr);
}

void TimedEventProbe::AddFlagFour()
{
    // The id comes from HudIndicators, so the flag added here is the one the indicators name.
    // Before progress exists a click does nothing.
    if (Game::progress != nullptr)
        Game::progress->get_IdFlags()->Add(HudIndicators::kFlagId);
}

void TimedEventProbe::BeginEncounter()
{
    Encounter* encounter =
        Encounter::New(Encounter::GetDefinition(0), nullptr, 0, false, nullptr, false, 0, 10.0, 1.0, 0.0);
    encounter->Start();
    // The count rises before it is printed, so the first encounter is logged as number 1.
    Say("encounter " + std::to_string(++encountersBegun) + " began");
}

void TimedEventProbe::ToggleStageGate()
{
    StageGate::set_IsBlocked(!StageGate::get_IsBlocked());
    // Reads the gate again after setting it, so the log tells the state the gate reports.
    Say(StageGate::get_IsBlocked() ? "stage gate blocked" : "stage gate open");
}

void TimedEventProbe::MarkCollectionItemReady()
{
    // An unset id, missing progress or an id the store does not know each leave the collection as
    // it was, without a log line.
    if (corvane::String::IsNullOrEmpty(readyCollectionItem) || Game::progress == nullptr)
        return;
    CollectionItem* item = CollectionStore::GetItem(readyCollectionItem);
    if (item == nullptr)
        return;
    // Started a day and its whole duration ago: ready on any clock the run starts from.
    const System::DateTime start = System::DateTime::get_UtcNow().AddSeconds(-item->duration - 86400.0);
    // For a duration of 3600 s the start lies 90000 s back, so the run ended a day ago although
    // its entry is stored as Running.
    Game::progress->get_Collection()->SetEntry(
        item, CollectionEntry::New(CollectionEntryState::Running, start, item->duration));
}

// The first argument is a reference to the caller's field, which is replaced here. A null field
// matches nothing, so a subject's first report is logged whatever it says.
void TimedEventProbe::Report(corvane::String*& last, const std::string& now)
{
    if (last != nullptr && last->ToUtf8() == now)
        return;
    last = corvane::String::New(now.c_str());
    Say(now);
}

std::string TimedEventProbe::BannerState()
{
    // Needs a live banner, which Update checks before calling.
    if (!banner->isShown)
        return "banner hidden";
    return "banner shown, " + TextOf(banner->titleText) + ", " + TextOf(banner->countdownText);
}

std::string TimedEventProbe::ScreenState()
{
    // The cast gives null when no such screen is loaded, and a screen that is loaded but not open
    // is told as closed as well.
    auto* screen = dynamic_cast<EventScreen*>(ScreenLoader::GetScreen(EventScreen::get_StaticSceneName()));
    if (!Alive(screen) || !ScreenLoader::IsOpen(screen))
        return "event screen closed";
    return "event screen open, " + TextOf(screen->titleText) + ", " + TextOf(screen->descriptionText);
}

std::string TimedEventProbe::LinkState()
{
    auto* screen = dynamic_cast<LinkScreen*>(ScreenLoader::GetScreen(LinkScreen::get_StaticSceneName()));
    if (!Alive(screen) || !ScreenLoader::IsOpen(screen))
        return "link screen closed";
    return "link screen open, " + TextOf(screen->targetText);
}

std::string TimedEventProbe::HudState()
{
    // The panel is optional and reads as hidden when absent, while hud itself must be live. A full
    // line is "hud flag shown, event hidden, encounter hidden".
    const bool panelShown = Alive(encounterPanel) && encounterPanel->get_IsShown();
    return std::string("hud flag ") + ShownFlagText(hud->flagObject) + ", event " + ShownFlagText(hud->eventObject) +
           ", encounter " + (panelShown ? "shown" : "hidden");
}

std::string TimedEventProbe::BadgeState()
{
    return std::string("badge event ") + OnOff(badge->hasRunningEvent) + ", collection " +
           OnOff(badge->hasCollectionClaim);
}
}

// Methods listed here can be found by name, as Start does with OnTimeSynced. The running state is
// marked as not serialized, unlike the public fields.
CORVANE_DEFINE_CLASS(Showcase::TimedEventProbe, SamplesAssembly, "Showcase", "TimedEventProbe", corvane::kClassPublic,
                     CORVANE_FIELD(banner, corvane::kFieldPublic),
                     CORVANE_FIELD(refreshesBanner, corvane::kFieldPublic), CORVANE_FIELD(hud, corvane::kFieldPublic),
                     CORVANE_FIELD(encounterPanel, corvane::kFieldPublic), CORVANE_FIELD(badge, corvane::kFieldPublic),
                     CORVANE_FIELD(readyCollectionItem, corvane::kFieldPublic),
                     CORVANE_FIELD(bannerTimer, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(askedAtFrame, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(encountersBegun, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastBanner, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastScreen, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastLink, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastHud, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastBadge, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(OnTimeSynced),
                     CORVANE_METHOD(AddFlagFour), CORVANE_METHOD(BeginEncounter), CORVANE_METHOD(ToggleStageGate))
