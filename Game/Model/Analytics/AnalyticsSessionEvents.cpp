/*
 * Reports the stage state, the session flag, the session status and the start of the bonus
 * countdown. The Handle methods run their builders inside RunAnalyticsBuilder, and the builders
 * read progress, account and shop state when they run, not earlier. All four events pass the
 * shared kSessionEventsInterval to Send, so changing it affects them together. The two session
 * events also share the install identifier helper.
 */
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/AccountIdentity.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"

namespace
{
using Parameters = AnalyticsEvents::Parameters;

// The install identifier the account keeps, else the empty text.
void AddInstallId(Parameters* parameters)
{
    AccountRecord& account = corvane::Required(AccountRecord::get_Instance());
    // A missing identifier is passed on as null, and turning it into the empty text is left to
    // PutParameter. The key is put in both cases, so an account without an identifier can still be
    // told apart.
    AnalyticsEvents::PutParameter(parameters, AccountIdentity::kInstallIdProperty,
                                  account.HasInstallId() ? account.get_InstallId() : nullptr);
}
}

void AnalyticsEvents::HandleStageState()
{
    RunAnalyticsBuilder([] { LogStageState(); });
}

void AnalyticsEvents::LogStageState()
{
    StageProgressModel& stages = corvane::Required(Game::get_Progress()->get_StageProgress());
    auto* parameters = Parameters::New();
    // The reference is made on the spot from the current stage number, as LogItemGranted does,
    // because no stage is passed in.
    AddStageParameters(parameters, StageRef::New(0, stages.GetCurrent()->get_Number()));
    // The mode is cast to StageMode so that its enum text is sent instead of a bare number.
    PutParameter(parameters, kStageTypeKey, System::EnumServices::ToString(static_cast<StageMode>(stages.get_Mode())));
    AddPlayerStateParameters(parameters);
    Send(corvane::String::New(kStageStateEvent), parameters, kSessionEventsInterval);
}

void AnalyticsEvents::HandleSessionFlag(bool flag)
{
    RunAnalyticsBuilder([flag] { OnSessionFlag(flag); });
}

void AnalyticsEvents::OnSessionFlag(bool flag)
{
    auto* parameters = Parameters::New();
    PutParameter(parameters, kSessionFlagKey, FlagText(flag));
    AddInstallId(parameters);
    AddCount0Parameter(parameters);
    Send(corvane::String::New(kSessionFlagEvent), parameters, kSessionEventsInterval);
}

void AnalyticsEvents::HandleSessionStatus(bool flag, CloudSyncState status)
{
    RunAnalyticsBuilder([flag, status] { OnSessionStatus(flag, status); });
}

void AnalyticsEvents::OnSessionStatus(bool flag, CloudSyncState status)
{
    // Properties 8 and 9 hold nothing: the empty bag still goes out, as for every refresh.
    RefreshProperties({8, 9});
    auto* parameters = Parameters::New();
    PutParameter(parameters, kStatusFlagKey, FlagText(flag));
    PutParameter(parameters, kSessionStatusKey, System::EnumServices::ToString(status));
    // Reads the count stored under key 14. GetOrDefault supplies a value when nothing is stored
    // there, so the parameter is put either way.
    PutParameter(parameters, kCount14Key,
                 System::Int32::ToString(corvane::Required(Game::get_Progress()->get_KeyedCounts()).GetOrDefault(14)));
    AddInstallId(parameters);
    AddCount0Parameter(parameters);
    Send(corvane::String::New(kSessionStatusEvent), parameters, kSessionEventsInterval);
}

void AnalyticsEvents::HandleBonusCountdownStarted()
{
    RunAnalyticsBuilder([] { OnBonusCountdownStarted(); });
}

void AnalyticsEvents::OnBonusCountdownStarted()
{
    auto* parameters = Parameters::New();
    // Uses the same key and the same ViewRequests source as the accepted coin grant, so both
    // events name the shop's opener alike.
    PutParameter(parameters, kSourceKey, ViewRequests::ShopOpenSource());
    AddStandardParameters(parameters);
    Send(corvane::String::New(kBonusCountdownEvent), parameters, kSessionEventsInterval);
}
