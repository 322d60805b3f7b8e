/*
 * Declares a mutable builder and the fixed object it produces. Callers create a builder with its
 * ids and texts, adjust it through setters that store without checking, and call Build. The built
 * class mirrors the builder's fields but offers only getters, so a field added to one side has to
 * be added to the other and to the copying in BuiltNotification::New.
 */
#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

namespace System
{
// Declarations alone are enough here, even for parameters taken by value, but a caller that passes
// one needs the full type.
struct DateTime;
struct TimeSpan;
}

// Declared early because Build returns a pointer to it, while its own New takes the builder.
class BuiltNotification;

// Collects the fields of one local notification; Build hands out a read-only copy.
class NotificationBuilder : public corvane::Object
{
    CORVANE_CLASS(NotificationBuilder, corvane::Object)

public:
    // Bit values of the defaults flags; kAllDefaults asks for every default.
    static constexpr int32_t kDefaultSound = 1;
    // The flags are separate bits and can be combined: sound and vibration together are 1 | 2 = 3.
    static constexpr int32_t kDefaultVibration = 2;
    // -1 has all bits set, so a test for either flag succeeds: -1 & 2 is 2.
    static constexpr int32_t kAllDefaults = -1;
    static constexpr char kDefaultIconName[] = "notify_icon_small";
    static constexpr char kDefaultThirdText[] = "Kestrum";

    static NotificationBuilder* New(int32_t id, corvane::String* title, corvane::String* message);
    static NotificationBuilder* New(int32_t id, int32_t secondId, corvane::String* title, corvane::String* message);

    BuiltNotification* Build();
    // Milliseconds since 1 January 1970 of the date-time's own ticks, without a time-zone change.
    static int64_t ToUnixMilliseconds(System::DateTime time);

    void set_Id(int32_t value) { id = value; }
    void set_SecondId(int32_t value) { secondId = value; }
    void set_IconName(corvane::String* value) { iconName = value; }
    void set_LargeIconName(corvane::String* value) { largeIconName = value; }
    void set_Defaults(int32_t value) { defaults = value; }
    void set_FlagA(bool value) { flagA = value; }
    void set_SoundName(corvane::String* value) { soundName = value; }
    void set_ThirdText(corvane::String* value) { thirdText = value; }
    void set_Title(corvane::String* value) { title = value; }
    void set_Message(corvane::String* value) { message = value; }
    // Keeps the caller's array itself, so later writes to its elements reach the builder and
    // whatever was built from it.
    void set_VibrationPattern(corvane::Array<int64_t>* value) { vibrationPattern = value; }
    // Stored as given, with no conversion and no link to the delay; setting one does not clear the
    // other.
    void set_TimeValue(int64_t value) { timeValue = value; }
    // Milliseconds, like the interval below; the TimeSpan overloads convert to this unit and drop
    // the fraction.
    void set_Delay(int64_t milliseconds) { delay = milliseconds; }
    void set_Delay(System::TimeSpan span);
    // Independent of the interval: turning repetition on leaves the interval at 0 until it is set.
    void set_Repeat(bool value) { repeat = value; }
    void set_RepeatInterval(int64_t milliseconds) { repeatInterval = milliseconds; }
    void set_RepeatInterval(System::TimeSpan span);
    void set_Number(int32_t value) { number = value; }
    void set_FlagB(bool value) { flagB = value; }
    void set_ColorText(corvane::String* value) { colorText = value; }
    void set_ExtraText1(corvane::String* value) { extraText1 = value; }
    void set_ExtraText2(corvane::String* value) { extraText2 = value; }

    int32_t id = 0;
    int32_t secondId = 0;
    corvane::String* iconName = nullptr;
    corvane::String* largeIconName = nullptr;
    // Starts at 0, so neither default is asked for unless set_Defaults is called.
    int32_t defaults = 0;
    bool flagA = false;
    corvane::String* soundName = nullptr;
    corvane::String* thirdText = nullptr;
    corvane::String* title = nullptr;
    corvane::String* message = nullptr;
    // Null means that no pattern was set, and it is carried into the built object as null.
    corvane::Array<int64_t>* vibrationPattern = nullptr;
    int64_t timeValue = 0;
    int64_t delay = 0;
    bool repeat = false;
    int64_t repeatInterval = 0;
    int32_t number = 0;
    bool flagB = false;
    corvane::String* colorText = nullptr;
    corvane::String* extraText1 = nullptr;
    corvane::String* extraText2 = nullptr;
};

// A notification as built: the builder's fields, read only.
class BuiltNotification : public corvane::Object
{
    CORVANE_CLASS(BuiltNotification, corvane::Object)

public:
    // The only place that fills the private fields below; an object made without it keeps their
    // declared defaults.
    static BuiltNotification* New(NotificationBuilder* from);

    int32_t get_Id() { return id; }
    int32_t get_SecondId() { return secondId; }
    corvane::String* get_IconName() { return iconName; }
    corvane::String* get_LargeIconName() { return largeIconName; }
    int32_t get_Defaults() { return defaults; }
    bool get_FlagA() { return flagA; }
    corvane::String* get_SoundName() { return soundName; }
    corvane::String* get_ThirdText() { return thirdText; }
    corvane::String* get_Title() { return title; }
    corvane::String* get_Message() { return message; }
    // Hands out the array itself, not a copy. It is the one the builder was given, so treat its
    // elements as read only.
    corvane::Array<int64_t>* get_VibrationPattern() { return vibrationPattern; }
    int64_t get_TimeValue() { return timeValue; }
    int64_t get_Delay() { return delay; }
    bool get_Repeat() { return repeat; }
    int64_t get_RepeatInterval() { return repeatInterval; }
    int32_t get_Number() { return number; }
    bool get_FlagB() { return flagB; }
    corvane::String* get_ColorText() { return colorText; }
    corvane::String* get_ExtraText1() { return extraText1; }
    corvane::String* get_ExtraText2() { return extraText2; }

    // Every field behind its label, for the log.
    corvane::String* ToString();

private:
    // These repeat the builder's fields with the same types and defaults. No setter exists, so
    // their values stay as New copied them.
    int32_t id = 0;
    int32_t secondId = 0;
    corvane::String* iconName = nullptr;
    corvane::String* largeIconName = nullptr;
    int32_t defaults = 0;
    bool flagA = false;
    corvane::String* soundName = nullptr;
    corvane::String* thirdText = nullptr;
    corvane::String* title = nullptr;
    corvane::String* message = nullptr;
    corvane::Array<int64_t>* vibrationPattern = nullptr;
    int64_t timeValue = 0;
    int64_t delay = 0;
    bool repeat = false;
    int64_t repeatInterval = 0;
    int32_t number = 0;
    bool flagB = false;
    corvane::String* colorText = nullptr;
    corvane::String* extraText1 = nullptr;
    corvane::String* extraText2 = nullptr;
};
