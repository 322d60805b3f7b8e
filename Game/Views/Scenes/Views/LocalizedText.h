#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine
{
class TextMesh;
}
namespace System
{
class MulticastDelegate;
}

// Puts the localized text of one key on the text component of its own object: nothing before the
// first Start, then again on every enable, key change and language change. The language changes
// reach an enabled label through the localization's change event.
class LocalizedText : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LocalizedText, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Refresh();
    corvane::String* GetText();
    // The same key again does nothing; none becomes the empty key.
    void SetKey(corvane::String* newKey);
    void OnLanguageChanged() { Refresh(); }

    corvane::String* key = nullptr;
    bool upperCase = false;
    ::Text* target = nullptr;
    bool started = false;

private:
    System::MulticastDelegate* languageHandler = nullptr;
};

// The twin of LocalizedText for a world-space text mesh.
class LocalizedTextMesh : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LocalizedTextMesh, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Refresh();
    corvane::String* GetText();
    void SetKey(corvane::String* newKey);
    void OnLanguageChanged() { Refresh(); }

    corvane::String* key = nullptr;
    bool upperCase = false;
    KestrumEngine::TextMesh* target = nullptr;
    bool started = false;

private:
    System::MulticastDelegate* languageHandler = nullptr;
};
