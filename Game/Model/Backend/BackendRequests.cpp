/*
 * Helpers for building backend requests: the authorisation header, the completion callback and the
 * text of URL values.
 */
#include "Game/Model/Backend/BackendRequests.h"

#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Backend/BackendProtocol.h"

namespace BackendRequests
{
BackendHeaders* AccountAuthorization()
{
    auto* headers = BackendHeaders::New();
    headers->Add(corvane::String::New(BackendProtocol::kAuthorizationHeader),
                 AccountRecord::get_Instance()->get_AccountId());
    return headers;
}

// The target must not be null, and its class must have a method of this name with one parameter,
// because the lookup's result is dereferenced unchecked.
BackendResponseCallback* Completion(corvane::Object* target, const char* method)
{
    return static_cast<BackendResponseCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<BackendResponseCallback>(), target, *target->GetClass().FindMethod(method, 1)));
}

std::string Escaped(corvane::String* value)
{
    return BackendClient::EscapeValue(value)->ToUtf8();
}

const char* FlagText(bool value)
{
    return value ? "True" : "False";
}
}
