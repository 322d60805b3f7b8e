#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericQueueStack.h"

// The error notices shown to the player, one at a time in the message screen: the first queued
// text shows at once, each later one when the one before it is closed. While the application is
// paused, notices are dropped: what failed then is reported again once it runs.
class ErrorPopup : public corvane::Object
{
    CORVANE_CLASS(ErrorPopup, corvane::Object)
    using TextQueue = System::Collections::Generic::Queue<corvane::String*>;

    static void ShowError(corvane::String* text);
    static constexpr char kDroppedMessage[] = "An error notice was dropped while the application is paused: ";
    // The shown notice was closed: the next one shows.
    static void OnClosed(bool result);
    static int32_t get_QueuedCount() { return queued != nullptr ? queued->get_Count() : 0; }
    static void Clear() { queued = nullptr; }

    static constexpr char kTitleKey[] = "error.title";

    static inline TextQueue* queued = nullptr;
};
