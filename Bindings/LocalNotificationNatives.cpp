// The script API's LocalNotification: each script object keeps the address of a cell owning one
// notification in its first field. Without a cell or notification every getter answers its empty
// value and every setter does nothing.

#include "Bindings/NativeFamilies.h"
#include "Bindings/NotificationUserInfoConversion.h"
#include "Classes/Kestrum/Notifications.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace
{
using services::LocalNotification;

// The time-zone names the host knows, as files of its zone database.
constexpr const char kZoneInfoFolder[] = "/usr/share/zoneinfo/";

// Folds two cases into one null: an object without a cell, and a cell without a notification. The
// accessors below test just this result.
LocalNotification* NotificationOf(ScriptingObjectPtr self)
{
    auto* cell = static_cast<LocalNotificationCell*>(GetNativeRecord(self));
    return cell != nullptr ? cell->notification : nullptr;
}

// Absent text becomes a null script string, which keeps it distinct from text that is set but has
// no characters.
ScriptingStringPtr OptionalText(const std::optional<std::string>& text)
{
    return text ? ScriptingStringNew(*text) : nullptr;
}

// The reverse of OptionalText: a null script string means no value, and any other string is kept,
// even one of length 0.
std::optional<std::string> TextOrNone(ScriptingStringPtr text)
{
    if (text == nullptr)
        return std::nullopt;
    return ScriptingStringToStdString(text);
}

// A zone name is a relative path of the zone database; names that could leave it are unknown.
bool IsKnownTimeZone(const std::string& name)
{
    // The search for two dots covers the whole name, so a name with them in the middle of a
    // component is refused as well.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
        return false;
    // This declares a zero-initialised variable named status of the system's stat type; the braces
    // are its empty initialiser, not a type body.
    struct stat status
    {
    };
    // The folder constant ends in a slash, so "Europe/London" gives
    // "/usr/share/zoneinfo/Europe/London".
    const std::string path = kZoneInfoFolder + name;
    // Only a regular file counts. A folder such as "Europe" exists but is no zone, while a
    // symbolic link to a zone file is accepted because stat follows links.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The script object holds the cell from here until LocalNotification_Destroy gives it back.
void LocalNotification_InitWrapper(ScriptingObjectPtr self)
{
    SetNativeRecord(self, NewLocalNotificationCell());
}

void LocalNotification_Destroy(ScriptingObjectPtr self)
{
    auto* cell = static_cast<LocalNotificationCell*>(GetNativeRecord(self));
    // An object that was never initialised, or was already destroyed, has no cell, so a repeated
    // call ends here.
    if (cell == nullptr)
        return;
    // The field is cleared before the cell goes, so the object never holds the address of a
    // destroyed cell and later accessors find nothing.
    SetNativeRecord(self, nullptr);
    DestroyLocalNotificationCell(cell);
}

double LocalNotification_GetFireDate(ScriptingObjectPtr self)
{
    LocalNotification* notification = NotificationOf(self);
    // An unset date reads as 0.0, which script code cannot tell from a date set to exactly 0.0.
    return notification != nullptr ? notification->fireDate.value_or(0.0) : 0.0;
}

void LocalNotification_SetFireDate(ScriptingObjectPtr self, double secondsSinceReferenceDate)
{
    // Every number is stored as a set date, 0.0 included, so this setter cannot return the date to
    // unset.
    if (LocalNotification* notification = NotificationOf(self))
        notification->fireDate = secondsSinceReferenceDate;
}

ScriptingStringPtr LocalNotification_get_timeZone(ScriptingObjectPtr self)
{
    LocalNotification* notification = NotificationOf(self);
    return notification != nullptr ? OptionalText(notification->timeZone) : nullptr;
}

void LocalNotification_set_timeZone(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    LocalNotification* notification = NotificationOf(self);
    if (notification == nullptr)
        return;
    std::optional<std::string> zone = TextOrNone(name);
    // An unknown name clears the zone instead of keeping the previous one, so it has the same
    // effect as passing null.
    if (zone && !IsKnownTimeZone(*zone))
        zone.reset();
    notification->timeZone = std::move(zone);
}

int32_t LocalNotification_get_repeatInterval(ScriptingObjectPtr self)
{
    LocalNotification* notification = NotificationOf(self);
    // The units are held unsigned and only reinterpreted here: -1 is stored as 4294967295 and
    // reads back as -1.
    return notification != nullptr ? static_cast<int32_t>(notification->repeatInterval) : 0;
}

void LocalNotification_set_repeatInterval(ScriptingObjectPtr self, int32_t units)
{
    if (LocalNotification* notification = NotificationOf(self))
        notification->repeatInterval = static_cast<uint32_t>(units);
}

int32_t LocalNotification_get_repeatCalendar(ScriptingObjectPtr self)
{
    LocalNotification* notification = NotificationOf(self);
    // Without a chosen calendar the answer is the index of the current one, looked up at each
    // call, so it can change without the notification being touched.
    if (notification == nullptr || !notification->repeatCalendar)
        return CalendarIndexForIdentifier(CurrentCalendarIdentifier());
    return CalendarIndexForIdentifier(*notification->repeatCalendar);
}

// An index without an identifier leaves the earlier calendar in place, unlike the time zone
// setter, which clears on an unknown name.
void LocalNotification_set_repeatCalendar(ScriptingObjectPtr self, int32_t index)
{
    LocalNotification* notification = NotificationOf(self);
    if (notification == nullptr)
        return;
    // Taken as unsigned, so a negative index is beyond the table too.
    if (const char* identifier = CalendarIdentifierForIndex(static_cast<uint32_t>(index)))
        notification->repeatCalendar = identifier;
}

// One body serves all the plain text properties. The member pointer is a template argument, so
// each property gets a function of its own, with an address the table can hold and no extra
// parameter.
template<std::optional<std::string> LocalNotification::*Property>
ScriptingStringPtr GetText(ScriptingObjectPtr self)
{
    LocalNotification* notification = NotificationOf(self);
    return notification != nullptr ? OptionalText(notification->*Property) : nullptr;
}

// Null text clears the property, after which GetText answers null for it.
template<std::optional<std::string> LocalNotification::*Property>
void SetText(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    if (LocalNotification* notification = NotificationOf(self))
        notification->*Property = TextOrNone(text);
}

bool LocalNotification_get_hasAction(ScriptingObjectPtr self)
{
    LocalNotification* notification = NotificationOf(self);
    // Without a notification this is false, the same answer as for a notification whose flag is
    // off.
    return notification != nullptr && notification->hasAction;
}

void LocalNotification_set_hasAction(ScriptingObjectPtr self, bool hasAction)
{
    if (LocalNotification* notification = NotificationOf(self))
        notification->hasAction = hasAction;
}

int32_t LocalNotification_get_applicationIconBadgeNumber(ScriptingObjectPtr self)
{
    LocalNotification* notification = NotificationOf(self);
    return notification != nullptr ? static_cast<int32_t>(notification->applicationIconBadgeNumber) : 0;
}

void LocalNotification_set_applicationIconBadgeNumber(ScriptingObjectPtr self, int32_t badge)
{
    if (LocalNotification* notification = NotificationOf(self))
        notification->applicationIconBadgeNumber = badge;
}

// Takes no object, since the name is the same for every notification. It is the name of the
// platform's constant for the default sound.
ScriptingStringPtr LocalNotification_get_defaultSoundName()
{
    return ScriptingStringNew("UILocalNotificationDefaultSoundName");
}

ScriptingObjectPtr LocalNotification_get_userInfo(ScriptingObjectPtr self)
{
    LocalNotification* notification = NotificationOf(self);
    if (notification == nullptr)
        return nullptr;
    // The converter gets the address of the dictionary inside the optional, or null when none is
    // set, so the notification must stay alive during the conversion.
    return ConvertFoundationDictionaryToScript(notification->userInfo ? &*notification->userInfo : nullptr);
}

void LocalNotification_set_userInfo(ScriptingObjectPtr self, ScriptingObjectPtr dictionary)
{
    LocalNotification* notification = NotificationOf(self);
    if (notification == nullptr)
        return;
    // A null dictionary clears the user info; a conversion that raises leaves it as it was.
    if (dictionary == nullptr)
    {
        notification->userInfo.reset();
        return;
    }
    // The conversion finishes before the assignment starts, and the result replaces the old
    // dictionary as a whole; entries are not merged.
    notification->userInfo = ConvertScriptDictionaryToFoundation(dictionary);
}

// Joined as adjacent literals, so the name must be a literal: "Destroy" becomes
// "KestrumEngine.iOS.LocalNotification::Destroy".
#define KS_LOCAL_NOTIFICATION(name) "KestrumEngine.iOS.LocalNotification::" name
// A template argument list containing a comma would be split by the preprocessor; the
// instantiations below have a single argument and pass whole.
#define KS_NATIVE(function) reinterpret_cast<const void*>(&(function))

// The casts hide the signatures, so a getter entered under a setter's name would still compile.
// Keep each name beside the function with the matching parameters.
const InternalCallEntry kLocalNotificationNatives[] = {
    {KS_LOCAL_NOTIFICATION("InitWrapper"), KS_NATIVE(LocalNotification_InitWrapper)},
    {KS_LOCAL_NOTIFICATION("Destroy"), KS_NATIVE(LocalNotification_Destroy)},
    {KS_LOCAL_NOTIFICATION("GetFireDate"), KS_NATIVE(LocalNotification_GetFireDate)},
    {KS_LOCAL_NOTIFICATION("SetFireDate"), KS_NATIVE(LocalNotification_SetFireDate)},
    {KS_LOCAL_NOTIFICATION("get_timeZone"), KS_NATIVE(LocalNotification_get_timeZone)},
    {KS_LOCAL_NOTIFICATION("set_timeZone"), KS_NATIVE(LocalNotification_set_timeZone)},
    {KS_LOCAL_NOTIFICATION("get_repeatInterval"), KS_NATIVE(LocalNotification_get_repeatInterval)},
    {KS_LOCAL_NOTIFICATION("set_repeatInterval"), KS_NATIVE(LocalNotification_set_repeatInterval)},
    {KS_LOCAL_NOTIFICATION("get_repeatCalendar"), KS_NATIVE(LocalNotification_get_repeatCalendar)},
    {KS_LOCAL_NOTIFICATION("set_repeatCalendar"), KS_NATIVE(LocalNotification_set_repeatCalendar)},
    {KS_LOCAL_NOTIFICATION("get_alertBody"), KS_NATIVE(GetText<&LocalNotification::alertBody>)},
    {KS_LOCAL_NOTIFICATION("set_alertBody"), KS_NATIVE(SetText<&LocalNotification::alertBody>)},
    {KS_LOCAL_NOTIFICATION("get_alertAction"), KS_NATIVE(GetText<&LocalNotification::alertAction>)},
    {KS_LOCAL_NOTIFICATION("set_alertAction"), KS_NATIVE(SetText<&LocalNotification::alertAction>)},
    {KS_LOCAL_NOTIFICATION("get_alertLaunchImage"), KS_NATIVE(GetText<&LocalNotification::alertLaunchImage>)},
    {KS_LOCAL_NOTIFICATION("set_alertLaunchImage"), KS_NATIVE(SetText<&LocalNotification::alertLaunchImage>)},
    {KS_LOCAL_NOTIFICATION("get_soundName"), KS_NATIVE(GetText<&LocalNotification::soundName>)},
    {KS_LOCAL_NOTIFICATION("set_soundName"), KS_NATIVE(SetText<&LocalNotification::soundName>)},
    {KS_LOCAL_NOTIFICATION("get_hasAction"), KS_NATIVE(LocalNotification_get_hasAction)},
    {KS_LOCAL_NOTIFICATION("set_hasAction"), KS_NATIVE(LocalNotification_set_hasAction)},
    {KS_LOCAL_NOTIFICATION("get_applicationIconBadgeNumber"),
     KS_NATIVE(LocalNotification_get_applicationIconBadgeNumber)},
    {KS_LOCAL_NOTIFICATION("set_applicationIconBadgeNumber"),
     KS_NATIVE(LocalNotification_set_applicationIconBadgeNumber)},
    {KS_LOCAL_NOTIFICATION("get_defaultSoundName"), KS_NATIVE(LocalNotification_get_defaultSoundName)},
    {KS_LOCAL_NOTIFICATION("get_userInfo"), KS_NATIVE(LocalNotification_get_userInfo)},
    {KS_LOCAL_NOTIFICATION("set_userInfo"), KS_NATIVE(LocalNotification_set_userInfo)},
};

#undef KS_NATIVE
#undef KS_LOCAL_NOTIFICATION
}

InternalCallFamily GetLocalNotificationNatives()
{
    return MakeInternalCallFamily(kLocalNotificationNatives);
}
