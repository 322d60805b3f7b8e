#pragma once

#include "Game/Views/Screens/SceneDialog.h"

class KitButton;
class LinkPrompt;
class UILabel;

// The texts a link prompt shows, kept from Show until the popup opens.
class LinkPromptTexts : public corvane::Object
{
    CORVANE_CLASS(LinkPromptTexts, corvane::Object)

public:
    void Fill(LinkPrompt* popup);

    corvane::String* title = nullptr;
    corvane::String* message = nullptr;
    corvane::String* url = nullptr;
    corvane::String* firstCaption = nullptr;
    corvane::String* secondCaption = nullptr;
};

// A popup that offers a web link until the player follows it once (a flag in the settings store).
class LinkPrompt : public SceneDialog
{
    CORVANE_CLASS(LinkPrompt, SceneDialog)

public:
    static constexpr char kFollowedKey[] = "LinkPromptFollowed";
    static constexpr char kRefusedLink[] = "The link prompt opens only web addresses; refused: ";

    // Opens the popup scene with the texts, unless the link was followed before.
    static void Show(corvane::String* url, corvane::String* popupSceneName, corvane::String* title,
                     corvane::String* message, corvane::String* firstCaption, corvane::String* secondCaption);
    static void ResetShown();
    // Opens the link (a web address only), remembers that it was followed and closes.
    void OpenLink();
    void Dismiss();

    void Start() { Opening(); }
    // The dialog's close handling once it opened: what the popup held is given back when it goes.
    void OnDisable();
    // The dialog's open handling, then the pending texts and the buttons' callbacks.
    void Opening();

    KitButton* firstButton = nullptr;
    KitButton* secondButton = nullptr;
    UILabel* titleLabel = nullptr;
    UILabel* messageLabel = nullptr;
    corvane::String* linkUrl = nullptr;
    bool opened = false;

    static inline LinkPromptTexts* pendingFill = nullptr;
};
