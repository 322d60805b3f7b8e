/*
 * Forwards notification calls from script classes to the engine. Each static method names an
 * internal call by its full script signature, passes its arguments on unchanged and returns
 * whatever comes back, so no state is held here. The definitions at the end register the enum and
 * the class with the script runtime. A change to a method's parameters has to be made in the
 * header, in the signature text and in the function type given to the macro.
 */
#include "ScriptAPI/iOS/NotificationServices.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/iOS/LocalNotification.h"

namespace KestrumEngine::iOS
{
void NotificationServices::ScheduleLocalNotification(LocalNotification* notification)
{
    // The string names the call by class, method and parameter types, with no blanks. The function
    // type after it is the C++ shape the call is made with, so the two must describe the same
    // parameters.
    KS_INTERNAL_CALL(
        "KestrumEngine.iOS.NotificationServices::ScheduleLocalNotification(KestrumEngine.iOS.LocalNotification)",
        void(LocalNotification*))
    (notification);
}

void NotificationServices::CancelLocalNotification(LocalNotification* notification)
{
    KS_INTERNAL_CALL(
        "KestrumEngine.iOS.NotificationServices::CancelLocalNotification(KestrumEngine.iOS.LocalNotification)",
        void(LocalNotification*))
    (notification);
}

void NotificationServices::CancelAllLocalNotifications()
{
    KS_INTERNAL_CALL("KestrumEngine.iOS.NotificationServices::CancelAllLocalNotifications()", void())();
}

corvane::Array<LocalNotification*>* NotificationServices::get_scheduledLocalNotifications()
{
    // The second macro argument is a function type that takes nothing and returns the array
    // pointer; the last pair of parentheses makes the call.
    return KS_INTERNAL_CALL("KestrumEngine.iOS.NotificationServices::get_scheduledLocalNotifications()",
                            corvane::Array<LocalNotification*> * ())();
}

void NotificationServices::ClearLocalNotifications()
{
    KS_INTERNAL_CALL("KestrumEngine.iOS.NotificationServices::ClearLocalNotifications()", void())();
}

void NotificationServices::ClearRemoteNotifications()
{
    KS_INTERNAL_CALL("KestrumEngine.iOS.NotificationServices::ClearRemoteNotifications()", void())();
}

void NotificationServices::RegisterForNotifications(NotificationType notificationTypes, bool registerForRemote)
{
    // The two literals join into one name with no gap between "iOS." and "NotificationType". The
    // kinds travel as one combined value: Badge with Alert is 1 | 4 = 5.
    KS_INTERNAL_CALL("KestrumEngine.iOS.NotificationServices::RegisterForNotifications(KestrumEngine.iOS."
                     "NotificationType,System.Boolean)",
                     void(NotificationType, bool))
    (notificationTypes, registerForRemote);
}

corvane::Array<uint8_t>* NotificationServices::get_deviceToken()
{
    // The array pointer is handed back untested, so callers have to check for null before reading
    // bytes.
    return KS_INTERNAL_CALL("KestrumEngine.iOS.NotificationServices::get_deviceToken()",
                            corvane::Array<uint8_t> * ())();
}

CORVANE_DEFINE_ENUM(NotificationType, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.iOS", "NotificationType",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(Badge),
                    CORVANE_ENUM_VALUE(Sound), CORVANE_ENUM_VALUE(Alert))
}

// Stands outside the namespace, hence the fully qualified class name. A method added to the header
// needs its own entry here to be part of this definition.
CORVANE_DEFINE_CLASS(KestrumEngine::iOS::NotificationServices, KestrumEngine::KestrumEngineAssembly,
                     "KestrumEngine.iOS", "NotificationServices", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(ScheduleLocalNotification), CORVANE_METHOD(CancelLocalNotification),
                     CORVANE_METHOD(CancelAllLocalNotifications), CORVANE_METHOD(get_scheduledLocalNotifications),
                     CORVANE_METHOD(ClearLocalNotifications), CORVANE_METHOD(ClearRemoteNotifications),
                     CORVANE_METHOD(RegisterForNotifications), CORVANE_METHOD(get_deviceToken))
