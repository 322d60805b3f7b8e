#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericList.h"

class IKeyValueBackend;
class SessionBase;

// One request the friend sessions run for every friend at once: which store and fields it reads,
// under which key it is known, and what it does with each friend's answer. It is running from
// Begin to Complete and done once it completed with success; a done request is valid again only
// when its maximum age has passed since it completed.
class FriendRequest : public corvane::Object
{
    CORVANE_CLASS(FriendRequest, corvane::Object)

public:
    using FieldList = System::Collections::Generic::List<corvane::String*>;

    // Neither running nor done; both times the earliest date.
    void Construct();

    virtual corvane::String* ToString() = 0;
    // Running from now.
    virtual void Begin();
    // No longer running; with success done, ending now.
    virtual void Complete(bool success);
    // The answer of one friend, as the store entries it read; either may be null.
    virtual void Apply(SessionBase* session, IKeyValueBackend* data) = 0;
    virtual FieldList* GetFields() = 0;
    virtual corvane::String* get_Key() = 0;
    // 0 reads the primary store, 1 the secondary one.
    virtual int32_t get_TargetKind() = 0;
    // Seconds a done request stays fresh.
    virtual double get_MaxAge() = 0;

    // Not while it runs; a done request once its maximum age has passed since it ended.
    bool get_IsValid();
    bool get_IsRunning() { return running; }
    bool get_IsDone() { return done; }
    System::DateTime get_StartTime() { return startTime; }
    System::DateTime get_EndTime() { return endTime; }

    bool running = false;
    bool done = false;
    System::DateTime startTime{};
    System::DateTime endTime{};
};
