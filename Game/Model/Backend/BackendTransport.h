#pragma once

#include "Game/Model/Backend/BackendResponse.h"

class RequestRecord;

namespace KestrumEngine
{
class Coroutine;
}

using BackendFields = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

// What the backend client sends through: one transport serves every request. Each sending ends
// with the callback called once (see BackendClient::Dispatch).
class IBackendTransport : public corvane::Object
{
    CORVANE_CLASS(IBackendTransport, corvane::Object)

    virtual KestrumEngine::Coroutine* Get(corvane::String* url, BackendHeaders* headers,
                                          BackendResponseCallback* callback) = 0;
    virtual KestrumEngine::Coroutine* PostForm(corvane::String* url, BackendFields* fields, BackendHeaders* headers,
                                               BackendResponseCallback* callback) = 0;
    // A coroutine body, not yet started, that sends the record again after a pause.
    virtual corvane::Object* RetryLater(BackendResponseCallback* callback, RequestRecord* record) = 0;
};
