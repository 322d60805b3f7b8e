/*
 * Shows one timed event with a countdown and can lead on to the event's link. SetArgs turns the
 * index from the arguments into a table row, which the title, picture, description and link then
 * rely on. The time left comes from the player's progress instead, so the row can be displayed
 * even when the event is not running. Update repeats the countdown part alone.
 */
#include "Game/Views/Screens/TimedEvents/EventScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Views/Screens/LinkScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

namespace
{
bool ScreenPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// Used for both the title and the description when the index has no row.
corvane::String* NoEventText()
{
    return corvane::String::New("");
}
}

// The closing callback is optional and is stored with the arguments, next to the index.
EventScreenArgs* EventScreenArgs::New(int32_t eventIndex, ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<EventScreenArgs*>(corvane::NewObject(corvane::ClassOf<EventScreenArgs>()));
    args->eventIndex = eventIndex;
    args->onClosed = onClosed;
    return args;
}

void EventScreen::Open(EventScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* EventScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void EventScreen::SetArgs(ScreenArgs* received)
{
    args = dynamic_cast<EventScreenArgs*>(received);
    if (args == nullptr)
    {
        // Clears the row of an earlier opening, so FollowLink cannot open a link that belongs to
        // the previous event.
        definition = nullptr;
        CloseNow(false);
        return;
    }
    GameData* data = GameData::get_Instance();
    // Missing game data or a missing table is handled like an index without a row: the screen
    // stays open, with no event details.
    TimedEventTable* table = data != nullptr ? data->timedEventTable : nullptr;
    definition = table != nullptr ? table->GetRow(args->eventIndex) : nullptr;
    if (ScreenPartAlive(titleText))
        titleText->set_text(definition != nullptr ? definition->GetDisplayName() : NoEventText());
    if (ScreenPartAlive(image))
        image->set_sprite(definition != nullptr ? definition->image : nullptr);
    RefreshCountdown();
    // The countdown was just written, so a full interval starts now.
    refreshTimer = kRefreshSeconds;
}

void EventScreen::RefreshCountdown()
{
    // Update can reach this when no valid arguments have been received, and then there is nothing
    // to show.
    if (args == nullptr)
        return;
    if (definition == nullptr)
    {
        if (ScreenPartAlive(descriptionText))
            descriptionText->set_text(NoEventText());
        return;
    }
    // Without a running game no event is available: the countdown reads zero.
    PlayerProgress* progress = Game::progress;
    TimedEventModel* model = progress != nullptr ? progress->get_TimedEvents() : nullptr;
    TimedEventRef* event = model != nullptr ? model->GetAvailableEvent() : nullptr;
    System::TimeSpan left = System::TimeSpan::FromTicks(0);
    // The available event may be a different one from the event on this screen. Its row id must
    // equal the requested index; otherwise the time stays zero. With index 4 on screen and event 5
    // running, the clock shows zero, not the time of event 5.
    if (event != nullptr && event->get_IsRunning() && event->get_Definition() != nullptr &&
        event->get_Definition()->id == args->eventIndex)
        left = event->get_TimeLeft();
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = TimeFormat::FormatClock(left);
    // The clock is not a label of its own: it is put into the description as its one argument, so
    // the whole description is written again on each refresh.
    if (ScreenPartAlive(descriptionText))
        descriptionText->set_text(definition->FormatDescription(arguments));
}

void EventScreen::Update()
{
    // Counts down by frame time. With frames of 0.4 seconds the timer goes from 1.0 to 0.6, 0.2
    // and -0.2, so the third frame refreshes. The overshoot is dropped, as the timer restarts at
    // the full interval.
    refreshTimer -= KestrumEngine::Time::get_deltaTime();
    if (refreshTimer <= 0.0f)
    {
        RefreshCountdown();
        refreshTimer = kRefreshSeconds;
    }
}

void EventScreen::FollowLink()
{
    if (definition != nullptr && definition->get_HasLink())
    {
        // The link's tag is the prefix followed by the enum name of the event's id, so renaming a
        // TimedEventId entry also changes the tag.
        corvane::String* name = System::EnumServices::ToString<TimedEventId>(static_cast<TimedEventId>(definition->id));
        LinkScreen::Open(corvane::String::Concat(corvane::String::New(kLinkTagPrefix), name), definition->linkTarget);
    }
    // The link screen is opened before this one closes.
    CloseNow(true);
}

CORVANE_DEFINE_CLASS(EventScreenArgs, GameAssembly, "", "EventScreenArgs", corvane::kClassPublic,
                     CORVANE_FIELD(eventIndex, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(EventScreen, GameAssembly, "", "EventScreen", corvane::kClassPublic,
                     CORVANE_FIELD(titleText, corvane::kFieldPublic),
                     CORVANE_FIELD(descriptionText, corvane::kFieldPublic), CORVANE_FIELD(image, corvane::kFieldPublic),
                     CORVANE_FIELD(args, corvane::kFieldPrivate), CORVANE_FIELD(definition, corvane::kFieldPrivate),
                     CORVANE_FIELD(refreshTimer, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(Update), CORVANE_METHOD(FollowLink))
