#pragma once

#include "Runtime/CoreServices/Threads/AsyncOperation.h"

class KestrumWebRequest;

// What script code waits on for a web request: done once the request is done or failed; its
// progress is the download handler's. Holds one reference on the request while it lives.
class KestrumWebRequestAsyncOperation : public AsyncOperation
{
public:
    explicit KestrumWebRequestAsyncOperation(KestrumWebRequest& request);
    ~KestrumWebRequestAsyncOperation() override;

    bool IsDone() override;
    // The download handler's progress; without one 0 until done, then 1.
    float GetProgress() override;

    KestrumWebRequest* GetRequest() const { return m_Request; }

private:
    KestrumWebRequest* m_Request;
};
