// The notification natives: local notification properties, scheduling, received remote
// notifications, the device token and the user-info conversions in both directions.

#include "Bindings/NotificationUserInfoConversion.h"
#include "Classes/Kestrum/Notifications.h"
#include "NativeCallTestSupport.h"
#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CommonScriptingClasses.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;
using services::NotificationServiceStandIn;
using services::PlatformValue;
using System::Collections::ArrayList;
using System::Collections::Hashtable;

// The message of a refused conversion. It is compared whole, so a change of wording in the
// conversion code has to be made here too.
constexpr const char kInvalid[] = "Invalid key/value type.";
const char* const kLocal = "KestrumEngine.iOS.LocalNotification::";

// Puts the class prefix before the member name. The joined string is a temporary that lives until
// the end of the full expression, so its c_str() stays valid during the lookup.
template<class Function>
Function LocalNative(const char* name)
{
    return RegisteredNative<Function>((std::string(kLocal) + name).c_str());
}

// The notification service and the list of received remote notifications are shared by the whole
// process, so each test starts with a reset service and leaves both empty for the next one.
class NotificationNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        NotificationServiceStandIn::Get().Reset();
    }
    void TearDown() override
    {
        // Received notifications and the service's state are dropped while the script runtime of
        // the base fixture is still up.
        NotificationsClearReceivedRemote();
        NotificationServiceStandIn::Get().Reset();
        ObjectNativesTest::TearDown();
    }

    // Reads the script manager, so it can be used only between SetUp and TearDown.
    static const CommonScriptingClasses& Common() { return GetScriptingManager().GetCommonClasses(); }

    // A script LocalNotification whose constructor ran.
    static ScriptingObjectPtr NewLocalNotification()
    {
        // ScriptingObjectNew only allocates the object. InitWrapper does the constructor's part
        // and gives it the native record that the property natives work on, so a test pairs this
        // with Destroy.
        ScriptingObjectPtr notification = ScriptingObjectNew(GetCoreScriptingClasses()->localNotification);
        LocalNative<void (*)(ScriptingObjectPtr)>("InitWrapper")(notification);
        return notification;
    }
    // Frees the native record but not the script object, which can still be asked for its
    // properties afterwards.
    static void Destroy(ScriptingObjectPtr notification)
    {
        LocalNative<void (*)(ScriptingObjectPtr)>("Destroy")(notification);
    }

    // Boxing copies the bytes behind the pointer, so T must have the size and layout of the script
    // class: uint8_t for a byte, char16_t for a char, int64_t for a long.
    template<class T>
    static ScriptingObjectPtr Boxed(ScriptingClassPtr klass, T value)
    {
        return ScriptingBox(klass, &value);
    }
    static Hashtable* NewTable() { return static_cast<Hashtable*>(ScriptingObjectNew(Common().hashtable)); }
    // Null elements are added like any others; the conversion tests rely on that to build a list
    // with a null in it.
    static ArrayList* NewList(std::initializer_list<ScriptingObjectPtr> elements)
    {
        auto* list = static_cast<ArrayList*>(ScriptingObjectNew(Common().arrayList));
        for (ScriptingObjectPtr element : elements)
            list->Add(element);
        return list;
    }
    static ScriptingObjectPtr Key(const char* text) { return ScriptingStringNew(text); }
};

TEST_F(NotificationNativesTest, LocalNotificationPropertiesAreKeptInTheCell)
{
    ScriptingObjectPtr notification = NewLocalNotification();
    using SetText = void (*)(ScriptingObjectPtr, ScriptingStringPtr);
    using GetText = ScriptingStringPtr (*)(ScriptingObjectPtr);
    // Each text goes through its whole life: null on a new notification, then the text that was
    // set, then null again. Using the property's own name as the text would reveal two properties
    // that share one field.
    for (const char* property : {"alertBody", "alertAction", "alertLaunchImage", "soundName"})
    {
        SCOPED_TRACE(property);
        EXPECT_EQ(LocalNative<GetText>(("get_" + std::string(property)).c_str())(notification), nullptr);
        LocalNative<SetText>(("set_" + std::string(property)).c_str())(notification, ScriptingStringNew(property));
        EXPECT_EQ(
            ScriptingStringToStdString(LocalNative<GetText>(("get_" + std::string(property)).c_str())(notification)),
            property);
        LocalNative<SetText>(("set_" + std::string(property)).c_str())(notification, nullptr);
        EXPECT_EQ(LocalNative<GetText>(("get_" + std::string(property)).c_str())(notification), nullptr);
    }
    // The half second is exactly representable in a double, so the value can be compared for
    // equality, and a date cut to whole seconds would fail.
    LocalNative<void (*)(ScriptingObjectPtr, double)>("SetFireDate")(notification, 820000000.5);
    EXPECT_EQ(LocalNative<double (*)(ScriptingObjectPtr)>("GetFireDate")(notification), 820000000.5);
    // A negative badge number is kept as given and not clamped to 0.
    LocalNative<void (*)(ScriptingObjectPtr, int32_t)>("set_applicationIconBadgeNumber")(notification, -4);
    EXPECT_EQ(LocalNative<int32_t (*)(ScriptingObjectPtr)>("get_applicationIconBadgeNumber")(notification), -4);
    // Nothing has set this property, so true is the default of a new notification. After Destroy
    // the same getter returns false.
    EXPECT_TRUE(LocalNative<bool (*)(ScriptingObjectPtr)>("get_hasAction")(notification));
    LocalNative<void (*)(ScriptingObjectPtr, int32_t)>("set_repeatInterval")(notification, 16);
    EXPECT_EQ(LocalNative<int32_t (*)(ScriptingObjectPtr)>("get_repeatInterval")(notification), 16);

    // Zone names the host does not know, and names that would leave the zone database, clear it.
    const struct
    {
        const char* name;
        const char* kept;
    } zones[] = {{"Europe/Paris", "Europe/Paris"},
                 {"UTC", "UTC"},
                 {"Nowhere/City", nullptr},
                 {"../../etc/passwd", nullptr},
                 {"/etc/passwd", nullptr}};
    // All names go to the same notification, so the order matters: "Nowhere/City" comes right
    // after "UTC" was accepted, and the null that follows shows that a refused name clears the old
    // zone instead of leaving it.
    for (const auto& zone : zones)
    {
        SCOPED_TRACE(zone.name);
        LocalNative<SetText>("set_timeZone")(notification, ScriptingStringNew(zone.name));
        ScriptingStringPtr kept = LocalNative<GetText>("get_timeZone")(notification);
        if (zone.kept == nullptr)
        {
            EXPECT_EQ(kept, nullptr);
        }
        else
        {
            EXPECT_EQ(ScriptingStringToStdString(kept), zone.kept);
        }
    }

    // After Destroy the object answers its empty values.
    Destroy(notification);
    // Destroy sets the record to null, and the getters below must check for that before reading
    // it. The user info is null here, whereas a live notification with no entries returns an empty
    // table.
    EXPECT_EQ(GetNativeRecord(notification), nullptr);
    EXPECT_EQ(LocalNative<double (*)(ScriptingObjectPtr)>("GetFireDate")(notification), 0.0);
    EXPECT_FALSE(LocalNative<bool (*)(ScriptingObjectPtr)>("get_hasAction")(notification));
    EXPECT_EQ(LocalNative<ScriptingObjectPtr (*)(ScriptingObjectPtr)>("get_userInfo")(notification), nullptr);
    // A second Destroy finds a null record and must do nothing, or the notification would be freed
    // twice.
    Destroy(notification);
}

TEST_F(NotificationNativesTest, RepeatCalendarIndicesOutsideTheTableChangeNothing)
{
    ScriptingObjectPtr notification = NewLocalNotification();
    auto get = LocalNative<int32_t (*)(ScriptingObjectPtr)>("get_repeatCalendar");
    auto set = LocalNative<void (*)(ScriptingObjectPtr, int32_t)>("set_repeatCalendar");
    EXPECT_EQ(get(notification), 0); // the current calendar
    // The rows run in order on one notification, and each refused index must leave the value of
    // the row before. After 8 is stored, 11 and -1 both still read 8. Then 10 is accepted, so the
    // table ends between 10 and 11, and 0 shows that the first entry can be chosen again.
    const struct
    {
        int32_t index;
        int32_t after;
    } rows[] = {{8, 8}, {11, 8}, {-1, 8}, {10, 10}, {0, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.index);
        set(notification, row.index);
        EXPECT_EQ(get(notification), row.after);
    }
    Destroy(notification);
}

TEST_F(NotificationNativesTest, ScheduledNotificationsAreCopiesAndNullNotificationsRaise)
{
    ScriptingObjectPtr notification = NewLocalNotification();
    LocalNative<void (*)(ScriptingObjectPtr, ScriptingStringPtr)>("set_alertBody")(notification,
                                                                                   ScriptingStringNew("Full"));
    // Scheduling must take the notification's present contents, as the checks below compare them
    // with what the service holds.
    auto schedule = RegisteredNative<void (*)(ScriptingObjectPtr)>(
        "KestrumEngine.iOS.NotificationServices::ScheduleLocalNotification");
    schedule(notification);

    auto scheduled = RegisteredNative<ScriptingArrayPtr (*)()>(
        "KestrumEngine.iOS.NotificationServices::get_scheduledLocalNotifications");
    // The getter builds a script object for each scheduled notification, and each has a native
    // record of its own that has to be destroyed separately.
    ScriptingArrayPtr copies = scheduled();
    ASSERT_EQ(ScriptingArrayLength(copies), 1u);
    ScriptingObjectPtr copy = ScriptingArrayGetObject(copies, 0);
    EXPECT_EQ(ScriptingObjectGetClass(copy), GetCoreScriptingClasses()->localNotification);
    EXPECT_NE(GetNativeRecord(copy), GetNativeRecord(notification));
    // Changing the returned object must not reach the service: its entry still says "Full"
    // although the copy now says "changed".
    LocalNative<void (*)(ScriptingObjectPtr, ScriptingStringPtr)>("set_alertBody")(copy, ScriptingStringNew("changed"));
    EXPECT_EQ(NotificationServiceStandIn::Get().ScheduledLocalNotifications()[0].alertBody, "Full");
    Destroy(copy);

    // Scheduling null raises a script exception instead of reading through the null pointer, and
    // cancelling null raises with the same message.
    const auto raised = CatchScriptException([&] { schedule(nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "(null)");
    EXPECT_EQ(CatchScriptException([] {
                  RegisteredNative<void (*)(ScriptingObjectPtr)>(
                      "KestrumEngine.iOS.NotificationServices::CancelLocalNotification")(nullptr);
              }).message,
              "(null)");

    // Cancelling is done with the original object, as the returned copy has been destroyed. With
    // nothing left scheduled, the getter still returns an array, of length 0, and not null.
    RegisteredNative<void (*)(ScriptingObjectPtr)>("KestrumEngine.iOS.NotificationServices::CancelLocalNotification")(
        notification);
    EXPECT_EQ(ScriptingArrayLength(scheduled()), 0u);
    Destroy(notification);
}

TEST_F(NotificationNativesTest, DeviceTokenIsNullRightAfterARemoteRegistration)
{
    auto token = RegisteredNative<ScriptingArrayPtr (*)()>("KestrumEngine.iOS.NotificationServices::get_deviceToken");
    // Setting a token directly gives the registration below something to discard. Without it, a
    // null afterwards would prove nothing.
    NotificationsSetDeviceToken({0xDE, 0xAD});
    ScriptingArrayPtr bytes = token();
    ASSERT_EQ(ScriptingArrayLength(bytes), 2u);
    // The index and the element size are both 1 here, so the address is that of the second byte,
    // 0xAD.
    EXPECT_EQ(*static_cast<uint8_t*>(ScriptingArrayElementAddress(bytes, 1, 1)), 0xAD);

    // Registering for remote notifications drops the token held so far. It stays null until the
    // service delivers a new one, so scripts cannot take the old token for the new one.
    RegisteredNative<void (*)(int32_t, bool)>("KestrumEngine.iOS.NotificationServices::RegisterForNotifications")(7,
                                                                                                                  true);
    EXPECT_EQ(token(), nullptr);
    NotificationServiceStandIn::Get().DeliverDeviceToken({1});
    EXPECT_EQ(ScriptingArrayLength(token()), 1u);
}

TEST_F(NotificationNativesTest, ScriptValuesConvertToPlatformValues)
{
    // A tick is 100 nanoseconds, so 8200000005000000 ticks are 820000000.5 seconds after the
    // reference date, the value the date row expects.
    System::DateTime utc = System::DateTime::FromTicks(kReferenceDateTicks + 8200000005000000, System::DateTime::kUtc);
    // A list of bytes alone becomes data, while an empty list has no element to show its kind and
    // becomes an array. Nulls in a list are dropped, so a null and "a" give an array of one. A
    // byte followed by a text raises, as does a char, which has no platform form. Numbers keep
    // their exact type, so an int and a long give different values.
    const struct
    {
        const char* name;
        ScriptingObjectPtr value;
        PlatformValue expected;
        bool raises;
    } rows[] = {
        {"byte list", NewList({Boxed<uint8_t>(Common().byteClass, 1), Boxed<uint8_t>(Common().byteClass, 255)}),
         PlatformValue::Data({1, 255}), false},
        {"empty list", NewList({}), PlatformValue::Array(), false},
        {"list with a null", NewList({nullptr, Key("a")}), PlatformValue::Array({PlatformValue::String("a")}), false},
        {"mixed byte list", NewList({Boxed<uint8_t>(Common().byteClass, 1), Key("x")}), PlatformValue(), true},
        {"date", ScriptingBox(Common().dateTime, &utc), PlatformValue::Date(820000000.5), false},
        {"int", Boxed<int32_t>(Common().int32, -3), PlatformValue::Int32(-3), false},
        {"long", Boxed<int64_t>(Common().int64, 1LL << 40), PlatformValue::Int64(1LL << 40), false},
        {"float", Boxed<float>(Common().single, 0.5f), PlatformValue::Float(0.5f), false},
        {"double", Boxed<double>(Common().doubleClass, 0.25), PlatformValue::Double(0.25), false},
        {"bool", Boxed<bool>(Common().boolean, true), PlatformValue::Bool(true), false},
        {"char", Boxed<char16_t>(Common().charClass, u'x'), PlatformValue(), true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so that a result left from the row before cannot pass for this
        // one.
        PlatformValue converted;
        const auto raised = CatchScriptException([&] { converted = ConvertScriptToFoundation(row.value); });
        // A row that raises leaves nothing to compare, so only the message is checked.
        if (row.raises)
        {
            EXPECT_EQ(raised.message, kInvalid);
            continue;
        }
        EXPECT_EQ(raised.className, "none") << raised.message;
        EXPECT_EQ(converted, row.expected);
    }

    // A date goes to the platform and back with its tick count.
    ScriptingObjectPtr back =
        ConvertFoundationToScript(ConvertScriptToFoundation(ScriptingBox(Common().dateTime, &utc)));
    // Comparing ticks instead of seconds shows that the half second survives the trip through the
    // platform's floating-point date.
    EXPECT_EQ(static_cast<System::DateTime*>(ScriptingUnbox(back))->get_Ticks(), utc.get_Ticks());
}

TEST_F(NotificationNativesTest, UserInfoDictionariesRoundTripAndANullDictionaryClearsThem)
{
    ScriptingObjectPtr notification = NewLocalNotification();
    Hashtable* table = NewTable();
    // The table holds a plain number and a nested list, so the round trip covers both a boxed
    // value and a collection inside a collection.
    table->Add(Key("level"), Boxed<int32_t>(Common().int32, 12));
    table->Add(Key("tags"), NewList({Key("daily")}));
    auto setUserInfo = LocalNative<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>("set_userInfo");
    auto getUserInfo = LocalNative<ScriptingObjectPtr (*)(ScriptingObjectPtr)>("get_userInfo");
    setUserInfo(notification, table);

    // The getter's table is built from the stored platform values, so the test looks into its
    // entries and does not compare it with the table that was set.
    auto* read = static_cast<Hashtable*>(getUserInfo(notification));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_Count(), 2);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(read->get_Item(Key("level")))), 12);
    auto* tags = static_cast<ArrayList*>(read->get_Item(Key("tags")));
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(ScriptingStringToStdString(static_cast<ScriptingStringPtr>(tags->get_Item(0))), "daily");

    // A key that is not a text raises and leaves the user info as it was.
    Hashtable* badKeys = NewTable();
    // The value is a valid text and only the key is an int, so the exception can only come from
    // the check on keys.
    badKeys->Add(Boxed<int32_t>(Common().int32, 1), Key("one"));
    EXPECT_EQ(CatchScriptException([&] { setUserInfo(notification, badKeys); }).message, kInvalid);
    // Still two entries, so the new table must be converted completely before the stored user info
    // is replaced.
    EXPECT_EQ(static_cast<Hashtable*>(getUserInfo(notification))->get_Count(), 2);

    // Setting null empties the user info but does not make it null: the getter then returns a
    // table with no entries.
    setUserInfo(notification, nullptr);
    auto* cleared = static_cast<Hashtable*>(getUserInfo(notification));
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->get_Count(), 0);
    Destroy(notification);
}

TEST_F(NotificationNativesTest, ReceivedPayloadsConvertToScriptCollections)
{
    auto text = [](const char* value) { return PlatformValue::String(value); };
    // One entry for each case: the alert under "aps", a byte string, a number with a kind that
    // cannot be converted, and a date at the reference point itself.
    NotificationsAddReceivedRemote(
        PlatformValue::Dictionary({{text("aps"), PlatformValue::Dictionary({{text("alert"), text("Hi")}})},
                                   {text("data"), PlatformValue::Data({7, 8})},
                                   {text("odd"), PlatformValue::Number("s", 3)},
                                   {text("when"), PlatformValue::Date(0)}}));
    ScriptingObjectPtr remote = ScriptingObjectNew(GetCoreScriptingClasses()->remoteNotification);
    // The entry just added is the last in the list. The script object only borrows it, since the
    // list keeps it until it is cleared.
    SetNativeRecord(remote, NotificationsReceivedRemote().back());
    const std::string prefix = "KestrumEngine.iOS.RemoteNotification::";
    EXPECT_EQ(ScriptingStringToStdString(RegisteredNative<ScriptingStringPtr (*)(ScriptingObjectPtr)>(
                  (prefix + "get_alertBody").c_str())(remote)),
              "Hi");
    auto* info = static_cast<Hashtable*>(
        RegisteredNative<ScriptingObjectPtr (*)(ScriptingObjectPtr)>((prefix + "get_userInfo").c_str())(remote));
    ASSERT_NE(info, nullptr);
    // The number of a kind scripts have no form for is left out; "aps" is never user info.
    EXPECT_EQ(info->get_Count(), 2);
    // Data comes back as a list of boxed bytes, the form that script lists of bytes are converted
    // from, so {7, 8} gives two elements with 8 at index 1.
    auto* data = static_cast<ArrayList*>(info->get_Item(Key("data")));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(data), Common().arrayList);
    ASSERT_EQ(data->get_Count(), 2);
    EXPECT_EQ(*static_cast<uint8_t*>(ScriptingUnbox(data->get_Item(1))), 8);
    // The payload's date is 0 seconds from the reference date, so its ticks are exactly the
    // reference ticks.
    EXPECT_EQ(static_cast<System::DateTime*>(ScriptingUnbox(info->get_Item(Key("when"))))->get_Ticks(),
              kReferenceDateTicks);
    // The record belongs to the received list, which TearDown clears, so the script object lets go
    // of it first.
    SetNativeRecord(remote, nullptr);

    // A null in the payload raises when the user info is read.
    const PlatformValue withNull = PlatformValue::Dictionary({{text("gift"), PlatformValue::Null()}});
    // Unlike a null in a script list, which is dropped, a null from the platform is refused.
    EXPECT_EQ(CatchScriptException([&] { ConvertFoundationDictionaryToScript(&withNull); }).message, kInvalid);
}

TEST_F(NotificationNativesTest, NestingBeyondTheLimitRaisesInsteadOfExhaustingTheStack)
{
    // Wraps a text in the given number of arrays and puts them in a dictionary. For 2 levels this
    // gives deep: [["leaf"]], which is four values deep counting the dictionary and the text.
    auto nested = [](int levels) {
        PlatformValue value = PlatformValue::String("leaf");
        for (int i = 0; i < levels; ++i)
            value = PlatformValue::Array({value});
        return PlatformValue::Dictionary({{PlatformValue::String("deep"), value}});
    };
    // With the dictionary and the text counted, this value is exactly kMaxUserInfoNesting deep and
    // converts. The next one is two deeper and must raise.
    EXPECT_EQ(CatchScriptException([&] { ConvertFoundationToScript(nested(kMaxUserInfoNesting - 2)); }).className,
              "none");
    EXPECT_EQ(CatchScriptException([&] { ConvertFoundationToScript(nested(kMaxUserInfoNesting)); }).message, kInvalid);

    // The list already holds the text before the loop, so the loop ends with kMaxUserInfoNesting +
    // 1 lists around it. This checks the limit in the direction from script to platform, which has
    // to keep its own count.
    ArrayList* list = NewList({Key("leaf")});
    for (int i = 0; i < kMaxUserInfoNesting; ++i)
        list = NewList({list});
    EXPECT_EQ(CatchScriptException([&] { ConvertScriptToFoundation(list); }).message, kInvalid);
}
}
