/*
 * Gathers the settings of a notification and freezes them into a separate object. New fills a
 * builder with starting values, the setters change them, and Build passes the builder to
 * BuiltNotification::New, which copies it field by field. ToString then writes the copy out as
 * text. Spans and date-times are reduced to whole milliseconds before they are stored or handed
 * on.
 */
#include "Game/Model/Presentation/Notifications/NotificationBuilder.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/StringBuilder.h"
#include "Platform/Corvane/System/TimeSpan.h"

namespace
{
// Whole milliseconds of a span, the fraction cut off.
int64_t SpanMilliseconds(System::TimeSpan span)
{
    // The cast cuts toward zero: 1.5 milliseconds become 1, -1.5 become -1, and a span under one
    // millisecond becomes 0.
    return static_cast<int64_t>(span.get_TotalMilliseconds());
}

// The setters accept null, so a built notification may hold null texts; this gives Append a text
// object in each case.
corvane::String* TextOrEmpty(corvane::String* text)
{
    return text != nullptr ? text : corvane::String::New("");
}
}

// The one id serves as both ids; use the longer form when they must differ.
NotificationBuilder* NotificationBuilder::New(int32_t id, corvane::String* title, corvane::String* message)
{
    return New(id, id, title, message);
}

NotificationBuilder* NotificationBuilder::New(int32_t id, int32_t secondId, corvane::String* title,
                                              corvane::String* message)
{
    auto* builder = static_cast<NotificationBuilder*>(corvane::NewObject(corvane::ClassOf<NotificationBuilder>()));
    builder->id = id;
    builder->secondId = secondId;
    builder->title = title;
    builder->message = message;
    // From here on the remaining texts get a text object in place of the null of their
    // declarations. The title and message are kept as passed, even when null, and the vibration
    // pattern stays null until it is set.
    builder->iconName = corvane::String::New(kDefaultIconName);
    builder->largeIconName = corvane::String::New("");
    builder->soundName = corvane::String::New("");
    builder->thirdText = corvane::String::New(kDefaultThirdText);
    builder->colorText = corvane::String::New("");
    builder->extraText1 = corvane::String::New("");
    builder->extraText2 = corvane::String::New("");
    return builder;
}

// Stores the same unit as the int64_t overload, so the last call of either one wins.
void NotificationBuilder::set_Delay(System::TimeSpan span)
{
    delay = SpanMilliseconds(span);
}

// Sets only the interval; repeating has its own flag, which this leaves unchanged.
void NotificationBuilder::set_RepeatInterval(System::TimeSpan span)
{
    repeatInterval = SpanMilliseconds(span);
}

// Can be called repeatedly: each call makes a new object from the current fields, so one builder
// can be changed and built again.
BuiltNotification* NotificationBuilder::Build()
{
    return BuiltNotification::New(this);
}

int64_t NotificationBuilder::ToUnixMilliseconds(System::DateTime time)
{
    // A tick is 100 nanoseconds, so 10000 make a millisecond: a time one second after the epoch is
    // 10,000,000 ticks past it and gives 1000. Times before 1970 are negative, and integer
    // division cuts toward zero, so -15000 ticks give -1.
    return (time.get_Ticks() - System::DateTime::kUnixEpochTicks) / 10000;
}

// Copies each field by hand, so a field added to both classes must be added here too or the built
// object silently keeps its declared default. The builder is dereferenced at once and must not be
// null.
BuiltNotification* BuiltNotification::New(NotificationBuilder* from)
{
    auto* built = static_cast<BuiltNotification*>(corvane::NewObject(corvane::ClassOf<BuiltNotification>()));
    built->id = from->id;
    built->secondId = from->secondId;
    built->iconName = from->iconName;
    built->largeIconName = from->largeIconName;
    built->defaults = from->defaults;
    built->flagA = from->flagA;
    built->soundName = from->soundName;
    built->thirdText = from->thirdText;
    built->title = from->title;
    built->message = from->message;
    // Copies the pointer, not the elements. Setting another pattern on the builder leaves this
    // object alone, but writing into the shared array shows in both.
    built->vibrationPattern = from->vibrationPattern;
    built->timeValue = from->timeValue;
    built->delay = from->delay;
    built->repeat = from->repeat;
    built->repeatInterval = from->repeatInterval;
    built->number = from->number;
    built->flagB = from->flagB;
    built->colorText = from->colorText;
    built->extraText1 = from->extraText1;
    built->extraText2 = from->extraText2;
    return built;
}

// Writes one line up to the message, a heading and one line per vibration step, then a last line
// for the rest. The order differs from that of the fields: number, for example, follows the ids.
corvane::String* BuiltNotification::ToString()
{
    auto* text = System::Text::StringBuilder::New();
    // Labels carry their own spaces and colon, so a new one needs a leading space unless it starts
    // a line.
    auto label = [text](const char* name) { text->Append(corvane::String::New(name)); };
    auto flag = [](bool value) { return corvane::String::New(value ? "True" : "False"); };
    label("id: ");
    text->Append(System::Int32::ToString(id));
    label(" secondId: ");
    text->Append(System::Int32::ToString(secondId));
    label(" number: ");
    text->Append(System::Int32::ToString(number));
    label(" icon: ");
    text->Append(TextOrEmpty(iconName));
    label(" largeIcon: ");
    text->Append(TextOrEmpty(largeIconName));
    label(" defaults: ");
    text->Append(System::Int32::ToString(defaults));
    label(" flagA: ");
    text->Append(flag(flagA));
    label(" sound: ");
    text->Append(TextOrEmpty(soundName));
    label(" third: ");
    text->Append(TextOrEmpty(thirdText));
    label(" title: ");
    text->Append(TextOrEmpty(title));
    label(" message: ");
    text->Append(TextOrEmpty(message));
    text->AppendLine();
    label("vibration:");
    text->AppendLine();
    // A null pattern is skipped, which leaves the heading with no steps under it. A pattern of 0
    // and 250 gives the lines "step: 0" and "step: 250", each indented.
    if (vibrationPattern != nullptr)
        for (int64_t value : *vibrationPattern)
        {
            label("  step: ");
            text->Append(System::Int64::ToString(value));
            text->AppendLine();
        }
    label("time: ");
    text->Append(System::Int64::ToString(timeValue));
    label(" delay: ");
    text->Append(System::Int64::ToString(delay));
    label(" repeat: ");
    text->Append(flag(repeat));
    label(" flagB: ");
    text->Append(flag(flagB));
    label(" interval: ");
    text->Append(System::Int64::ToString(repeatInterval));
    label(" color: ");
    text->Append(TextOrEmpty(colorText));
    label(" extra1: ");
    text->Append(TextOrEmpty(extraText1));
    label(" extra2: ");
    text->Append(TextOrEmpty(extraText2));
    text->AppendLine();
    return text->ToString();
}

// The fields are registered as private although the C++ class leaves the builder's open, so
// reflection that asks for public members does not find them.
CORVANE_DEFINE_CLASS(
    NotificationBuilder, GameAssembly, "", "NotificationBuilder", corvane::kClassPublic,
    CORVANE_FIELD(id, corvane::kFieldPrivate), CORVANE_FIELD(secondId, corvane::kFieldPrivate),
    CORVANE_FIELD(iconName, corvane::kFieldPrivate), CORVANE_FIELD(largeIconName, corvane::kFieldPrivate),
    CORVANE_FIELD(defaults, corvane::kFieldPrivate), CORVANE_FIELD(flagA, corvane::kFieldPrivate),
    CORVANE_FIELD(soundName, corvane::kFieldPrivate), CORVANE_FIELD(thirdText, corvane::kFieldPrivate),
    CORVANE_FIELD(title, corvane::kFieldPrivate), CORVANE_FIELD(message, corvane::kFieldPrivate),
    CORVANE_FIELD(vibrationPattern, corvane::kFieldPrivate), CORVANE_FIELD(timeValue, corvane::kFieldPrivate),
    CORVANE_FIELD(delay, corvane::kFieldPrivate), CORVANE_FIELD(repeat, corvane::kFieldPrivate),
    CORVANE_FIELD(repeatInterval, corvane::kFieldPrivate), CORVANE_FIELD(number, corvane::kFieldPrivate),
    CORVANE_FIELD(flagB, corvane::kFieldPrivate), CORVANE_FIELD(colorText, corvane::kFieldPrivate),
    CORVANE_FIELD(extraText1, corvane::kFieldPrivate), CORVANE_FIELD(extraText2, corvane::kFieldPrivate),
    CORVANE_METHOD(Build), CORVANE_METHOD(ToUnixMilliseconds))
CORVANE_DEFINE_CLASS(BuiltNotification, GameAssembly, "", "BuiltNotification",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(id, corvane::kFieldPrivate),
                     CORVANE_FIELD(secondId, corvane::kFieldPrivate), CORVANE_FIELD(iconName, corvane::kFieldPrivate),
                     CORVANE_FIELD(largeIconName, corvane::kFieldPrivate),
                     CORVANE_FIELD(defaults, corvane::kFieldPrivate), CORVANE_FIELD(flagA, corvane::kFieldPrivate),
                     CORVANE_FIELD(soundName, corvane::kFieldPrivate), CORVANE_FIELD(thirdText, corvane::kFieldPrivate),
                     CORVANE_FIELD(title, corvane::kFieldPrivate), CORVANE_FIELD(message, corvane::kFieldPrivate),
                     CORVANE_FIELD(vibrationPattern, corvane::kFieldPrivate),
                     CORVANE_FIELD(timeValue, corvane::kFieldPrivate), CORVANE_FIELD(delay, corvane::kFieldPrivate),
                     CORVANE_FIELD(repeat, corvane::kFieldPrivate),
                     CORVANE_FIELD(repeatInterval, corvane::kFieldPrivate),
                     CORVANE_FIELD(number, corvane::kFieldPrivate), CORVANE_FIELD(flagB, corvane::kFieldPrivate),
                     CORVANE_FIELD(colorText, corvane::kFieldPrivate),
                     CORVANE_FIELD(extraText1, corvane::kFieldPrivate),
                     CORVANE_FIELD(extraText2, corvane::kFieldPrivate), CORVANE_METHOD(ToString))
