/*
 * Turns game events into fixed lines of text, each appended to a list in order of arrival and left
 * as a breadcrumb in the game log. Initialisation connects static handlers to three events of the
 * game, while the session start is reported by a direct call. User properties go into a separate
 * dictionary and reach neither the list nor the log.
 */
#include "Game/Analytics/AnalyticsDispatcher.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/GameAssembly.h"
#include "Game/SceneFlow/CloudStoreSync.h"
#include "Game/Services/EventSubscription.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

namespace
{
// Finds the handler by name and number of arguments in the runtime's class data; the null target
// fits a static method.
System::MulticastDelegate* StaticHandler(const corvane::Class& delegateClass, const char* method, int arguments)
{
    return System::MulticastDelegate::New(delegateClass, nullptr,
                                          *corvane::ClassOf<AnalyticsDispatcher>().FindMethod(method, arguments));
}

void Report(const char* text)
{
    corvane::String* line = corvane::String::New(text);
    AnalyticsDispatcher::get_Reported()->Add(line);
    GameLog::Breadcrumb(line);
}
}

AnalyticsDispatcher::EventList* AnalyticsDispatcher::get_Reported()
{
    if (reported == nullptr)
        reported = EventList::New();
    return reported;
}

void AnalyticsDispatcher::Initialize()
{
    // A second run would connect the handlers again, and each event would then be reported twice.
    if (initialized)
        return;
    initialized = true;
    EventSubscription::Connect(Game::SyncStarted,
                               StaticHandler(corvane::ClassOf<GameSyncStarted>(), "OnSyncStarted", 1));
    EventSubscription::Connect(Game::SyncFinished,
                               StaticHandler(corvane::ClassOf<GameSyncFinished>(), "OnSyncFinished", 2));
    EventSubscription::Connect(Game::GameplayReset,
                               StaticHandler(corvane::ClassOf<GameGameplayReset>(), "OnGameplayReset", 0));
}

void AnalyticsDispatcher::ReportSessionStart()
{
    Report(kSessionStart);
}

void AnalyticsDispatcher::OnSyncStarted(bool)
{
    Report(kSyncStarted);
}

void AnalyticsDispatcher::OnSyncFinished(bool success, CloudSyncState)
{
    // Only the success flag chooses the line; the sync state is ignored.
    Report(success ? kSyncSucceeded : kSyncFailed);
}

void AnalyticsDispatcher::OnGameplayReset()
{
    Report(kGameplayReset);
}

AnalyticsDispatcher::UserProperties* AnalyticsDispatcher::get_UserProperties()
{
    if (userProperties == nullptr)
        userProperties = UserProperties::New();
    return userProperties;
}

void AnalyticsDispatcher::SetUserProperty(corvane::String* name, corvane::String* value)
{
    if (name == nullptr)
        return;
    // A null value removes the entry, so a cleared property looks the same as one never set. An
    // empty string is a value and is stored.
    if (value == nullptr)
        get_UserProperties()->Remove(name);
    else
        get_UserProperties()->set_Item(name, value);
}

// The three event handlers must stay registered here under the names and argument counts that
// Initialize passes, since the result of that lookup is dereferenced at once. Renaming a handler
// or changing its parameters means changing the string or the count there too.
CORVANE_DEFINE_CLASS(AnalyticsDispatcher, GameAssembly, "", "AnalyticsDispatcher", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(initialized, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(reported, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(userProperties, corvane::kFieldPrivate), CORVANE_METHOD(Initialize),
                     CORVANE_METHOD(ReportSessionStart), CORVANE_METHOD(OnSyncStarted), CORVANE_METHOD(OnSyncFinished),
                     CORVANE_METHOD(OnGameplayReset), CORVANE_METHOD(SetUserProperty))
