#include "ScriptAPI/iOS/LocalNotification.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cmath>

namespace KestrumEngine::iOS
{
namespace
{
// Every accessor checks the wrapper before it binds or calls its native: after Destroy the engine
// would be handed a cleared address.
LocalNotification* RequireWrapper(LocalNotification* notification)
{
    if (notification->notificationWrapper == nullptr)
        corvane::Raise(nullptr);
    return notification;
}

[[noreturn]] void RaiseOutOfCalendarRange()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                            "The fire date lies outside the range of dates.");
}
}

int64_t LocalNotification::referenceDateTicks = 0;

void LocalNotification::Initialize()
{
    referenceDateTicks = System::DateTime::Create(2001, 1, 1, 0, 0, 0, 0, System::DateTime::kUtc).get_Ticks();
}

LocalNotification* LocalNotification::New()
{
    auto* notification = static_cast<LocalNotification*>(corvane::NewObject(CorvaneStaticClass()));
    notification->InitWrapper();
    return notification;
}

void LocalNotification::InitWrapper()
{
    KS_INTERNAL_CALL("KestrumEngine.iOS.LocalNotification::InitWrapper()", void(LocalNotification*))(this);
}

System::DateTime LocalNotification::FireDateFromSeconds(double secondsSince2001)
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    // The product is range-checked before it becomes an integer: NaN, infinities and huge values
    // have no tick count.
    const double ticks = std::trunc(secondsSince2001 * static_cast<double>(System::DateTime::kTicksPerSecond));
    constexpr double kInt64Limit = 9223372036854775808.0;
    if (!(ticks > -kInt64Limit && ticks < kInt64Limit))
        RaiseOutOfCalendarRange();
    int64_t total = 0;
    if (__builtin_add_overflow(referenceDateTicks, static_cast<int64_t>(ticks), &total) || total < 0 ||
        total > System::DateTime::kMaxTicks)
        RaiseOutOfCalendarRange();
    return System::DateTime::FromTicks(total);
}

double LocalNotification::SecondsFromFireDate(System::DateTime date)
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    const System::DateTime universal = date.ToUniversalTime();
    return static_cast<double>(universal.get_Ticks() - referenceDateTicks) /
           static_cast<double>(System::DateTime::kTicksPerSecond);
}

System::DateTime LocalNotification::get_fireDate()
{
    return FireDateFromSeconds(GetFireDate());
}

void LocalNotification::set_fireDate(System::DateTime date)
{
    SetFireDate(SecondsFromFireDate(date));
}

double LocalNotification::GetFireDate()
{
    LocalNotification* self = RequireWrapper(this);
    return KS_INTERNAL_CALL("KestrumEngine.iOS.LocalNotification::GetFireDate()", double(LocalNotification*))(self);
}

void LocalNotification::SetFireDate(double secondsSince2001)
{
    LocalNotification* self = RequireWrapper(this);
    KS_INTERNAL_CALL("KestrumEngine.iOS.LocalNotification::SetFireDate(System.Double)",
                     void(LocalNotification*, double))
    (self, secondsSince2001);
}

#define KS_NOTIFICATION_PROPERTY(Type, name, scriptType)                                                               \
    Type LocalNotification::get_##name()                                                                               \
    {                                                                                                                  \
        LocalNotification* self = RequireWrapper(this);                                                                \
        return KS_INTERNAL_CALL("KestrumEngine.iOS.LocalNotification::get_" #name "()",                                \
                                Type(LocalNotification*))(self);                                                       \
    }                                                                                                                  \
    void LocalNotification::set_##name(Type value)                                                                     \
    {                                                                                                                  \
        LocalNotification* self = RequireWrapper(this);                                                                \
        KS_INTERNAL_CALL("KestrumEngine.iOS.LocalNotification::set_" #name "(" scriptType ")",                         \
                         void(LocalNotification*, Type))                                                               \
        (self, value);                                                                                                 \
    }
KS_NOTIFICATION_PROPERTY(corvane::String*, timeZone, "System.String")
KS_NOTIFICATION_PROPERTY(CalendarUnit, repeatInterval, "KestrumEngine.iOS.CalendarUnit")
KS_NOTIFICATION_PROPERTY(CalendarIdentifier, repeatCalendar, "KestrumEngine.iOS.CalendarIdentifier")
KS_NOTIFICATION_PROPERTY(corvane::String*, alertBody, "System.String")
KS_NOTIFICATION_PROPERTY(corvane::String*, alertAction, "System.String")
KS_NOTIFICATION_PROPERTY(corvane::String*, alertLaunchImage, "System.String")
KS_NOTIFICATION_PROPERTY(corvane::String*, soundName, "System.String")
KS_NOTIFICATION_PROPERTY(bool, hasAction, "System.Boolean")
KS_NOTIFICATION_PROPERTY(int32_t, applicationIconBadgeNumber, "System.Int32")
KS_NOTIFICATION_PROPERTY(corvane::Object*, userInfo, "System.Collections.IDictionary")
#undef KS_NOTIFICATION_PROPERTY

corvane::String* LocalNotification::get_defaultSoundName()
{
    return KS_INTERNAL_CALL("KestrumEngine.iOS.LocalNotification::get_defaultSoundName()", corvane::String * ())();
}

void LocalNotification::Destroy()
{
    KS_INTERNAL_CALL("KestrumEngine.iOS.LocalNotification::Destroy()", void(LocalNotification*))(this);
}

void LocalNotification::Finalize()
{
    FinalizeThenBase(*this, [this] { Destroy(); });
}

CORVANE_DEFINE_ENUM(CalendarUnit, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.iOS", "CalendarUnit",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(None))
CORVANE_DEFINE_ENUM(CalendarIdentifier, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.iOS", "CalendarIdentifier",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(GregorianCalendar))
}

CORVANE_DEFINE_CLASS(KestrumEngine::iOS::LocalNotification, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.iOS",
                     "LocalNotification", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(notificationWrapper, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_STATIC_FIELD(referenceDateTicks, corvane::kFieldPrivate),
                     corvane::WithInitializer(&KestrumEngine::iOS::LocalNotification::Initialize),
                     CORVANE_METHOD(get_fireDate), CORVANE_METHOD(set_fireDate), CORVANE_METHOD(get_timeZone),
                     CORVANE_METHOD(set_timeZone), CORVANE_METHOD(get_repeatInterval),
                     CORVANE_METHOD(set_repeatInterval), CORVANE_METHOD(get_repeatCalendar),
                     CORVANE_METHOD(set_repeatCalendar), CORVANE_METHOD(get_alertBody), CORVANE_METHOD(set_alertBody),
                     CORVANE_METHOD(get_alertAction), CORVANE_METHOD(set_alertAction),
                     CORVANE_METHOD(get_alertLaunchImage), CORVANE_METHOD(set_alertLaunchImage),
                     CORVANE_METHOD(get_soundName), CORVANE_METHOD(set_soundName), CORVANE_METHOD(get_hasAction),
                     CORVANE_METHOD(set_hasAction), CORVANE_METHOD(get_applicationIconBadgeNumber),
                     CORVANE_METHOD(set_applicationIconBadgeNumber), CORVANE_METHOD(get_userInfo),
                     CORVANE_METHOD(set_userInfo), CORVANE_METHOD(get_defaultSoundName), CORVANE_METHOD(Destroy))
