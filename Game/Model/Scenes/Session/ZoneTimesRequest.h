#pragma once

#include "Game/Model/Scenes/Session/FriendRequest.h"
#include "Platform/Corvane/System/Delegate.h"

class ZoneTimesRequest;

// Takes the zone-times request that began or completed.
class ZoneTimesRequestHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(ZoneTimesRequestHandler, System::MulticastDelegate)
    void Invoke(ZoneTimesRequest* request);
};

// The friends' best-time records of one zone, read from their secondary store; asked again only
// five minutes after it last completed.
class ZoneTimesRequest : public FriendRequest
{
    CORVANE_CLASS(ZoneTimesRequest, FriendRequest)

public:
    static ZoneTimesRequest* New(int32_t zoneIndex);

    int32_t get_ZoneIndex() { return zoneIndex; }
    void set_ZoneIndex(int32_t value) { zoneIndex = value; }

    corvane::String* ToString() override;
    void Begin() override;
    void Complete(bool success) override;
    // The friend's record of the zone read from the entries.
    void Apply(SessionBase* session, IKeyValueBackend* data) override;
    FieldList* GetFields() override;
    corvane::String* get_Key() override { return KeyFor(zoneIndex); }
    int32_t get_TargetKind() override { return 1; }
    double get_MaxAge() override { return kMaxAgeSeconds; }

    static corvane::String* KeyFor(int32_t zoneIndex);

    static constexpr double kMaxAgeSeconds = 300.0;
    static constexpr char kKeyPrefix[] = "zoneTimes.";
    static constexpr char kLogPrefix[] = "friends' times of zone ";

    static inline ZoneTimesRequestHandler* Began = nullptr;
    static inline ZoneTimesRequestHandler* Completed = nullptr;

    int32_t zoneIndex = 0;
};
