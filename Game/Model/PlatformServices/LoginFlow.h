#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"

class BackendResponse;
class BackendResponseCallback;

// Takes (the error's message; may be null).
class LoginFailedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(LoginFailedHandler, System::MulticastDelegate)
    void Invoke(corvane::String* message);
};

// Raised once a flow has the backend account and the social login linked.
class LoginCompletedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(LoginCompletedHandler, System::MulticastDelegate)
    void Invoke();
};

// The sequence that gives the game its backend session: the backend login of this install, the
// server time, the social-network login, the link between the two accounts and the profile and
// friends that follow. Each backend request runs under a named wait that the flows poll; every
// wait a flow begins is ended on every path, so a failure never leaves the spinner on. Without a
// backend to sign in to, the game plays on its local save.
class LoginFlow : public corvane::Object
{
    CORVANE_CLASS(LoginFlow, corvane::Object)

    // Once per run: starts the social client's initialisation when there is a backend.
    static void Init();
    static bool get_IsInitialised() { return initialised; }
    // At start-up: restores a social session silently, never asks the player to log in.
    static corvane::Enumerator StartupLogin();
    // The connect button: asks the social client to log the player in.
    static corvane::Enumerator Connect();
    static corvane::Enumerator WaitForLogin();
    static corvane::Enumerator WaitForLinkLogin();
    static corvane::Enumerator WaitForLink();
    static void RequestLogin();
    static void RequestLinkLogin();
    static void RequestLink();
    static void OnLoginDone(BackendResponse* response);
    static void OnLinkLoginDone(BackendResponse* response);
    static void OnLinkDone(BackendResponse* response);
    // Raises LoginFailed when it has listeners.
    static void RaiseLoginFailed(corvane::String* message);
    static corvane::String* get_WaitName();
    // The profile query's field selection, with the picture size twice.
    static corvane::String* ProfileFields();

    static constexpr char kWaitName[] = "StartupLogin";
    static constexpr char kLoginWait[] = "backend.login";
    static constexpr char kLinkLoginWait[] = "backend.linkLogin";
    static constexpr char kLinkWait[] = "backend.link";
    static constexpr char kOfflineMessage[] = "No backend to sign in to; the game plays on its local save";
    static constexpr char kUserChanged[] = "LoginFlow: the social user changed: ";
    static constexpr char kNotLinked[] = "LoginFlow: the account is not linked to the social user: ";
    static constexpr char kCompleted[] = "LoginFlow: logged in and linked";
    static constexpr char kSocialLogout[] = "LoginFlow: the social login is dropped";
    static constexpr char kBackendLogout[] = "LoginFlow: the backend login is dropped";
    static constexpr char kNoSubscriber[] = "LoginFlow: nobody listens for the completed login";
    static constexpr char kNoBootstrap[] = "LoginFlow: there is no start-up component; the login is given up";

    static inline LoginFailedHandler* LoginFailed = nullptr;
    static inline LoginCompletedHandler* LoginCompleted = nullptr;
    static inline bool initialised = false;
    static inline BackendResponseCallback* loginCallback = nullptr;
    static inline BackendResponseCallback* linkLoginCallback = nullptr;
    static inline BackendResponseCallback* linkCallback = nullptr;

private:
    static bool HasBackend();
    static BackendResponseCallback* Callback(BackendResponseCallback*& cached, const char* method);
    // The link check after the link request; true when the account was moved and is logged out.
    static bool CheckLink(bool& notLinked);
    static void Complete();
    static void CleanUp(bool notLinked, bool userChanged, bool keepClientSession);
};
