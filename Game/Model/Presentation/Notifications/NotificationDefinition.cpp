/*
 * Turns authored notification data into a NotificationBuilder and can write the same data to the
 * debug log. ToBuilder starts a builder from the id, title and message, then calls the setters of
 * optional parts only when those parts are filled in, so the builder's own starting values stand
 * for the rest. It does not change the definition, and each call gives a new builder. The set
 * holds the list of definitions and logs them in list order. The tables at the end register both
 * classes and list their Construct methods as ".ctor".
 */
#include "Game/Model/Presentation/Notifications/NotificationDefinition.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Notifications/NotificationBuilder.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Logging/Debug.h"

NotificationDefinition* NotificationDefinition::New()
{
    // NewObject is followed by Construct, so a definition made here has a vibration list to add
    // steps to from the start.
    auto* definition =
        static_cast<NotificationDefinition*>(corvane::NewObject(corvane::ClassOf<NotificationDefinition>()));
    definition->Construct();
    return definition;
}

void NotificationDefinition::Construct()
{
    // A list that is already there is kept, so running Construct again does not lose its steps.
    if (vibrationPattern == nullptr)
        vibrationPattern = System::Collections::Generic::List<int64_t>::New();
}

NotificationBuilder* NotificationDefinition::ToBuilder()
{
    using EngineObject = KestrumEngine::Object;
    NotificationBuilder* builder = NotificationBuilder::New(id, title, message);
    // The name is read only after the engine's own object test passes; otherwise the builder keeps
    // the icon name it started with. The large icon and the sound follow the same rule.
    if (EngineObject::op_Implicit(icon))
        builder->set_IconName(icon->get_name());
    if (EngineObject::op_Implicit(largeIcon))
        builder->set_LargeIconName(largeIcon->get_name());
    if (!corvane::String::IsNullOrEmpty(thirdText))
        builder->set_ThirdText(thirdText);

    // The default sound wins: with useDefaultSound set, an assigned sound is not passed on.
    if (!useDefaultSound && EngineObject::op_Implicit(sound))
        builder->set_SoundName(sound->get_name());
    int32_t defaults = useDefaultSound ? NotificationBuilder::kDefaultSound : 0;
    // The default vibration likewise shuts out the definition's own pattern. Without it an empty
    // list is still handed over, as an empty array; only a null list is skipped.
    if (useDefaultVibration)
        defaults += NotificationBuilder::kDefaultVibration;
    else if (vibrationPattern != nullptr)
        builder->set_VibrationPattern(vibrationPattern->ToArray());
    if (defaults > 0)
        builder->set_Defaults(defaults);

    // Zero or a negative number means that none was chosen, and the setter is not called.
    if (number > 0)
        builder->set_Number(number);
    if (!corvane::String::IsNullOrEmpty(extraText1))
        builder->set_ExtraText1(extraText1);
    if (!corvane::String::IsNullOrEmpty(extraText2))
        builder->set_ExtraText2(extraText2);
    // The flag decides, not the colour's value, so black or a fully transparent colour can be
    // chosen too. Opaque red is sent as "#FF0000FF".
    if (hasColor)
        builder->set_ColorText(corvane::String::Concat(corvane::String::New(kColorPrefix),
                                                       KestrumEngine::ColorConversion::ToHtmlStringRGBA(color)));
    builder->set_FlagA(flagA);
    builder->set_FlagB(flagB);
    if (repeat)
    {
        builder->set_Repeat(true);
        // Hours, minutes and seconds become milliseconds: 1 h 30 m 0 s is 5400 s, sent as 5400000.
        // The casts to 64 bits come before the multiplications because 597 hours already give
        // 2149200000 ms, more than an int32_t can hold.
        builder->set_RepeatInterval(
            (static_cast<int64_t>(repeatHours) * 3600 + static_cast<int64_t>(repeatMinutes) * 60 + repeatSeconds) *
            1000);
    }
    // The delay is set in every case, unlike the interval; all zeros give 0.
    builder->set_Delay(
        (static_cast<int64_t>(delayHours) * 3600 + static_cast<int64_t>(delayMinutes) * 60 + delaySeconds) * 1000);
    return builder;
}

// Collects the whole line in one StringBuilder and logs it with a single call. The two icons and
// the sound object are not written.
void NotificationDefinition::DebugLog()
{
    auto* text = System::Text::StringBuilder::New();
    // These helpers capture the builder pointer by value, so all of them append to the same text
    // and the order of the calls below is the order in the line.
    auto label = [text](const char* fieldLabel) { text->Append(corvane::String::New(fieldLabel)); };
    auto integer = [text](int32_t value) { text->Append(System::Int32::ToString(value)); };
    auto flag = [text](bool value) { text->Append(corvane::String::New(value ? "True" : "False")); };
    // A text field that was never set is null and is written as nothing after its label.
    auto words = [text](corvane::String* value) { text->Append(value != nullptr ? value : corvane::String::New("")); };
    label("Notification name: ");
    words(name);
    label(" id: ");
    integer(id);
    label(" title: ");
    words(title);
    label(" message: ");
    words(message);
    label(" third: ");
    words(thirdText);
    label(" flagA: ");
    flag(flagA);
    label(" repeat: ");
    flag(repeat);
    label(" every: ");
    integer(repeatHours);
    label("h ");
    integer(repeatMinutes);
    label("m ");
    integer(repeatSeconds);
    label("s flagB: ");
    flag(flagB);
    label(" number: ");
    integer(number);
    label(" delay: ");
    integer(delayHours);
    label("h ");
    integer(delayMinutes);
    label("m ");
    integer(delaySeconds);
    label("s defaultSound: ");
    flag(useDefaultSound);
    label(" defaultVibration: ");
    flag(useDefaultVibration);
    label(" vibration steps: ");
    // Only the number of steps is written, not their values; a null list counts as 0.
    integer(vibrationPattern != nullptr ? vibrationPattern->get_Count() : 0);
    label(" extra1: ");
    words(extraText1);
    label(" extra2: ");
    words(extraText2);
    label(" hasColor: ");
    flag(hasColor);
    label(" color: ");
    // Written even when hasColor is false, so read it together with the flag before it.
    words(KestrumEngine::ColorConversion::ToHtmlStringRGBA(color));
    KestrumEngine::Debug::Log(text->ToString());
}

NotificationDefinitionSet* NotificationDefinitionSet::New()
{
    // The set is a ScriptableObject, so it is made by the engine's CreateInstance and not by
    // corvane::NewObject as a single definition is.
    return KestrumEngine::ScriptableObject::CreateInstance<NotificationDefinitionSet>();
}

void NotificationDefinitionSet::Construct()
{
    // Unlike NotificationDefinition::Construct this does not check for an existing list: running
    // it on a filled set replaces the list and drops its entries.
    definitions = System::Collections::Generic::List<NotificationDefinition*>::New();
    note = corvane::String::New(kDefaultNote);
}

void NotificationDefinitionSet::DebugLogAll()
{
    if (definitions == nullptr)
        return;
    // Null entries in the list are passed over, so one empty slot does not stop the log.
    for (int32_t i = 0; i < definitions->get_Count(); ++i)
        if (NotificationDefinition* definition = definitions->get_Item(i); definition != nullptr)
            definition->DebugLog();
}

// Only this class carries the serializable flag; the set below is registered as public alone. The
// static New methods are in neither table.
CORVANE_DEFINE_CLASS(
    NotificationDefinition, GameAssembly, "", "NotificationDefinition",
    corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
    CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(largeIcon, corvane::kFieldPublic),
    CORVANE_FIELD(title, corvane::kFieldPublic), CORVANE_FIELD(message, corvane::kFieldPublic),
    CORVANE_FIELD(thirdText, corvane::kFieldPublic), CORVANE_FIELD(flagA, corvane::kFieldPublic),
    CORVANE_FIELD(repeat, corvane::kFieldPublic), CORVANE_FIELD(repeatHours, corvane::kFieldPublic),
    CORVANE_FIELD(repeatMinutes, corvane::kFieldPublic), CORVANE_FIELD(repeatSeconds, corvane::kFieldPublic),
    CORVANE_FIELD(flagB, corvane::kFieldPublic), CORVANE_FIELD(number, corvane::kFieldPublic),
    CORVANE_FIELD(delayHours, corvane::kFieldPublic), CORVANE_FIELD(delayMinutes, corvane::kFieldPublic),
    CORVANE_FIELD(delaySeconds, corvane::kFieldPublic), CORVANE_FIELD(useDefaultSound, corvane::kFieldPublic),
    CORVANE_FIELD(useDefaultVibration, corvane::kFieldPublic), CORVANE_FIELD(sound, corvane::kFieldPublic),
    CORVANE_FIELD(vibrationPattern, corvane::kFieldPublic), CORVANE_FIELD(extraText1, corvane::kFieldPublic),
    CORVANE_FIELD(extraText2, corvane::kFieldPublic), CORVANE_FIELD(hasColor, corvane::kFieldPublic),
    CORVANE_FIELD(color, corvane::kFieldPublic), CORVANE_FIELD(id, corvane::kFieldPublic),
    CORVANE_METHOD_NAMED(".ctor", &NotificationDefinition::Construct), CORVANE_METHOD(ToBuilder),
    CORVANE_METHOD(DebugLog))
CORVANE_DEFINE_CLASS(NotificationDefinitionSet, GameAssembly, "", "NotificationDefinitionSet", corvane::kClassPublic,
                     CORVANE_FIELD(definitions, corvane::kFieldPublic), CORVANE_FIELD(note, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &NotificationDefinitionSet::Construct), CORVANE_METHOD(DebugLogAll))
