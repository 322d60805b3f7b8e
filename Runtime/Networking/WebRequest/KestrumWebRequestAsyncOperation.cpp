/*
 * Lets script code wait on a web request by polling the request's state and its download handler.
 * The counted reference taken at construction keeps the request alive for each poll.
 */
#include "Runtime/Networking/WebRequest/KestrumWebRequestAsyncOperation.h"

#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"

KestrumWebRequestAsyncOperation::KestrumWebRequestAsyncOperation(KestrumWebRequest& request) : m_Request(&request)
{
    request.Retain();
}

KestrumWebRequestAsyncOperation::~KestrumWebRequestAsyncOperation()
{
    // The member is cleared before Release, which may destroy the request.
    KestrumWebRequest* request = m_Request;
    m_Request = nullptr;
    request->Release();
}

bool KestrumWebRequestAsyncOperation::IsDone()
{
    // Read once, so both comparisons judge the same state.
    const KestrumWebRequest::State state = m_Request->GetState();
    return state == KestrumWebRequest::kDone || state == KestrumWebRequest::kFailed;
}

float KestrumWebRequestAsyncOperation::GetProgress()
{
    if (const DownloadHandler* handler = m_Request->GetDownloadHandler())
        return handler->GetProgress();
    // A failed request also counts as done and reports 1 here.
    return IsDone() ? 1.0f : 0.0f;
}
