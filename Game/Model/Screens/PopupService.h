#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"

class ScreenClosedCallback;

// The game's two configured popups, each a message dialog with a localized title and body. The
// configuration names the keys; a popup opened while its keys are unset still opens and tells
// its close.
class PopupService : public corvane::Object
{
    CORVANE_CLASS(PopupService, corvane::Object)

public:
    // Made on first use with the default configuration.
    static PopupService* get_Instance();

    // The callback (optional) hears the popup's close result.
    void ShowFirst(ScreenClosedCallback* onClosed);
    void ShowSecond(ScreenClosedCallback* onClosed);

    static constexpr char kFirstTitleKey[] = "popup.restored.title";
    static constexpr char kFirstBodyKey[] = "popup.restored.body";
    static constexpr char kSecondTitleKey[] = "popup.restored.title";
    static constexpr char kSecondBodyKey[] = "popup.restored.welcome";

    static inline PopupService* s_Instance = nullptr;

    corvane::String* firstTitleKey = nullptr;
    corvane::String* firstBodyKey = nullptr;
    corvane::String* secondTitleKey = nullptr;
    corvane::String* secondBodyKey = nullptr;

private:
    static void Show(corvane::String* titleKey, corvane::String* bodyKey, ScreenClosedCallback* onClosed);
};
