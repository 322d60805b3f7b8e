/*
 * Keeps a single static offset, in ticks, between the backend's clock and the device's, and
 * applies it on each read instead of running a clock of its own. SetServerTime learns the offset
 * and Reset drops it. The readers look at isSynced first, so an unsynchronised clock gives plain
 * device UTC from get_Now and no value from NowOrNone.
 */
#include "Game/Model/Backend/ServerClock.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendText.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"

System::DateTime ServerClock::get_Now()
{
    const System::DateTime now = System::DateTime::get_UtcNow();
    return isSynced ? now.AddTicks(offsetTicks) : now;
}

std::optional<System::DateTime> ServerClock::NowOrNone()
{
    if (!isSynced)
        return std::nullopt;
    return get_Now();
}

void ServerClock::SetServerTime(System::DateTime time)
{
    serverTime = time;
    syncedAt = System::DateTime::get_UtcNow();
    // Positive when the backend is ahead: server 12:00:05 against device 12:00:00 gives 50,000,000
    // ticks, which get_Now adds.
    offsetTicks = (serverTime - syncedAt).get_Ticks();
    isSynced = true;
    KestrumEngine::Debug::Log(BackendText::Of(
        "Server clock synchronised: server time " + BackendText::Utf8(serverTime.ToString()) + ", device time " +
        BackendText::Utf8(syncedAt.ToString()) + ", offset " + std::to_string(get_Offset().get_TotalSeconds()) + " s"));
    // The listeners run last, so a get_Now inside one already uses the new offset.
    if (Synced != nullptr)
        Synced->Invoke();
}

void ServerClock::Reset()
{
    serverTime = System::DateTime::get_MinValue();
    syncedAt = System::DateTime::get_MinValue();
    offsetTicks = 0;
    isSynced = false;
}

CORVANE_DEFINE_CLASS(ServerClock, GameAssembly, "", "ServerClock", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(serverTime, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(syncedAt, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(offsetTicks, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(isSynced, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Synced, corvane::kFieldPublic), CORVANE_METHOD(get_Now),
                     CORVANE_METHOD(SetServerTime), CORVANE_METHOD(Reset), CORVANE_METHOD(get_IsSynced),
                     CORVANE_METHOD(set_IsSynced))
