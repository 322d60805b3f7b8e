#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
class GUIText;
}

// Short diagnostic texts over the game: a log channel of appended lines, cleared 3 s after the
// last one, and a status channel whose text is replaced, cleared 2 s after the last one (real
// time, whatever the time scale). The display makes its own objects on first use.
class OnScreenMessages : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OnScreenMessages, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kHolderName[] = "OnScreenMessages";
    static constexpr char kLogTextName[] = "OnScreenLog";
    static constexpr char kLineEnd[] = "\n";
    static constexpr float kLogSeconds = 3.0f;
    static constexpr float kStatusSeconds = 2.0f;
    // Pixels between the log text and the right edge of the screen.
    static constexpr float kRightMarginPixels = 10.0f;

    static void Log(corvane::String* text);
    // On the existing display only; nothing without one or without its status text.
    static void SetStatus(corvane::String* text);
    static void EnsureCreated();
    void AppendLine(corvane::String* text);
    void ShowStatus(corvane::String* text);

    void Awake();
    void OnDestroy();

    KestrumEngine::GUIText* logText = nullptr;
    KestrumEngine::GUIText* statusText = nullptr;
    bool logClearing = false;
    float lastLogTime = 0.0f;
    bool statusClearing = false;
    float lastStatusTime = 0.0f;
    KestrumEngine::GameObject* holder = nullptr;

    static inline OnScreenMessages* instance = nullptr;
    static inline bool initialised = false;

private:
    corvane::Enumerator ClearLogLater();
    corvane::Enumerator ClearStatusLater();
};
