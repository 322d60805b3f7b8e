#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Runtime/Networking/WebRequest/RedirectHelper.h"
#include "Runtime/Networking/WebRequest/ResponseHelper.h"
#include "Runtime/Networking/WebRequest/TransportiPhone.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

class DownloadHandler;
class KestrumWebRequestAsyncOperation;
class UploadHandler;

// The engine's HTTP request. Script code creates and configures it on the main thread and begins
// it; one job on the web-request queue then carries the whole transfer: it prepares the headers,
// sends over the platform transport, follows redirects itself and completes the download handler.
// Reference counted across threads: the script object, the job and the asynchronous operation each
// hold one reference; the last Release aborts what still runs and frees the request.
class KestrumWebRequest
{
public:
    enum State : int32_t
    {
        kCreated = 1,
        kSending = 2,
        kDone = 3,
        kFailed = 4,
    };

    // A new request (one reference); null, with an error logged, before the web-request module
    // was initialised.
    static KestrumWebRequest* Create();

    void Retain();
    void Release();
    int32_t GetRefCount() const { return m_References.load(std::memory_order_acquire); }

    // Queues the transfer job; 35 when the request was begun before.
    int32_t Begin();
    // Transfer jobs scheduled and not yet returned: a job still holds its request until it returns.
    static int32_t GetRunningJobCount();
    // Cancels the transfer; the job then ends it as failed with 17.
    void Abort() { m_Transport.Abort(); }

    // Setters of the created state (the script calls check the state before calling them).
    void SetMethod(int32_t method);
    void SetCustomMethod(const std::string& method);
    void SetUrl(const std::string& url) { m_Url = url; }
    int32_t SetRedirectLimit(int32_t limit) { return m_Redirects.SetRedirectLimit(limit); }
    // 31 unless the request is created; else holds the handler (null: none) instead of the old one.
    int32_t SetUploadHandler(UploadHandler* handler);
    int32_t SetDownloadHandler(DownloadHandler* handler);
    // 31 unless the request is created; else the validated put of the header map.
    int32_t SetRequestHeader(const std::string& name, const std::string& value);

    State GetState() const { return static_cast<State>(m_State.load(std::memory_order_acquire)); }
    int32_t GetResultCode() const { return m_ResultCode.load(std::memory_order_acquire); }
    // -1 until done or failed; then 0 without a response, else the last response's status.
    int64_t GetResponseCode() const;
    // The value of the last response's field into value; false without a response or such a field.
    bool GetResponseHeader(const std::string& name, std::string& value) const;
    // The message of the result code once failed; null before, and for codes without one.
    const char* GetErrorMessage() const;
    UploadHandler* GetUploadHandler() const { return m_UploadHandler; }
    DownloadHandler* GetDownloadHandler() const { return m_DownloadHandler; }
    const std::string& GetUrl() const { return m_Url; }
    int32_t GetMethod() const { return m_Method; }
    const RedirectHelper& GetRedirects() const { return m_Redirects; }
    const HeaderHelper& GetRequestHeaders() const { return m_RequestHeaders; }

    // The operation script code waits on: the request holds one reference on it until the job has
    // handed it to the main thread for completion.
    void SetAsyncOperation(KestrumWebRequestAsyncOperation* operation);
    KestrumWebRequestAsyncOperation* GetAsyncOperation() const
    {
        return m_AsyncOperation.load(std::memory_order_acquire);
    }

    // The transfer job, on a web-request worker; it releases the job's reference when it returns.
    static void Job(void* request);

private:
    friend class WebRequestRegistry;
    template<class T>
    friend void DeleteWithLabel(T* object, MemoryLabel label);

    KestrumWebRequest();
    ~KestrumWebRequest();
    KestrumWebRequest(const KestrumWebRequest&) = delete;
    KestrumWebRequest& operator=(const KestrumWebRequest&) = delete;

    // A reference unless the last one is already gone.
    bool TryRetain();
    int32_t PrepareRequest();
    int32_t SendRequest();
    int32_t ProcessRedirect();
    void Finish();
    bool HasFinalResponse() const;
    ResponseHelper* GetLastResponse() const;

    // The registry of live requests links the request here.
    ListNode<KestrumWebRequest> m_RegistryNode;
    std::atomic<int32_t> m_References{1};
    TransportiPhone m_Transport;
    RedirectHelper m_Redirects;
    HeaderHelper m_RequestHeaders;
    // One record per send; the job appends while the main thread may read the last one.
    mutable Mutex m_ResponseLock;
    std::deque<ResponseHelper> m_Responses;
    DownloadHandler* m_DownloadHandler = nullptr;
    UploadHandler* m_UploadHandler = nullptr;
    std::string m_Url;
    int32_t m_Method = TransportiPhone::kGet;
    std::string m_CustomMethod;
    std::atomic<int32_t> m_ResultCode{0};
    std::atomic<int32_t> m_State{kCreated};
    std::atomic<KestrumWebRequestAsyncOperation*> m_AsyncOperation{nullptr};
};
