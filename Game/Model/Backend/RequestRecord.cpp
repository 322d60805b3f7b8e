/*
 * Builds the stored form of a request and keeps its authorisation header in line with the account.
 * New copies the body bytes and the header dictionary but shares the URL, the callback and the
 * header strings. HasCurrentAuthorization tells whether the stored header still matches, and
 * RefreshAuthorization rewrites it from the account record.
 */
#include "Game/Model/Backend/RequestRecord.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"

#include <cstring>

namespace
{
corvane::String* AuthorizationHeaderName()
{
    return corvane::String::New(BackendProtocol::kAuthorizationHeader);
}
}

RequestRecord* RequestRecord::New(corvane::String* url, corvane::Array<uint8_t>* body, BackendHeaders* headers,
                                  BackendResponseCallback* callback)
{
    auto* made = static_cast<RequestRecord*>(corvane::NewObject(corvane::ClassOf<RequestRecord>()));
    made->Url = url;
    // A null body stays null, while an empty one becomes an empty array, so the two remain
    // distinguishable. The copy is skipped at length zero.
    if (body != nullptr)
    {
        made->Body = corvane::Array<uint8_t>::New(body->GetLength());
        if (body->GetLength() > 0)
            std::memcpy(made->Body->Data(), body->Data(), body->GetLength());
    }
    if (headers != nullptr)
    {
        made->Headers = BackendHeaders::New();
        for (auto pair : *headers)
            made->Headers->Add(pair.key, pair.value);
    }
    made->Callback = callback;
    return made;
}

void RequestRecord::RefreshAuthorization()
{
    // set_Item overwrites an existing header, where Add would raise on the duplicate key. Null
    // Headers, left by New when it was given none, raise here.
    corvane::Required(Headers).set_Item(AuthorizationHeaderName(), AccountRecord::get_Instance()->get_AccountId());
}

bool RequestRecord::HasCurrentAuthorization()
{
    corvane::String* value = nullptr;
    if (!corvane::Required(Headers).TryGetValue(AuthorizationHeaderName(), &value))
        return false;
    // The account identifier is read at the time of the call. With a stored "A1" and a current
    // "B2" this gives false, and true again after RefreshAuthorization.
    return corvane::String::op_Equality(value, AccountRecord::get_Instance()->get_AccountId());
}

CORVANE_DEFINE_CLASS(RequestRecord, GameAssembly, "", "RequestRecord", corvane::kClassPublic,
                     CORVANE_FIELD(Url, corvane::kFieldPrivate), CORVANE_FIELD(Body, corvane::kFieldPrivate),
                     CORVANE_FIELD(Headers, corvane::kFieldPrivate), CORVANE_FIELD(RetryCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(Callback, corvane::kFieldPrivate), CORVANE_METHOD(RefreshAuthorization),
                     CORVANE_METHOD(HasCurrentAuthorization))
