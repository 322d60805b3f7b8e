/*
 * Builds the common parts of analytics events, limits how often an event may go out, and refreshes
 * user properties. Builders fill a dictionary of texts through the Add methods, then Send checks
 * the event's name against a static throttle table and passes it to AnalyticsDispatcher or holds
 * it back. Properties take another way: numeric ids are turned into one bag of current values,
 * which is sent in a single call. Parameter keys are added and never overwritten, so the groups
 * combined for one event must not overlap.
 */
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/BuildConstants.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Cryptography/HashAlgorithm.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cmath>
#include <string>

namespace
{
corvane::String* EventText(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* EventNumber(int32_t value)
{
    return System::Int32::ToString(value);
}

corvane::String* EventNumber(double value)
{
    return System::Double::ToString(value);
}

// Passes the value on as it is, a null included; PutParameter is the variant that replaces null
// with an empty text.
void Put(AnalyticsEvents::Parameters* parameters, const char* key, corvane::String* value)
{
    // Add, not set: a key given twice is the builder's fault and shows at once.
    parameters->Add(EventText(key), value);
}

// The table is made on first use and kept in a static field, so intervals and counts last from one
// send to the next.
AnalyticsEvents::ThrottleTable* Throttle()
{
    if (AnalyticsEvents::throttle == nullptr)
        AnalyticsEvents::throttle = AnalyticsEvents::ThrottleTable::New();
    return AnalyticsEvents::throttle;
}

int32_t KeyedCount0(PlayerProgress* progress)
{
    return corvane::Required(progress->get_KeyedCounts()).GetOrDefault(0);
}
}

// For values that may be missing: the key stays in the event with an empty text. As in Put, a
// repeated key is an error.
void AnalyticsEvents::PutParameter(Parameters* parameters, const char* key, corvane::String* value)
{
    parameters->Add(EventText(key), value != nullptr ? value : corvane::String::Empty());
}

corvane::String* AnalyticsEvents::FlagText(bool value)
{
    return EventText(value ? "True" : "False");
}

// Shrinks very large amounts to their order of magnitude: 1000 gives 3 and 1,000,000 gives 6.
// Anything up to 1, and NaN, gives 0, which avoids the negative infinity of log10(0) and the NaN
// of a negative amount.
double AnalyticsEvents::SafeLog10(double amount)
{
    return amount > 1.0 ? std::log10(amount) : 0.0;
}

// MD5 of the UTF-8 text, written as Base64. The digest has 16 bytes, so the result is always 24
// characters long, the last two being "=" padding. A null id is hashed like an empty text.
corvane::String* AnalyticsEvents::HashedId(corvane::String* deviceId)
{
    auto* digest = System::Security::Cryptography::MD5::Create()->ComputeHash(
        System::Text::Encoding::get_UTF8()->GetBytes(deviceId != nullptr ? deviceId : corvane::String::Empty()));
    std::string text = System::Convert::ToBase64String(digest)->ToUtf8();
    // Swaps the two Base64 characters that have a special meaning in URLs for those of the
    // URL-friendly alphabet; the padding is left in place.
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    return corvane::String::New(text.c_str(), text.size());
}

corvane::String* AnalyticsEvents::HashedDeviceId()
{
    return HashedId(BackendSessionState::AdvertisingId);
}

// Limits each event name to one send per interval and reports how many were held back. With an
// interval of 60 s and calls at 0, 10, 20 and 65 s, the first is sent, the next two are counted,
// and the last is sent with a suppressed count of 2.
void AnalyticsEvents::Send(corvane::String* name, Parameters* parameters, double minimumInterval)
{
    // UTC, so a change of time zone or daylight saving time does not disturb the interval.
    const System::DateTime now = System::DateTime::get_UtcNow();
    int32_t suppressed = 0;
    ThrottleEntry* entry = nullptr;
    corvane::Required(name);
    if (Throttle()->TryGetValue(name, &entry))
    {
        const double elapsed = (now - entry->lastSent).get_TotalSeconds();
        // An elapsed time below -1 s means the clock was set back. The event is then sent and the
        // entry restarted, since otherwise a clock moved back one hour would silence the event for
        // that hour and the interval on top.
        if (elapsed < minimumInterval && elapsed >= -1.0)
        {
            // The time of the last send is left alone, so the interval runs from the last event
            // sent and a steady stream still gets one through each time it ends.
            ++entry->suppressedCount;
            const std::string line = kSuppressedBefore + name->ToUtf8() + kSuppressedMiddle +
                                     std::to_string(entry->suppressedCount) + kSuppressedAfter +
                                     EventNumber(minimumInterval)->ToUtf8() + " s";
            KestrumEngine::Debug::LogWarning(corvane::String::New(line.c_str(), line.size()));
            return;
        }
        // Copied out before the count is reset below, so that it can go with this event.
        suppressed = entry->suppressedCount;
    }
    else
    {
        entry = static_cast<ThrottleEntry*>(corvane::NewObject(corvane::ClassOf<ThrottleEntry>()));
        Throttle()->Add(name, entry);
    }
    // Updated before the dispatcher is called, so an event it drops because tracking is blocked
    // still starts a new interval.
    entry->lastSent = now;
    entry->suppressedCount = 0;
    // The count is added to the caller's own dictionary, and only when something was held back, so
    // builders must leave this key free.
    if (suppressed > 0)
        Put(parameters, kSuppressedKey, EventNumber(suppressed));
    AnalyticsDispatcher::LogEvent(name, parameters);
}

// Collects the current value of each listed id and sends them together. The bag goes out only
// after the loop, so if one value raises, none of the list is sent.
void AnalyticsEvents::RefreshProperties(std::initializer_list<int32_t> ids)
{
    auto* bag = AnalyticsDispatcher::PropertyBag::New();
    for (int32_t id : ids)
    {
        // Sets instead of adding, so an id listed twice is harmless here, unlike a repeated event
        // parameter. The value may be a text or a boxed number or boolean.
        auto set = [&](const char* key, corvane::Object* value) { bag->set_Item(EventText(key), value); };
        switch (id)
        {
        case 0: set(kSavedVersionKey, SavedVersionText()); break;
        case 1: set(kApplicationKey, EventText(BuildConstants::kClientVersion)); break;
        case 2: set(kDeviceKey, HashedDeviceId()); break;
        case 3:
            set(kKeyedValueKey, EventNumber(corvane::Required(Game::get_Progress()->get_KeyedValues())
                                                .GetOrDefault(static_cast<KeyedValueKey>(0))));
            break;
        // The currency handlers refresh this id on its own after each reported change, so its
        // number must stay in step with them.
        case 4:
            set(kCurrency0PropertyKey,
                EventNumber(corvane::Required(Game::get_Progress()->get_Wallet()).get_CurrencyKind0()->get_Balance()));
            break;
        case 6:
            set(kHighestStageKey, EventNumber(Game::get_Progress()->get_StageProgress()->get_HighestStage()));
            break;
        case 7:
            set(kCurrentStageKey, EventNumber(Game::get_Progress()->get_StageProgress()->GetCurrent()->get_Number()));
            break;
        case 12:
            set(kActiveEntriesPropertyKey,
                EventNumber(corvane::Required(Game::get_Progress()->get_LevelledEntries()).TakenCount()));
            break;
        case 13: set(kSlotLimitKey, EventNumber(Game::get_Progress()->get_LevelledEntries()->get_Slots())); break;
        case 5:
            set(kTimedStateKey, EventNumber(corvane::Required(Game::get_Progress()->get_TimedState()).PurchasedKind0));
            break;
        case 11: set(kCount0Key, EventNumber(KeyedCount0(Game::get_Progress()))); break;
        case 10: set(kNotificationsKey, FlagText(GameNotifications::get_Enabled())); break;
        case 14: set(kHeroCountKey, EventNumber(Game::get_Progress()->get_Heroes()->get_OwnedCount())); break;
        // 15 and 16 go out as a number and a boolean, not as texts.
        case 15:
        {
            // Box takes the value by address, so it has to be in a local variable first.
            int32_t count21 = corvane::Required(Game::get_Progress()->get_KeyedCounts()).GetOrDefault(21);
            set(kCount21Key, corvane::Box(corvane::ClassOf<int32_t>(), &count21));
            break;
        }
        case 16:
        {
            bool subscribed = corvane::Required(Game::get_Progress()->get_PurchaseState()).IsActive(1);
            set(kSubscriptionKey, corvane::Box(corvane::ClassOf<bool>(), &subscribed));
            break;
        }
        // 8 and 9 carry nothing, nor does an id outside 0 to 16.
        default: break;
        }
    }
    AnalyticsDispatcher::SetUserProperties(bag);
}

void AnalyticsEvents::RefreshAllProperties()
{
    // Of these 17 ids 15 set a property; 8 and 9 fall through to the default case.
    RefreshProperties({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
}

void AnalyticsEvents::RefreshAllPropertiesWhenReady()
{
    // Needs both a loaded game and a started client. If either is missing the call does nothing
    // and is not remembered, so it has to be made again once both are there.
    if (Game::progress == nullptr || !services::ProductAnalyticsStandIn::Get().IsInitialised())
        return;
    // The guard logs a failure in any of the models and keeps it from reaching the notification
    // that led here.
    RunAnalyticsBuilder([] { RefreshAllProperties(); });
}

void AnalyticsEvents::AddStageParameters(Parameters* parameters, StageRef* stage)
{
    // The group goes out as its enum name and the number as digits. Required checks the stage
    // here, which also covers its use in the next statement.
    Put(parameters, kStageGroupKey,
        System::EnumServices::ToString(static_cast<StageGroup>(corvane::Required(stage).get_Group())));
    Put(parameters, kStageNumberKey, EventNumber(stage->get_Number()));
}

void AnalyticsEvents::AddStandardParameters(Parameters* parameters)
{
    StageProgressModel& stages = corvane::Required(Game::get_Progress()->get_StageProgress());
    // The stage is always reported under group 0, with the number of the current stage.
    AddStageParameters(parameters, StageRef::New(0, stages.GetCurrent()->get_Number()));
    AddPlayerStateParameters(parameters);
}

// Adds the heroes, tap damage, both balances and count 0. An event that uses this must not also
// call AddCount0Parameter, because the second Add of the same key would fail.
void AnalyticsEvents::AddPlayerStateParameters(Parameters* parameters)
{
    PlayerProgress* progress = Game::get_Progress();
    HeroRoster& heroes = corvane::Required(progress->get_Heroes());
    Put(parameters, kHeroCountKey, EventNumber(heroes.get_OwnedCount()));
    // Hero and tap damage go out as base-10 logarithms, so a total of 1,000,000 is sent as 6,
    // while the balances below are sent in full.
    Put(parameters, kHeroDamageKey, EventNumber(SafeLog10(heroes.GetTotalBaseDamage())));
    Put(parameters, kTapKey, EventNumber(SafeLog10(corvane::Required(progress->get_TapModel()).get_Damage())));
    Wallet& wallet = corvane::Required(progress->get_Wallet());
    Put(parameters, kCurrency1Key, EventNumber(corvane::Required(wallet.get_CurrencyKind1()).get_Balance()));
    Put(parameters, kCurrency0Key, EventNumber(corvane::Required(wallet.get_CurrencyKind0()).get_Balance()));
    AddCount0Parameter(parameters);
}

// For events that need the count without the rest of the player state.
void AnalyticsEvents::AddCount0Parameter(Parameters* parameters)
{
    Put(parameters, kCount0Key, EventNumber(KeyedCount0(Game::get_Progress())));
}
