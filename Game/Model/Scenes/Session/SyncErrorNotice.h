#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class GameSession;
namespace System
{
class Action;
}

// A synchronisation notice waiting to be shown: the error text and the session it is about. The
// error notice offers a retry unless the sync followed a login; the failure notice (the second
// mode) never does.
class SyncErrorNotice : public corvane::Object
{
    CORVANE_CLASS(SyncErrorNotice, corvane::Object)

public:
    static SyncErrorNotice* New(GameSession* session, corvane::String* text, bool secondMode);
    // Opens the sync message screen.
    void Show();
    // Show, as an action for later.
    System::Action* ShowAction();

    GameSession* session = nullptr;
    corvane::String* text = nullptr;
    bool secondMode = false;
};
