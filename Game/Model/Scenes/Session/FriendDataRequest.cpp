/*
 * Requests the purchase state stored under one number from a friend's data. GetFields names the
 * field to fetch, Apply loads the fetched data into the friend session's progress, and Complete
 * lets the base class finish before it tells the listeners of Completed. The number given to New
 * ties these steps together.
 */
#include "Game/Model/Scenes/Session/FriendDataRequest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Platform/Corvane/String.h"

#include <string>

void FriendDataRequestHandler::Invoke(FriendDataRequest* request, int32_t value)
{
    // The request is passed as its pointer, the integer by its address.
    void* arguments[] = {request, &value};
    MulticastDelegate::Invoke(arguments);
}

FriendDataRequest* FriendDataRequest::New(int32_t value)
{
    auto* request = static_cast<FriendDataRequest*>(corvane::NewObject(corvane::ClassOf<FriendDataRequest>()));
    request->Construct();
    request->value = value;
    return request;
}

corvane::String* FriendDataRequest::KeyFor(int32_t value)
{
    // Value 7 gives the prefix followed by "7", so requests for the same value share a key.
    return corvane::String::New((kKeyPrefix + std::to_string(value)).c_str());
}

corvane::String* FriendDataRequest::ToString()
{
    return corvane::String::New((kLogPrefix + std::to_string(value)).c_str());
}

void FriendDataRequest::Complete(bool success)
{
    FriendRequest::Complete(success);
    // Raised after a failure too, and success is not passed on, so listeners must not take the
    // event as proof that data arrived.
    if (Completed != nullptr)
        Completed->Invoke(this, value);
}

void FriendDataRequest::Apply(SessionBase* session, IKeyValueBackend* data)
{
    // The cast gives null for a null session and for any other kind of session; the data is then
    // ignored.
    auto* friendSession = dynamic_cast<RemotePlayerSession*>(session);
    if (friendSession == nullptr || data == nullptr)
        return;
    friendSession->get_Progress()->LoadPurchaseFrom(data, value);
}

FriendRequest::FieldList* FriendDataRequest::GetFields()
{
    FieldList* fields = FieldList::New();
    // Must name the same value that Apply loads.
    fields->Add(PurchaseStateModel::KeyOf(value));
    return fields;
}

CORVANE_DEFINE_CLASS(FriendDataRequestHandler, GameAssembly, "", "FriendDataRequestHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(FriendDataRequest*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(FriendDataRequest, GameAssembly, "", "FriendDataRequest", corvane::kClassPublic,
                     CORVANE_FIELD(value, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Completed, corvane::kFieldPublic), CORVANE_METHOD(get_Value),
                     CORVANE_METHOD(ToString), CORVANE_METHOD(Complete), CORVANE_METHOD(Apply),
                     CORVANE_METHOD(GetFields), CORVANE_METHOD(get_Key), CORVANE_METHOD(KeyFor))
