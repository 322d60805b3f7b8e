/*
 * Declares a test form for notifications and a companion class of fixed samples. The form keeps
 * two sets of fields: the public controls, and the plain values that ReadForm copies out of them
 * for the other methods to use.
 */
#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class InputField;
class Text;
class Toggle;

// A form that composes one local notification and sends it, for trying notifications out.
class NotificationTestPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NotificationTestPanel, KestrumEngine::CorvaneBehaviour)

public:
    // The title and the message have defaults because an empty input is replaced by them; the
    // other texts stay empty when nothing is typed.
    static constexpr char kDefaultTitle[] = "Test title";
    static constexpr char kDefaultMessage[] = "Test message";
    static constexpr char kSoundName[] = "notification_sound";
    static constexpr char kNamedDefinition[] = "daily_reminder";
    static constexpr char kStatusPrefix[] = "Notification time: ";
    static constexpr char kUnknownNameStart[] = "No notification definition named '";
    static constexpr char kUnknownNameEnd[] = "'";
    static constexpr char kDescribeStart[] = "Notification ";
    static constexpr char kDescribeEnd[] = " ready";
    static constexpr char kIdPrefix[] = "Id: ";
    // Used when the matching input is empty. The delay and the interval are in seconds.
    static constexpr int32_t kDefaultDelaySeconds = 5;
    static constexpr int32_t kDefaultId = 1;
    // Zero means no interval, and SendFromForm does not send a repeating notification with it.
    static constexpr int32_t kDefaultIntervalSeconds = 0;

    void ReadForm();
    void SendFromForm();
    void ShowStatus();
    corvane::String* DescribeForm();
    corvane::String* IdText();
    // Static, as it needs no form: the definition comes from the service by kNamedDefinition.
    static void SendNamed();
    static void CancelAll();
    // The named definition built and sent (or the error line); logged when logBuilt.
    static bool SendDefinitionNamed(corvane::String* name, bool logBuilt);

    // The controls may be left null: a missing input reads as empty text, a missing toggle as off,
    // and a missing status text is skipped.
    Text* statusText = nullptr;
    InputField* titleInput = nullptr;
    InputField* messageInput = nullptr;
    InputField* thirdTextInput = nullptr;
    InputField* delayInput = nullptr;
    InputField* idInput = nullptr;
    InputField* intervalInput = nullptr;
    Toggle* flagBToggle = nullptr;
    Toggle* defaultSoundToggle = nullptr;
    Toggle* defaultVibrationToggle = nullptr;
    Toggle* flagAToggle = nullptr;
    Toggle* repeatToggle = nullptr;
    InputField* colorTextInput = nullptr;
    InputField* extraText1Input = nullptr;

    // The values of the last ReadForm. They do not follow the controls, so read the form again
    // before relying on them.
    corvane::String* title = nullptr;
    corvane::String* message = nullptr;
    corvane::String* thirdText = nullptr;
    corvane::String* colorText = nullptr;
    corvane::String* extraText1 = nullptr;
    int32_t delaySeconds = 0;
    int32_t id = 0;
    int32_t intervalSeconds = 0;
    // The sum of the NotificationBuilder constants for the sound and vibration toggles that are
    // on.
    int32_t defaults = 0;
    bool flagB = false;
    bool flagA = false;
    bool repeat = false;
};

// Sample notifications, each with id 1.
class NotificationSamples : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NotificationSamples, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kTitle[] = "Kestrum";
    static constexpr char kMessage[] = "Your heroes miss you!";

    // The samples are static and keep no state, so they can be called without an instance.
    static void SendSimple();
    static void SendFull();
    static void SendRepeating();
    static void SendCustomAssets();
    static void SendNamed();
    static void CancelAll();
    static void ShowTime();
};
