/*
 * Reports the player's answers to the rating prompt and the notification prompt. The Handle
 * methods run the building and sending inside RunAnalyticsBuilder, and both events carry the
 * standard parameters and share kPromptEventsInterval.
 */
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/RatePrompt.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"

void AnalyticsEvents::HandleRatePromptAnswered(bool rated)
{
    RunAnalyticsBuilder([rated] { OnRatePromptAnswered(rated); });
}

void AnalyticsEvents::OnRatePromptAnswered(bool rated)
{
    KeyedCountsModel& counts = corvane::Required(Game::get_Progress()->get_KeyedCounts());
    auto* parameters = Parameters::New();
    PutParameter(parameters, kAnswerKey, FlagText(rated));
    // The count is read here, not raised, so whether it includes the prompt just answered depends
    // on when the code that shows the prompt stores it.
    PutParameter(parameters, kPromptCountKey, System::Int32::ToString(counts.GetOrDefault(RatePrompt::kShownCountKey)));
    AddStandardParameters(parameters);
    Send(corvane::String::New(kRatePromptEvent), parameters, kPromptEventsInterval);
}

void AnalyticsEvents::HandleNotificationPromptAccepted()
{
    RunAnalyticsBuilder([] { OnNotificationPromptAccepted(); });
}

void AnalyticsEvents::OnNotificationPromptAccepted()
{
    RefreshProperty(10);
    auto* parameters = Parameters::New();
    // Sent as the text 1 or 0, unlike the other flags here, which go through FlagText. The
    // settings event of the same name does not put this key itself.
    PutParameter(parameters, kPromptKey, System::Int32::ToString(GameNotifications::WasPermissionAsked() ? 1 : 0));
    PutParameter(parameters, kChoiceKey, corvane::String::New(kPromptChoice));
    AddStandardParameters(parameters);
    Send(corvane::String::New(kNotificationChoiceEvent), parameters, kPromptEventsInterval);
}
