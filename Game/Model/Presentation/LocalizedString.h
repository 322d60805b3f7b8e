#pragma once

#include "Game/Model/Presentation/Localization.h"

// A text key kept in data (a field of a component or a record) that reads as its localized text.
class LocalizedString : public corvane::Object
{
    CORVANE_CLASS(LocalizedString, corvane::Object)

    // Holds the key (a text converted to a localized string is its key).
    static LocalizedString* New(corvane::String* key);

    // The empty text for no key, else the key's text as it stands.
    corvane::String* ToString();
    // The key's text with its numbered or named placeholders filled; the empty text for no key.
    corvane::String* ToString(corvane::Array<corvane::Object*>* arguments);
    corvane::String* ToString(Localization::Texts* namedArguments);
    // As a text: the key's text without its placeholder marker (the empty text for none).
    static corvane::String* op_Implicit(LocalizedString* text);

    corvane::String* key = nullptr;
};
