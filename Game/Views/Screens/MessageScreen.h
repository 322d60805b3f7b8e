#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Color.h"

class Graphic;
class Selectable;
namespace KestrumEngine
{
class Component;
}
class Text;

// The general message dialog: a title, a message, a confirm button with an optional label of the
// caller's, an optional extra object and an optional tint of a set of graphics. It closes with
// true on confirm and false on cancel.
class MessageScreen : public SceneScreen
{
    CORVANE_CLASS(MessageScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(corvane::String* title, corvane::String* message, ScreenClosedCallback* onClosed = nullptr);

        corvane::String* title = nullptr;
        corvane::String* message = nullptr;
        // Null shows the localized confirm text.
        corvane::String* confirmLabel = nullptr;
        // Without a tint the graphics keep the screen's own colour.
        KestrumEngine::Color tint{};
        bool hasTint = false;
        bool showExtra = true;
        // False for a dialog whose opener takes either answer alike: it shows one button, since a
        // cancel that does what confirm does would mislead.
        bool showCancel = true;
    };

    static void Open(Args* args);
    static corvane::String* get_StaticSceneName();
    // A coroutine: opens the dialog with the localized title (in upper case) and body of the keys
    // and yields one frame at a time until the dialog reports closed, whichever way.
    static corvane::Enumerator ShowAndWait(corvane::String* titleKey, corvane::String* bodyKey);
    // Dismisses the registered message screen with false when it is alive.
    static void CloseIfOpen();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, close the screen at once with false.
    void SetArgs(ScreenArgs* args) override;
    void OnConfirmClicked();
    void OnCancelClicked();

    static constexpr char kSceneName[] = "MessageScreen";
    static constexpr char kConfirmLabelKey[] = "message.confirm";
    static constexpr char kNoArgsMessage[] = "The message screen was opened without its arguments";

    ::Text* titleText = nullptr;
    ::Text* messageText = nullptr;
    Selectable* confirmButton = nullptr;
    ::Text* confirmText = nullptr;
    // Shown when the arguments ask for it.
    Selectable* cancelButton = nullptr;
    KestrumEngine::Component* extra = nullptr;
    corvane::Array<Graphic*>* tinted = nullptr;
    Args* args = nullptr;
    // The colour each tinted graphic had when the first arguments came, by its place in tinted,
    // kept for the screen's life: without a tint every graphic gets its own colour back.
    corvane::Array<KestrumEngine::Color>* defaultTints = nullptr;

private:
    void SetConfirmInteractable(bool interactable);
    void KeepDefaultTints();
    void ApplyTint();
};
