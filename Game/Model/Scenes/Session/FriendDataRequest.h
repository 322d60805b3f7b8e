#pragma once

#include "Game/Model/Scenes/Session/FriendRequest.h"
#include "Platform/Corvane/System/Delegate.h"

class FriendDataRequest;

// Takes the friend-data request that completed and its value.
class FriendDataRequestHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(FriendDataRequestHandler, System::MulticastDelegate)
    void Invoke(FriendDataRequest* request, int32_t value);
};

// The friends' purchase state of one purchase id (the request's value), read from their primary
// store; asked again only five minutes after it last completed.
class FriendDataRequest : public FriendRequest
{
    CORVANE_CLASS(FriendDataRequest, FriendRequest)

public:
    static FriendDataRequest* New(int32_t value);

    int32_t get_Value() { return value; }

    corvane::String* ToString() override;
    void Complete(bool success) override;
    void Apply(SessionBase* session, IKeyValueBackend* data) override;
    FieldList* GetFields() override;
    corvane::String* get_Key() override { return KeyFor(value); }
    int32_t get_TargetKind() override { return 0; }
    double get_MaxAge() override { return kMaxAgeSeconds; }

    static corvane::String* KeyFor(int32_t value);

    static constexpr double kMaxAgeSeconds = 300.0;
    static constexpr char kKeyPrefix[] = "friendData.";
    static constexpr char kLogPrefix[] = "friends' purchase state ";

    static inline FriendDataRequestHandler* Completed = nullptr;

    int32_t value = 0;
};
