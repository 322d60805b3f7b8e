/*
 * Moves small JSON texts between static fields and the native watch functions. Outgoing,
 * SetGameValue stores a number and SaveGameState formats it with a time in Unix seconds. Incoming,
 * LoadWatchState fetches the text, parses it and spreads its members over the reward fields, which
 * the accessors then read and change in memory only. Native code does the storing, so nothing here
 * opens a file.
 */
#include "Game/Model/PlatformServices/WatchBridge.h"

#include "Assets/Plugins/iOS/WatchSupportNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonTreeNode.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/PlatformServices/JsonNodeParser.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Converts between DateTime ticks and the whole Unix seconds used in both JSON texts.
constexpr int64_t kWatchTicksPerSecond = 10000000;

// Maps an index to its counter field. The order has to match kCounterMembers, since LoadWatchState
// uses one index for both: 0 is "coins" and rewardCount0, 4 is "adventures" and rewardCount4. Any
// index outside 0 to 4 gives null.
int32_t* WatchCounterField(int32_t index)
{
    int32_t* fields[] = {&WatchBridge::rewardCount0, &WatchBridge::rewardCount1, &WatchBridge::rewardCount2,
                         &WatchBridge::rewardCount3, &WatchBridge::rewardCount4};
    return index >= 0 && index < 5 ? fields[index] : nullptr;
}

// The member, or null when the object has none.
JsonTreeNode* WatchMember(JsonTreeNode* object, const char* name)
{
    JsonTreeNode* member = object->Get(corvane::String::New(name));
    // IsSame decides whether the member is absent, and the result is turned into a plain null
    // pointer so that callers can use ordinary null checks.
    return JsonTreeNode::IsSame(member, nullptr) ? nullptr : member;
}
}

void WatchBridge::SetGameValue(int32_t value)
{
    gameValue = value;
    SaveGameState();
}

void WatchBridge::SaveGameState()
{
    // The time stays 0 while hasStateTime is false. Otherwise the ticks since the Unix epoch are
    // rounded down to whole seconds: 15,000,000 ticks are 1.5 s and give 1.
    int32_t seconds = 0;
    if (hasStateTime)
        seconds = corvane::ConvertToInt32(std::floor(
            static_cast<double>(stateTime.get_Ticks() - System::DateTime::kUnixEpochTicks) / kWatchTicksPerSecond));
    // The longest text is 40 characters, 18 fixed ones and two numbers of up to 11 with their
    // signs, so 96 bytes hold it with its terminator. A longer kGameStateFormat needs this size
    // checked again.
    char text[96];
    std::snprintf(text, sizeof text, kGameStateFormat, gameValue, seconds);
    ::SaveGameStateForWatch(text);
}

// Sends the caller's text as it stands, without using or changing gameValue; null is sent as an
// empty string.
void WatchBridge::WriteGameStateText(corvane::String* text)
{
    const std::string utf8 = text != nullptr ? text->ToUtf8() : std::string();
    ::SaveGameStateForWatch(utf8.c_str());
}

corvane::String* WatchBridge::ReadWatchStateText()
{
    // The leading :: selects the native function; without it the name would mean this class's own
    // LoadWatchState, which calls this method. The returned buffer belongs to the caller and is
    // freed once the string has been made from it.
    char* buffer = ::LoadWatchState();
    if (buffer == nullptr)
        return nullptr;
    corvane::String* text = corvane::String::New(buffer);
    std::free(buffer);
    return text;
}

bool WatchBridge::LoadWatchState()
{
    corvane::String* text = ReadWatchStateText();
    if (text == nullptr)
        return false;
    JsonTreeNode* root = nullptr;
    try
    {
        root = JsonNodeParser::Parse(text);
    }
    catch (const corvane::ScriptThrow&)
    {
        GameLog::Warning(corvane::String::New(kUnreadable));
        return false;
    }
    // Text that parses but is not an object, such as a bare list, is turned away here, before any
    // field has been written.
    if (JsonTreeNode::IsSame(root, nullptr) || root->AsObjectNode() == nullptr)
        return false;
    JsonTreeNode* flag = WatchMember(root, kRewardFlagMember);
    rewardPending = flag != nullptr && flag->GetBool();
    JsonTreeNode* time = WatchMember(root, kRewardTimeMember);
    // A missing time counts as 0 seconds, which makes rewardTime the Unix epoch itself. Holding
    // the seconds in 64 bits keeps the multiplication from overflowing: 60 seconds are already
    // 600,000,000 ticks.
    const int64_t seconds = time != nullptr ? time->GetInt() : 0;
    rewardTime = System::DateTime::FromTicks(System::DateTime::kUnixEpochTicks + seconds * kWatchTicksPerSecond);
    for (int32_t i = 0; i < 5; ++i)
    {
        // Counters are replaced, not added to, so loading the same text twice does not double
        // them, and a missing member sets its counter to 0. The index stays within 0 to 4, so the
        // field pointer is not null here.
        JsonTreeNode* counter = WatchMember(root, kCounterMembers[i]);
        *WatchCounterField(i) = counter != nullptr ? counter->GetInt() : 0;
    }
    return true;
}

// Clears the native side only; the reward fields in memory keep their values until they are set or
// loaded again.
void WatchBridge::ResetRewards()
{
    ::ResetWatchRewards();
}

void WatchBridge::RegisterNotificationCategories()
{
    ::RegisterWatchNotificationCategories();
}

// An index out of range reads as 0, which looks the same as an empty counter.
int32_t WatchBridge::GetRewardCount(int32_t index)
{
    int32_t* field = WatchCounterField(index);
    return field != nullptr ? *field : 0;
}

// An index out of range is ignored without a log line.
void WatchBridge::SetRewardCount(int32_t index, int32_t value)
{
    if (int32_t* field = WatchCounterField(index))
        *field = value;
}

CORVANE_DEFINE_CLASS(WatchBridge, GameAssembly, "", "WatchBridge",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(gameValue, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(hasStateTime, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(rewardPending, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(rewardCount0, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(rewardCount1, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(rewardCount2, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(rewardCount3, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(rewardCount4, corvane::kFieldPrivate), CORVANE_METHOD(SetGameValue),
                     CORVANE_METHOD(SaveGameState), CORVANE_METHOD(WriteGameStateText), CORVANE_METHOD(LoadWatchState),
                     CORVANE_METHOD(ReadWatchStateText), CORVANE_METHOD(ResetRewards), CORVANE_METHOD(ResetRewardsNow),
                     CORVANE_METHOD(RegisterNotificationCategories), CORVANE_METHOD(GetRewardCount),
                     CORVANE_METHOD(SetRewardCount))
