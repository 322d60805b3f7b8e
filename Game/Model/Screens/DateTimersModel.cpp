#include "Game/Model/Screens/DateTimersModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/GrantTimer.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

namespace
{
corvane::String* StartKey()
{
    return corvane::String::New(DateTimersModel::kGrantStartKey);
}

corvane::String* TotalKey()
{
    return corvane::String::New(DateTimersModel::kGrantTotalKey);
}
}

GrantTimer* DateTimersModel::get_GrantTimer()
{
    if (grantTimer == nullptr)
    {
        grantTimer = GrantTimer::New();
        grantTimer->Changed = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                           *corvane::ClassOf<DateTimersModel>().FindMethod("OnGrantTimerChanged", 0)));
    }
    return grantTimer;
}

void DateTimersModel::OnGrantTimerChanged()
{
    MarkDirty(kSaveDelaySeconds);
}

void DateTimersModel::Write()
{
    if (store == nullptr)
        return;
    GrantTimer* timer = get_GrantTimer();
    store->Set<System::DateTime>(StartKey(), timer->startTime);
    store->Set<int32_t>(TotalKey(), timer->total);
}

void DateTimersModel::Load()
{
    GrantTimer* timer = get_GrantTimer();
    timer->startTime = store != nullptr ? store->Get<System::DateTime>(StartKey(), System::DateTime::get_MinValue())
                                        : System::DateTime::get_MinValue();
    timer->total = store != nullptr ? store->Get<int32_t>(TotalKey(), 0) : 0;
}

void DateTimersModel::Delete()
{
    if (store != nullptr)
    {
        store->DeleteKey(StartKey());
        store->DeleteKey(TotalKey());
    }
    GrantTimer* timer = get_GrantTimer();
    timer->startTime = System::DateTime::get_MinValue();
    timer->total = 0;
}

CORVANE_DEFINE_CLASS(DateTimersModel, GameAssembly, "", "DateTimersModel", corvane::kClassPublic,
                     CORVANE_FIELD(grantTimer, corvane::kFieldPrivate), CORVANE_METHOD(OnGrantTimerChanged))
