/*
 * Holds one trigger name per selectable state as a runtime string, null until Construct fills it
 * in; New both allocates a set and fills it.
 */
#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

// The animation triggers a selectable fires in each state.
class StateTriggerSet : public corvane::Object
{
    CORVANE_CLASS(StateTriggerSet, corvane::Object)

    // One distinct default name per state.
    static StateTriggerSet* New();

    corvane::String* get_normalTrigger() { return m_NormalTrigger; }
    // The setters store the pointer as given, null included, so a reader of a name has to allow
    // for null.
    void set_normalTrigger(corvane::String* value) { m_NormalTrigger = value; }
    corvane::String* get_highlightedTrigger() { return m_HighlightedTrigger; }
    void set_highlightedTrigger(corvane::String* value) { m_HighlightedTrigger = value; }
    corvane::String* get_pressedTrigger() { return m_PressedTrigger; }
    void set_pressedTrigger(corvane::String* value) { m_PressedTrigger = value; }
    corvane::String* get_disabledTrigger() { return m_DisabledTrigger; }
    void set_disabledTrigger(corvane::String* value) { m_DisabledTrigger = value; }

    void Construct();

    // The fields are public to native code but registered as private with the runtime.
    corvane::String* m_NormalTrigger = nullptr;
    corvane::String* m_HighlightedTrigger = nullptr;
    corvane::String* m_PressedTrigger = nullptr;
    corvane::String* m_DisabledTrigger = nullptr;
};
