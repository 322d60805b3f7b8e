/*
 * Declares the data of one notification and the asset that holds a list of them. The fields are
 * plain values that ToBuilder reads when it is called, so a later change shows up only in builders
 * made after it. Several fields count only when a flag beside them is set.
 */
#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace System::Collections::Generic
{
template<class T>
class List;
}

class NotificationBuilder;

// One local notification as authored in the definitions asset.
class NotificationDefinition : public corvane::Object
{
    CORVANE_CLASS(NotificationDefinition, corvane::Object)

public:
    static NotificationDefinition* New();
    void Construct();
    NotificationBuilder* ToBuilder();
    // One line of every field behind its label; the colour as RRGGBBAA.
    void DebugLog();

    // The key that NotificationService::FindByName compares, with case; among equal names the
    // first in the list is found.
    corvane::String* name = nullptr;
    KestrumEngine::Object* icon = nullptr;
    KestrumEngine::Object* largeIcon = nullptr;
    corvane::String* title = nullptr;
    corvane::String* message = nullptr;
    corvane::String* thirdText = nullptr;
    bool flagA = false;
    bool repeat = false;
    // The interval is read only when repeat is true.
    int32_t repeatHours = 0;
    int32_t repeatMinutes = 0;
    int32_t repeatSeconds = 0;
    bool flagB = false;
    int32_t number = 0;
    int32_t delayHours = 0;
    int32_t delayMinutes = 0;
    int32_t delaySeconds = 0;
    // When true, the sound field is ignored.
    bool useDefaultSound = false;
    bool useDefaultVibration = false;
    KestrumEngine::Object* sound = nullptr;
    // Step values, used only when useDefaultVibration is false.
    System::Collections::Generic::List<int64_t>* vibrationPattern = nullptr;
    corvane::String* extraText1 = nullptr;
    corvane::String* extraText2 = nullptr;
    bool hasColor = false;
    // Reaches the builder only when hasColor is true.
    KestrumEngine::Color color;
    int32_t id = 0;

    static constexpr char kColorPrefix[] = "#";
};

// The asset that holds every notification definition.
class NotificationDefinitionSet : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(NotificationDefinitionSet, KestrumEngine::ScriptableObject)

public:
    static NotificationDefinitionSet* New();
    void Construct();
    // Logs every definition, one line each.
    void DebugLogAll();

    System::Collections::Generic::List<NotificationDefinition*>* definitions = nullptr;
    // Filled with kDefaultNote by Construct.
    corvane::String* note = nullptr;

    static constexpr char kDefaultNote[] = "Local notifications";
};
