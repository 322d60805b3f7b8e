#pragma once

#include "Game/Model/Creatures/Common/StageRef.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class BackendProfile;
class SessionBase;
namespace KestrumEngine
{
class Object;
}

// Takes the session that changed.
class SessionChangedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(SessionChangedHandler, System::MulticastDelegate)
    void Invoke(SessionBase* session);
};

// A player's session as screens show it, the local player's or another account's: the backend
// profile and the queries every kind of session answers. The base answers as a session without
// progress does.
class SessionBase : public corvane::Object
{
    CORVANE_CLASS(SessionBase, corvane::Object)

    static SessionBase* New(BackendProfile* account, bool isLocalPlayer);
    void Construct(BackendProfile* value, bool isLocal);

    BackendProfile* get_Account() { return account; }
    void set_Account(BackendProfile* value) { account = value; }
    bool get_IsLocalPlayer() { return isLocalPlayer; }
    void set_IsLocalPlayer(bool value) { isLocalPlayer = value; }

    virtual BackendProfile* GetDisplayProfile() { return account; }
    virtual int32_t GetHighestStage() { return 0; }
    virtual bool IsTimedPurchaseActive() { return false; }
    virtual KestrumEngine::Object* GetPicture();
    virtual bool HasZoneBestTime(int32_t) { return false; }
    virtual float GetZoneBestTime(int32_t) { return -1.0f; }
    virtual int32_t GetZoneHighest(int32_t) { return 0; }

    static void RaiseChanged(SessionBase* session);
    // Asks the backend for the profile again; Changed is raised whatever the answer.
    void Refresh();
    void OnRefreshed(bool reloaded);
    StageRef* GetHighestStageRef() { return StageRef::New(0, GetHighestStage()); }
    // The display name, or the identifier when the name is missing or empty.
    corvane::String* GetDisplayName();
    // The best time in whole seconds (half to even) in the game's duration format; the empty text
    // without a best time.
    corvane::String* FormatZoneBestTime(int32_t zone);

    static constexpr int32_t kTimedPurchaseId = 1;
    static constexpr int32_t kBestTimeUnits = 3;

    static inline SessionChangedHandler* Changed = nullptr;

    BackendProfile* account = nullptr;
    bool isLocalPlayer = false;
};
