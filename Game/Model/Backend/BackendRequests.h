#pragma once

#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendTransport.h"

#include <string>

// Small pieces the request families share.
namespace BackendRequests
{
// Headers holding only the authorisation header with the account record's identifier.
BackendHeaders* AccountAuthorization();
// A callback that calls the method (one BackendResponse argument) on the target.
BackendResponseCallback* Completion(corvane::Object* target, const char* method);
// The value percent-escaped for a URL.
std::string Escaped(corvane::String* value);
// The platform's text of a flag: "True" or "False".
const char* FlagText(bool value);
}
