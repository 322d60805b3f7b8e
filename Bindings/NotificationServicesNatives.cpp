// The script API's RemoteNotification (a received push notification whose script object keeps the
// address of its record) and the static NotificationServices.

#include "Bindings/NativeFamilies.h"
#include "Bindings/NotificationUserInfoConversion.h"
#include "Classes/Kestrum/Notifications.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/ClassTables/CommonScriptingClasses.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cstring>

namespace
{
// Gives the getters a read-only view of the record behind a RemoteNotification. It returns null
// once RemoteNotification_Destroy has run, so each getter has to check before reading and falls
// back to an empty or zero value instead of raising.
const RemoteNotificationRecord* RecordOf(ScriptingObjectPtr self)
{
    return static_cast<const RemoteNotificationRecord*>(GetNativeRecord(self));
}

ScriptingStringPtr RemoteNotification_get_alertBody(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return ScriptingStringNew(record != nullptr ? record->alertBody : std::string());
}

bool RemoteNotification_get_hasAction(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return record != nullptr && record->hasAction;
}

int32_t RemoteNotification_get_applicationIconBadgeNumber(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return record != nullptr ? record->applicationIconBadgeNumber : 0;
}

ScriptingStringPtr RemoteNotification_get_soundName(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return ScriptingStringNew(record != nullptr ? record->soundName : std::string());
}

// Converts the payload anew on each call, so a script that changes the returned Hashtable changes
// neither the record nor the result of the next read. A missing record and a record without user
// info both pass null on, which yields an empty Hashtable, never null.
ScriptingObjectPtr RemoteNotification_get_userInfo(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return ConvertFoundationDictionaryToScript(record != nullptr && record->userInfo ? &*record->userInfo : nullptr);
}

// Frees the record at a moment the script side chooses. A second call finds the address already
// cleared and returns at once, so the record is not freed twice.
void RemoteNotification_Destroy(ScriptingObjectPtr self)
{
    auto* record = static_cast<RemoteNotificationRecord*>(GetNativeRecord(self));
    if (record == nullptr)
        return;
    // The address is cleared before the record goes away, so the script object never holds the
    // address of a freed record.
    SetNativeRecord(self, nullptr);
    DestroyRemoteNotificationRecord(record);
}

// A null argument raises a script exception here, before any notification function is reached. The
// result can still be null when the script object exists but holds no cell.
const LocalNotificationCell* CellOf(ScriptingObjectPtr notification)
{
    return static_cast<const LocalNotificationCell*>(GetNativeRecord(RaiseIfNullArgument(notification)));
}

void NotificationServices_ScheduleLocalNotification(ScriptingObjectPtr notification)
{
    NotificationsSchedule(CellOf(notification));
}

void NotificationServices_CancelLocalNotification(ScriptingObjectPtr notification)
{
    NotificationsCancel(CellOf(notification));
}

void NotificationServices_CancelAllLocalNotifications()
{
    NotificationsCancelAll();
}

// The scheduled notifications as new script objects made without their constructor, each holding
// a cell with its own copy.
ScriptingArrayPtr NotificationServices_get_scheduledLocalNotifications()
{
    ScriptingClassPtr klass = GetCoreScriptingClasses()->localNotification;
    // The cell's address goes into the object's first field, so the class must have one.
    if (klass == nullptr || ScriptingClassInstanceSize(klass) < static_cast<int32_t>(2 * sizeof(void*)))
    {
        ErrorString("The LocalNotification script class cannot hold a notification");
        return nullptr;
    }
    // From here each cell has to end in one of two ways: handed to a script object, or destroyed
    // in the loop. Code added between must not return early, or the remaining cells would have no
    // owner.
    std::vector<LocalNotificationCell*> cells = NotificationsGetScheduled();
    ScriptingArrayPtr result = ScriptingArrayNew(klass, static_cast<int64_t>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i)
    {
        ScriptingObjectPtr object = ScriptingObjectNew(klass);
        if (object == nullptr)
        {
            // No script object took this cell, so it is destroyed here. The array keeps its full
            // length and the slot stays null: with three cells and a failure on the second,
            // scripts get object, null, object.
            DestroyLocalNotificationCell(cells[i]);
            continue;
        }
        // From this point the script object holds the only address of the cell.
        SetNativeRecord(object, cells[i]);
        ScriptingArraySetReference(result, i, object);
    }
    return result;
}

void NotificationServices_ClearLocalNotifications()
{
    NotificationsClearReceivedLocal();
}

void NotificationServices_ClearRemoteNotifications()
{
    NotificationsClearReceivedRemote();
}

void NotificationServices_RegisterForNotifications(int32_t types, bool registerForRemote)
{
    // The cast keeps the bit pattern, so the script's value works as a set of flags: -1 arrives as
    // 0xFFFFFFFF.
    NotificationsRegister(static_cast<uint32_t>(types), registerForRemote);
}

// Returns null while no token is stored, which scripts can tell apart from a stored but empty
// token, given as an array of length zero. The bytes are copied into a new array on each call, so
// script changes do not reach the stored token.
ScriptingArrayPtr NotificationServices_get_deviceToken()
{
    const std::optional<std::vector<uint8_t>>& token = NotificationsGetDeviceToken();
    if (!token)
        return nullptr;
    ScriptingArrayPtr bytes =
        ScriptingArrayNew(GetScriptingManager().GetCommonClasses().byteClass, static_cast<int64_t>(token->size()));
    if (!token->empty())
        std::memcpy(ScriptingArrayElementAddress(bytes, 0, 1), token->data(), token->size());
    return bytes;
}

#define KS_REMOTE_NOTIFICATION(name) "KestrumEngine.iOS.RemoteNotification::" name
#define KS_NOTIFICATION_SERVICES(name) "KestrumEngine.iOS.NotificationServices::" name
// Erases the function's type, so the compiler cannot compare a signature with its script
// declaration. Whoever changes parameters or a return type above must change the script side with
// it.
#define KS_NATIVE(function) reinterpret_cast<const void*>(&(function))

// Pairs each script method's full name with its function. The prefix macros rely on adjacent
// string literals being joined: "KestrumEngine.iOS.RemoteNotification::" and "Destroy" become a
// single name.
const InternalCallEntry kNotificationServicesNatives[] = {
    {KS_REMOTE_NOTIFICATION("get_alertBody"), KS_NATIVE(RemoteNotification_get_alertBody)},
    {KS_REMOTE_NOTIFICATION("get_hasAction"), KS_NATIVE(RemoteNotification_get_hasAction)},
    {KS_REMOTE_NOTIFICATION("get_applicationIconBadgeNumber"),
     KS_NATIVE(RemoteNotification_get_applicationIconBadgeNumber)},
    {KS_REMOTE_NOTIFICATION("get_soundName"), KS_NATIVE(RemoteNotification_get_soundName)},
    {KS_REMOTE_NOTIFICATION("get_userInfo"), KS_NATIVE(RemoteNotification_get_userInfo)},
    {KS_REMOTE_NOTIFICATION("Destroy"), KS_NATIVE(RemoteNotification_Destroy)},
    {KS_NOTIFICATION_SERVICES("ScheduleLocalNotification"), KS_NATIVE(NotificationServices_ScheduleLocalNotification)},
    {KS_NOTIFICATION_SERVICES("CancelLocalNotification"), KS_NATIVE(NotificationServices_CancelLocalNotification)},
    {KS_NOTIFICATION_SERVICES("CancelAllLocalNotifications"),
     KS_NATIVE(NotificationServices_CancelAllLocalNotifications)},
    {KS_NOTIFICATION_SERVICES("get_scheduledLocalNotifications"),
     KS_NATIVE(NotificationServices_get_scheduledLocalNotifications)},
    {KS_NOTIFICATION_SERVICES("ClearLocalNotifications"), KS_NATIVE(NotificationServices_ClearLocalNotifications)},
    {KS_NOTIFICATION_SERVICES("ClearRemoteNotifications"), KS_NATIVE(NotificationServices_ClearRemoteNotifications)},
    {KS_NOTIFICATION_SERVICES("RegisterForNotifications"), KS_NATIVE(NotificationServices_RegisterForNotifications)},
    {KS_NOTIFICATION_SERVICES("get_deviceToken"), KS_NATIVE(NotificationServices_get_deviceToken)},
};

#undef KS_NATIVE
#undef KS_NOTIFICATION_SERVICES
#undef KS_REMOTE_NOTIFICATION
}

InternalCallFamily GetNotificationServicesNatives()
{
    return MakeInternalCallFamily(kNotificationServicesNatives);
}
