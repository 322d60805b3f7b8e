/*
 * Describes one request for friends' times in a single zone and applies the answer to each
 * friend's session it is given. The zone index drives everything: the request key, the log text,
 * the stored fields to ask for and the record that Apply loads. Begin and Complete run the base
 * step first and then tell the static handlers, which serve the requests of all zones.
 */
#include "Game/Model/Scenes/Session/ZoneTimesRequest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

namespace zone_times_request
{
corvane::String* ZoneName(int32_t zoneIndex)
{
    // The name comes from the ZoneId enumeration, so renaming a zone there also changes the
    // request key built from it.
    return System::EnumServices::ToString(corvane::ClassOf<ZoneId>(), zoneIndex);
}
}

void ZoneTimesRequestHandler::Invoke(ZoneTimesRequest* request)
{
    void* arguments[] = {request};
    MulticastDelegate::Invoke(arguments);
}

ZoneTimesRequest* ZoneTimesRequest::New(int32_t zoneIndex)
{
    auto* request = static_cast<ZoneTimesRequest*>(corvane::NewObject(corvane::ClassOf<ZoneTimesRequest>()));
    request->Construct();
    request->zoneIndex = zoneIndex;
    return request;
}

corvane::String* ZoneTimesRequest::KeyFor(int32_t zoneIndex)
{
    // The key differs by zone, for example "zoneTimes.Skyreach", which keeps requests for
    // different zones apart.
    return corvane::String::Concat(corvane::String::New(kKeyPrefix), zone_times_request::ZoneName(zoneIndex));
}

corvane::String* ZoneTimesRequest::ToString()
{
    return corvane::String::Concat(corvane::String::New(kLogPrefix), zone_times_request::ZoneName(zoneIndex));
}

void ZoneTimesRequest::Begin()
{
    FriendRequest::Begin();
    // Raised after the base step, so listeners see a request that has already begun.
    if (Began != nullptr)
        Began->Invoke(this);
}

void ZoneTimesRequest::Complete(bool success)
{
    FriendRequest::Complete(success);
    // Raised for success and failure alike; the handler receives only the request, not the flag.
    if (Completed != nullptr)
        Completed->Invoke(this);
}

void ZoneTimesRequest::Apply(SessionBase* session, IKeyValueBackend* data)
{
    // Only a remote player's session has the private progress that is filled here. Another kind of
    // session, a null one or missing data is skipped without an error.
    auto* friendSession = dynamic_cast<RemotePlayerSession*>(session);
    if (friendSession == nullptr || data == nullptr)
        return;
    friendSession->get_Progress()->LoadRecordFrom(data, zoneIndex);
}

FriendRequest::FieldList* ZoneTimesRequest::GetFields()
{
    // These fields must cover what LoadRecordFrom reads for the same zone in Apply.
    return ZoneBestTimes::GetStoredKeys(static_cast<ZoneId>(zoneIndex));
}

CORVANE_DEFINE_CLASS(ZoneTimesRequestHandler, GameAssembly, "", "ZoneTimesRequestHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(ZoneTimesRequest*)>("Invoke"))
CORVANE_DEFINE_CLASS(ZoneTimesRequest, GameAssembly, "", "ZoneTimesRequest", corvane::kClassPublic,
                     CORVANE_FIELD(zoneIndex, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Began, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Completed, corvane::kFieldPublic), CORVANE_METHOD(get_ZoneIndex),
                     CORVANE_METHOD(set_ZoneIndex), CORVANE_METHOD(ToString), CORVANE_METHOD(Begin),
                     CORVANE_METHOD(Complete), CORVANE_METHOD(Apply), CORVANE_METHOD(GetFields),
                     CORVANE_METHOD(get_Key), CORVANE_METHOD(KeyFor))
