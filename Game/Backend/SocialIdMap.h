#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class BackendResponse;

// The login flow's re-login: one login in progress, and whether its answer came.
class ReloginState : public corvane::Object
{
    CORVANE_CLASS(ReloginState, corvane::Object)

    void OnLoggedIn(BackendResponse* response);

    bool done = false;
};

// The social-network side of the account.
class SocialIdMap : public corvane::Object
{
    CORVANE_CLASS(SocialIdMap, corvane::Object)

    // A coroutine body: the account is logged out and logged in again with the identity; it ends
    // in the frame after the login's answer, whatever the answer was.
    static corvane::Object* Relogin(corvane::String* identity);
};
