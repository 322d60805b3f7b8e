#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"

namespace corvane
{
class String;
}

namespace KestrumEngine::iOS
{
// The platform's calendar unit of a repeat interval, passed through unchanged.
enum class CalendarUnit : int32_t
{
    None = 0,
};
CORVANE_DECLARE_ENUM(CalendarUnit)

// An index into the engine's table of platform calendars.
enum class CalendarIdentifier : int32_t
{
    GregorianCalendar = 0,
};
CORVANE_DECLARE_ENUM(CalendarIdentifier)

// A notification the platform shows at a set time. Made by script code it owns a platform
// notification until Destroy; every property use after Destroy raises the null-reference
// exception instead of reaching the engine.
class LocalNotification : public corvane::Object
{
    CORVANE_CLASS(LocalNotification, corvane::Object)
    void* notificationWrapper = nullptr;

    static LocalNotification* New();
    void InitWrapper();

    // The fire date with unspecified kind, in universal time. Stored seconds that map outside the
    // calendar's range raise the argument-out-of-range exception.
    System::DateTime get_fireDate();
    // A date of unspecified kind is taken as local time.
    void set_fireDate(System::DateTime date);
    double GetFireDate();
    void SetFireDate(double secondsSince2001);
    // The fire date conversions, in seconds since 2001-01-01 00:00:00 UTC.
    static System::DateTime FireDateFromSeconds(double secondsSince2001);
    static double SecondsFromFireDate(System::DateTime date);

    corvane::String* get_timeZone();
    void set_timeZone(corvane::String* zone);
    CalendarUnit get_repeatInterval();
    void set_repeatInterval(CalendarUnit unit);
    CalendarIdentifier get_repeatCalendar();
    void set_repeatCalendar(CalendarIdentifier calendar);
    corvane::String* get_alertBody();
    void set_alertBody(corvane::String* text);
    corvane::String* get_alertAction();
    void set_alertAction(corvane::String* text);
    corvane::String* get_alertLaunchImage();
    void set_alertLaunchImage(corvane::String* image);
    corvane::String* get_soundName();
    void set_soundName(corvane::String* name);
    bool get_hasAction();
    void set_hasAction(bool hasAction);
    int32_t get_applicationIconBadgeNumber();
    void set_applicationIconBadgeNumber(int32_t number);
    // A new dictionary on every read; a write copies the entries.
    corvane::Object* get_userInfo();
    void set_userInfo(corvane::Object* dictionary);
    static corvane::String* get_defaultSoundName();
    // Releases the platform notification and clears the address.
    void Destroy();
    void Finalize() override;

    static int64_t referenceDateTicks;
    static void Initialize();
};
}
