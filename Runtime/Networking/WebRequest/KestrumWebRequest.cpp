/*
 * Carries one HTTP request from its creation to its result. Begin moves the state on from created
 * and schedules Job, which prepares the headers once and then alternates SendRequest and
 * ProcessRedirect until an error or a final response ends the loop. Each send appends a response
 * record, and the next send reads the last one to decide whether the body goes along. Finish
 * closes the transport, tells the download handler, publishes the final state and hands over the
 * asynchronous operation, in that order.
 */
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequestAsyncOperation.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "Runtime/Networking/WebRequest/WebRequestRegistry.h"
#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"

namespace
{
constexpr const char kDefaultContentType[] = "application/octet-stream";
// How long the job waits between looks at a download handler that still hands data over.
constexpr double kPendingDataPollSeconds = 0.01;

std::atomic<int32_t> s_RunningJobs{0};

bool IsSuccess(int32_t result)
{
    return result == kWebRequestOK || result == kWebRequestOKCached;
}

// Holds the new handler (null: none) in place of the old one.
template<class Handler>
void ReplaceHandler(Handler*& held, Handler* handler)
{
    // Retained before the old one is released, since both may be the same handler: a count of 1
    // goes to 2 and back, where the opposite order would destroy it at 0.
    if (handler != nullptr)
        handler->Retain();
    if (held != nullptr)
        held->Release();
    held = handler;
}
}

KestrumWebRequest* KestrumWebRequest::Create()
{
    if (!IsWebRequestModuleInitialized())
    {
        ErrorString("Cannot create web request without initializing the system");
        return nullptr;
    }
    return KS_NEW(KestrumWebRequest, MemoryLabel::WebRequest)();
}

KestrumWebRequest::KestrumWebRequest() : m_RegistryNode(this)
{
    WebRequestRegistry::Add(*this);
}

KestrumWebRequest::~KestrumWebRequest()
{
    // Unlinked first, so that the registry no longer lists a request whose members are being torn
    // down. The handlers go after the transport is closed, because Send gave it their pointers.
    WebRequestRegistry::Remove(*this);
    m_Transport.Close();
    ReplaceHandler<UploadHandler>(m_UploadHandler, nullptr);
    ReplaceHandler<DownloadHandler>(m_DownloadHandler, nullptr);
}

void KestrumWebRequest::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

// For a caller that holds only a pointer. Once the count is 0 the request is on its way to
// deletion and must not be revived, which a plain increment would do; a failed exchange reloads
// the count and tries again.
bool KestrumWebRequest::TryRetain()
{
    int32_t count = m_References.load(std::memory_order_acquire);
    while (count > 0)
    {
        if (m_References.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

void KestrumWebRequest::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    m_Transport.Abort();
    KS_DELETE(this, MemoryLabel::WebRequest);
}

int32_t KestrumWebRequest::Begin()
{
    int32_t created = kCreated;
    // Of several callers only one wins this exchange. From here on the setters that check the
    // state refuse changes, before the job can read the fields.
    if (!m_State.compare_exchange_strong(created, kSending, std::memory_order_acq_rel))
        return kWebRequestAlreadySent;
    // The job may run to its end before the scheduling call returns, so its reference and its
    // place in the running count must exist beforehand.
    Retain();
    s_RunningJobs.fetch_add(1, std::memory_order_acq_rel);
    JobFence fence;
    GetWebRequestJobQueue().ScheduleJobDepends(fence, &Job, this, JobFence(), kJobDeferred | kJobNoDefaultDependency);
    return kWebRequestOK;
}

void KestrumWebRequest::SetMethod(int32_t method)
{
    m_Method = method;
    m_CustomMethod.clear();
}

void KestrumWebRequest::SetCustomMethod(const std::string& method)
{
    m_CustomMethod = method;
    m_Method = TransportiPhone::kCustom;
}

int32_t KestrumWebRequest::SetUploadHandler(UploadHandler* handler)
{
    if (GetState() != kCreated)
        return kWebRequestCannotModifyRequest;
    ReplaceHandler(m_UploadHandler, handler);
    return kWebRequestOK;
}

int32_t KestrumWebRequest::SetDownloadHandler(DownloadHandler* handler)
{
    if (GetState() != kCreated)
        return kWebRequestCannotModifyRequest;
    ReplaceHandler(m_DownloadHandler, handler);
    return kWebRequestOK;
}

int32_t KestrumWebRequest::SetRequestHeader(const std::string& name, const std::string& value)
{
    if (GetState() != kCreated)
        return kWebRequestCannotModifyRequest;
    return m_RequestHeaders.SetHeader(name, value);
}

// The lock covers the lookup, not the use of the record. The pointer outlives it because appending
// to a deque leaves existing elements where they are, and no record is removed while the request
// lives.
ResponseHelper* KestrumWebRequest::GetLastResponse() const
{
    ScopedMutexLock lock(m_ResponseLock);
    return m_Responses.empty() ? nullptr : const_cast<ResponseHelper*>(&m_Responses.back());
}

int64_t KestrumWebRequest::GetResponseCode() const
{
    const State state = GetState();
    if (state != kDone && state != kFailed)
        return -1;
    const ResponseHelper* last = GetLastResponse();
    return last != nullptr ? last->status.GetStatusCode() : 0;
}

bool KestrumWebRequest::GetResponseHeader(const std::string& name, std::string& value) const
{
    const ResponseHelper* last = GetLastResponse();
    return last != nullptr && last->GetHeader(name, value);
}

const char* KestrumWebRequest::GetErrorMessage() const
{
    return GetState() == kFailed ? GetWebRequestErrorMessage(GetResultCode()) : nullptr;
}

void KestrumWebRequest::SetAsyncOperation(KestrumWebRequestAsyncOperation* operation)
{
    m_AsyncOperation.store(operation, std::memory_order_release);
}

bool KestrumWebRequest::HasFinalResponse() const
{
    const ResponseHelper* last = GetLastResponse();
    return last != nullptr && last->status.IsFinal();
}

// Both ways out of the loop store the result first, because Finish reads it from the member. With
// no response yet, an OK from PrepareRequest leads to the first send; after that, an OK from
// ProcessRedirect sends again unless the last response is final.
void KestrumWebRequest::Job(void* userData)
{
    auto* request = static_cast<KestrumWebRequest*>(userData);
    int32_t result = request->PrepareRequest();
    for (;;)
    {
        request->m_ResultCode.store(result, std::memory_order_release);
        if (result != kWebRequestOK || request->HasFinalResponse())
            break;
        result = request->SendRequest();
        if (result > kWebRequestOKCached)
        {
            request->m_ResultCode.store(result, std::memory_order_release);
            break;
        }
        result = request->ProcessRedirect();
    }
    request->Finish();
    request->Release();
    // Lowered after Release, so that a count of 0 means no job is still using or destroying a
    // request.
    s_RunningJobs.fetch_sub(1, std::memory_order_acq_rel);
}

int32_t KestrumWebRequest::GetRunningJobCount()
{
    return s_RunningJobs.load(std::memory_order_acquire);
}

int32_t KestrumWebRequest::PrepareRequest()
{
    if (m_UploadHandler != nullptr)
    {
        m_UploadHandler->Rewind();
        // The lookup ignores letter case, so a "content-type" set by the script is kept.
        if (m_RequestHeaders.Get("Content-Type") == nullptr)
        {
            const std::string& contentType = m_UploadHandler->GetContentType();
            m_RequestHeaders.SetHeader("Content-Type", contentType.empty() ? kDefaultContentType : contentType);
        }
    }
    // Put unchecked because SetHeader refuses this very name.
    m_RequestHeaders.SetUnchecked("X-Kestrum-Version", kEngineVersionText);
    if (m_DownloadHandler != nullptr)
    {
        const int32_t prepared = m_DownloadHandler->OnPrepare();
        if (prepared != kWebRequestOK)
            return prepared;
    }
    return m_Transport.GetError();
}

int32_t KestrumWebRequest::SendRequest()
{
    // An earlier send may have read part or all of the body, so each one starts from the
    // beginning.
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Rewind();
    ResponseHelper* response;
    bool sendBody = true;
    {
        ScopedMutexLock lock(m_ResponseLock);
        // After a redirect the body goes again only with a 307.
        if (!m_Responses.empty() && m_Responses.back().status.IsRedirect())
            sendBody = m_Responses.back().status.GetStatusCode() == 307;
        // Appended only after the previous record was examined, as back() would otherwise be the
        // new, blank one. The lock ends before Send, so readers of the last response do not wait
        // for the network.
        response = &m_Responses.emplace_back();
    }
    return m_Transport.Send(m_Url.c_str(), TransportiPhone::kCompletedByCaller, m_Method, m_CustomMethod.c_str(),
                            &m_RequestHeaders, sendBody ? m_UploadHandler : nullptr, m_DownloadHandler, response, true);
}

int32_t KestrumWebRequest::ProcessRedirect()
{
    // Not null: SendRequest has just appended this record.
    ResponseHelper& last = *GetLastResponse();
    const int64_t status = m_Transport.GetResponseCode();
    last.status.SetStatusCode(status);
    if (!last.status.IsRedirect())
        return m_Transport.Wait();
    const int32_t counted = m_Redirects.OnRedirect(status);
    if (counted > kWebRequestOKCached)
        return counted;
    std::string location;
    // The transport makes the target absolute; only http and https targets are followed, so that
    // a server cannot send the request to a local file.
    if (!last.GetHeader("Location", location) || !IsHttpURL(location))
        return kWebRequestInvalidRedirect;
    // Credentials of one origin never go to another.
    if (!HaveSameOrigin(m_Url, location))
    {
        m_RequestHeaders.Remove("Authorization");
        m_RequestHeaders.Remove("Cookie");
    }
    // Replaced only now, since the origin check needs the old URL. Credentials removed there stay
    // out of all later sends, even if the chain leads back to the first origin.
    m_Url = location;
    if (RedirectHelper::IsGetRedirect(status))
    {
        m_Method = TransportiPhone::kGet;
        if (m_DownloadHandler == nullptr)
            WarningStringF("Redirect to %s expects a GET, but DownloadHandler is not set",
                           URLWithoutUserInfo(m_Url).c_str());
    }
    // The result returns to the loop in Job: OK lets it go on, anything else ends the request with
    // that code.
    return m_Transport.Wait();
}

void KestrumWebRequest::Finish()
{
    const bool succeeded = IsSuccess(GetResultCode());
    if (succeeded)
        m_Transport.Cancel();
    m_Transport.Close();
    if (m_DownloadHandler != nullptr)
    {
        // This wait has no time limit. Main-thread code that blocks on the job without taking the
        // handler's data would hold up both.
        while (m_DownloadHandler->HasPendingData())
            Thread::Sleep(kPendingDataPollSeconds);
        if (succeeded)
            m_DownloadHandler->OnComplete();
        else
            m_DownloadHandler->OnFailed();
    }
    // Stored after the handler was told, so that whoever sees done or failed also sees its
    // outcome, and before the operation is queued, so that its completion finds a final state. The
    // exchange hands the operation over at most once.
    m_State.store(succeeded ? kDone : kFailed, std::memory_order_release);
    if (KestrumWebRequestAsyncOperation* operation = m_AsyncOperation.exchange(nullptr, std::memory_order_acq_rel))
        QueueWebRequestCompletion(operation);
}
