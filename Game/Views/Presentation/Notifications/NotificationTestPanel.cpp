/*
 * Turns a form of inputs and toggles into a notification, and offers a set of ready-made samples
 * beside it. ReadForm copies the controls into the panel's fields, with defaults for empty inputs;
 * SendFromForm moves those fields into a NotificationBuilder and passes the built result to
 * NotificationService. SendDefinitionNamed takes its builder from the service by name instead, and
 * serves both the panel and NotificationSamples. Delays and intervals are seconds in the form and
 * milliseconds in the builder.
 */
#include "Game/Views/Presentation/Notifications/NotificationTestPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Notifications/NotificationBuilder.h"
#include "Game/Model/Presentation/Notifications/NotificationService.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/InputField/InputField.h"
#include "UISystem/Text/Text.h"

namespace
{
// Gives an empty string for a missing input or a null text, so callers can use the result without
// a null check.
corvane::String* Typed(InputField* input)
{
    corvane::String* text = input != nullptr ? input->get_text() : nullptr;
    return text != nullptr ? text : corvane::String::New("");
}

// Blanks are not trimmed here: a text of one space is not empty and is kept as typed.
corvane::String* TypedOr(InputField* input, const char* fallback)
{
    corvane::String* text = Typed(input);
    return corvane::String::IsNullOrEmpty(text) ? corvane::String::New(fallback) : text;
}

// An empty input is the default; other text must be a number (else the format exception).
int32_t NumberOr(InputField* input, int32_t fallback)
{
    corvane::String* text = Typed(input);
    return corvane::String::IsNullOrEmpty(text) ? fallback : System::Int32::Parse(text);
}

bool IsOn(Toggle* toggle)
{
    return toggle != nullptr && toggle->get_switchedOn();
}
}

// Reads the controls afresh on each call and overwrites what the last call stored. The texts come
// before the numbers, so when a number fails to parse, the texts are already new while that number
// and the fields after it keep their old values.
void NotificationTestPanel::ReadForm()
{
    title = TypedOr(titleInput, kDefaultTitle);
    message = TypedOr(messageInput, kDefaultMessage);
    thirdText = Typed(thirdTextInput);
    colorText = Typed(colorTextInput);
    extraText1 = Typed(extraText1Input);
    // An empty delay gives 5 and an empty id, below, gives 1; "12" gives 12, and "abc" leaves
    // through the format exception.
    delaySeconds = NumberOr(delayInput, kDefaultDelaySeconds);
    id = NumberOr(idInput, kDefaultId);
    intervalSeconds = NumberOr(intervalInput, kDefaultIntervalSeconds);
    // Each toggle adds its own constant or 0, so with both off the sum is 0. A missing toggle
    // counts as off.
    defaults = (IsOn(defaultSoundToggle) ? NotificationBuilder::kDefaultSound : 0) +
               (IsOn(defaultVibrationToggle) ? NotificationBuilder::kDefaultVibration : 0);
    flagB = IsOn(flagBToggle);
    flagA = IsOn(flagAToggle);
    repeat = IsOn(repeatToggle);
}

void NotificationTestPanel::SendFromForm()
{
    ReadForm();
    NotificationBuilder* builder = NotificationBuilder::New(id, title, message);
    builder->set_ThirdText(thirdText);
    builder->set_Defaults(defaults);
    builder->set_FlagB(flagB);
    builder->set_FlagA(flagA);
    builder->set_Repeat(repeat);
    builder->set_ColorText(colorText);
    builder->set_ExtraText1(extraText1);
    builder->set_SoundName(corvane::String::New(kSoundName));
    // Widened to 64 bits before multiplying: 5 seconds become 5000, and 3000000 seconds become
    // 3000000000, which a 32-bit product could not hold.
    builder->set_Delay(static_cast<int64_t>(delaySeconds) * 1000);
    builder->set_RepeatInterval(static_cast<int64_t>(intervalSeconds) * 1000);
    // A repeating notification needs an interval, so nothing is sent without one. As an empty
    // interval input reads as 0, switching repeat on and leaving that input empty ends here,
    // without a message.
    if (repeat && intervalSeconds == 0)
        return;
    NotificationService::Send(builder->Build());
}

// Shows the service's time value behind the prefix; a panel without a status text skips it.
void NotificationTestPanel::ShowStatus()
{
    if (statusText == nullptr)
        return;
    statusText->set_text(corvane::String::Concat(corvane::String::New(kStatusPrefix),
                                                 System::Int64::ToString(NotificationService::GetTimeValue())));
}

// Reads the form first, so the id is the one typed now: an id input of 7 gives "Notification 7
// ready". It has the side effects of ReadForm, including its exception on a text that is no
// number.
corvane::String* NotificationTestPanel::DescribeForm()
{
    ReadForm();
    return corvane::String::Concat(corvane::String::New(kDescribeStart), System::Int32::ToString(id),
                                   corvane::String::New(kDescribeEnd));
}

// Unlike DescribeForm, this uses the id stored by the last ReadForm, which is 0 until the form has
// been read once.
corvane::String* NotificationTestPanel::IdText()
{
    return corvane::String::Concat(corvane::String::New(kIdPrefix), System::Int32::ToString(id));
}

// Returns false after logging the error when the service has no definition of that name, and true
// once the notification was handed to the service. True says nothing about whether it was shown.
bool NotificationTestPanel::SendDefinitionNamed(corvane::String* name, bool logBuilt)
{
    NotificationBuilder* builder = NotificationService::FindByName(name);
    if (builder == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::Concat(corvane::String::New(kUnknownNameStart), name,
                                                               corvane::String::New(kUnknownNameEnd)));
        return false;
    }
    // Built once and kept, so the line logged below describes the very object that was sent.
    BuiltNotification* built = builder->Build();
    NotificationService::Send(built);
    if (logBuilt)
        KestrumEngine::Debug::Log(built->ToString());
    return true;
}

void NotificationTestPanel::SendNamed()
{
    SendDefinitionNamed(corvane::String::New(kNamedDefinition), true);
}

void NotificationTestPanel::CancelAll()
{
    NotificationService::CancelAll();
}

namespace
{
// Gives each sample a fresh builder with the shared id, title and message, so what one sample sets
// does not carry over to the next.
NotificationBuilder* SampleBuilder()
{
    return NotificationBuilder::New(1, corvane::String::New(NotificationSamples::kTitle),
                                    corvane::String::New(NotificationSamples::kMessage));
}
}

void NotificationSamples::SendSimple()
{
    NotificationService::Send(SampleBuilder()->Build());
}

// Sets the optional texts, flags and defaults in one notification, but leaves repeat, the icons
// and the sound name alone.
void NotificationSamples::SendFull()
{
    NotificationBuilder* builder = SampleBuilder();
    builder->set_ThirdText(corvane::String::New("Heroes"));
    builder->set_Defaults(NotificationBuilder::kAllDefaults);
    builder->set_FlagB(true);
    // One hour: 60 * 60 * 1000 milliseconds.
    builder->set_Delay(int64_t{3600000});
    builder->set_FlagA(true);
    builder->set_ExtraText1(corvane::String::New("reminder"));
    builder->set_ColorText(corvane::String::New("#FF8000FF"));
    NotificationService::Send(builder->Build());
}

void NotificationSamples::SendRepeating()
{
    NotificationBuilder* builder = SampleBuilder();
    // First after 5 minutes (5 * 60 * 1000), then with an interval of 10 minutes (10 * 60 * 1000).
    // The interval goes with set_Repeat, as in the form.
    builder->set_Delay(int64_t{300000});
    builder->set_Repeat(true);
    builder->set_RepeatInterval(int64_t{600000});
    NotificationService::Send(builder->Build());
}

void NotificationSamples::SendCustomAssets()
{
    NotificationBuilder* builder = SampleBuilder();
    builder->set_Delay(int64_t{300000});
    // The icons and the sound are given by name; nothing here checks that such assets exist.
    builder->set_IconName(corvane::String::New("notify_icon_hero"));
    builder->set_LargeIconName(corvane::String::New("notify_icon_hero_large"));
    builder->set_SoundName(corvane::String::New("notify_chime"));
    NotificationService::Send(builder->Build());
}

void NotificationSamples::SendNamed()
{
    // Shares the panel's definition name and lookup, but does not log the built notification, and
    // it drops the result.
    NotificationTestPanel::SendDefinitionNamed(corvane::String::New(NotificationTestPanel::kNamedDefinition), false);
}

void NotificationSamples::CancelAll()
{
    NotificationService::CancelAll();
}

void NotificationSamples::ShowTime()
{
    KestrumEngine::Debug::Log(System::Int64::ToString(NotificationService::GetTimeValue()));
}

CORVANE_DEFINE_CLASS(
    NotificationTestPanel, GameAssembly, "", "NotificationTestPanel", corvane::kClassPublic,
    CORVANE_FIELD(statusText, corvane::kFieldPublic), CORVANE_FIELD(titleInput, corvane::kFieldPublic),
    CORVANE_FIELD(messageInput, corvane::kFieldPublic), CORVANE_FIELD(thirdTextInput, corvane::kFieldPublic),
    CORVANE_FIELD(delayInput, corvane::kFieldPublic), CORVANE_FIELD(idInput, corvane::kFieldPublic),
    CORVANE_FIELD(intervalInput, corvane::kFieldPublic), CORVANE_FIELD(flagBToggle, corvane::kFieldPublic),
    CORVANE_FIELD(defaultSoundToggle, corvane::kFieldPublic),
    CORVANE_FIELD(defaultVibrationToggle, corvane::kFieldPublic), CORVANE_FIELD(flagAToggle, corvane::kFieldPublic),
    CORVANE_FIELD(repeatToggle, corvane::kFieldPublic), CORVANE_FIELD(colorTextInput, corvane::kFieldPublic),
    CORVANE_FIELD(extraText1Input, corvane::kFieldPublic), CORVANE_FIELD(title, corvane::kFieldPrivate),
    CORVANE_FIELD(message, corvane::kFieldPrivate), CORVANE_FIELD(thirdText, corvane::kFieldPrivate),
    CORVANE_FIELD(colorText, corvane::kFieldPrivate), CORVANE_FIELD(extraText1, corvane::kFieldPrivate),
    CORVANE_FIELD(delaySeconds, corvane::kFieldPrivate), CORVANE_FIELD(id, corvane::kFieldPrivate),
    CORVANE_FIELD(intervalSeconds, corvane::kFieldPrivate), CORVANE_FIELD(defaults, corvane::kFieldPrivate),
    CORVANE_FIELD(flagB, corvane::kFieldPrivate), CORVANE_FIELD(flagA, corvane::kFieldPrivate),
    CORVANE_FIELD(repeat, corvane::kFieldPrivate), CORVANE_METHOD(ReadForm), CORVANE_METHOD(SendFromForm),
    CORVANE_METHOD(ShowStatus), CORVANE_METHOD(DescribeForm), CORVANE_METHOD(IdText), CORVANE_METHOD(SendNamed),
    CORVANE_METHOD(CancelAll))
CORVANE_DEFINE_CLASS(NotificationSamples, GameAssembly, "", "NotificationSamples", corvane::kClassPublic,
                     CORVANE_METHOD(SendSimple), CORVANE_METHOD(SendFull), CORVANE_METHOD(SendRepeating),
                     CORVANE_METHOD(SendCustomAssets), CORVANE_METHOD(SendNamed), CORVANE_METHOD(CancelAll),
                     CORVANE_METHOD(ShowTime))
