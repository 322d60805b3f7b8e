#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class EventDelegate;
class KitProgressBar;
class KitToggle;
class UIPopupList;

// Keeps the state of the control on its object in the player preferences and puts it back when
// the object is enabled: a popup list's choice, a toggle's state, a bar's value, or, without any of
// them, which of its child toggles is on.
class KitSavedOption : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitSavedOption, KestrumEngine::CorvaneBehaviour)

    // Put before the object's name when no key is given.
    static constexpr char kKeyPrefix[] = "KitOption.";

    corvane::String* get_StorageKey();
    void StorePopupChoice();
    void StoreToggleState();
    void StoreBarValue();

    // Engine messages.
    void Awake();
    void OnEnable();
    void OnDisable();

    corvane::String* prefKey = nullptr;
    UIPopupList* popup = nullptr;
    KitToggle* toggle = nullptr;
    KitProgressBar* bar = nullptr;

private:
    EventDelegate* StoreCallback(const char* methodName);
};

// Binds the bar on its object to the kit's stored UI sound level.
class KitSoundVolume : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitSoundVolume, KestrumEngine::CorvaneBehaviour)

    void OnBarChanged();
    // Engine message.
    void Awake();

    KitProgressBar* bar = nullptr;
};
