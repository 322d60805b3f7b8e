/*
 * Drives one transfer through the platform's transport and records how it went. Send stores the
 * handlers and the response record, replaces an earlier connection, gathers the whole upload body
 * in memory and starts the transfer. The platform then reports through the TransportOn callbacks,
 * which fill the response record, feed the download handler and finally let go of it. The abort
 * flag, error code and download handler are atomics because callers and the transport's thread
 * both use them, while m_RecordLock covers the error text and the headers. Handlers and response
 * record are borrowed, not owned.
 */
#include "Runtime/Networking/TransportiPhone.h"

#include "Runtime/Networking/DownloadHandler.h"
#include "Runtime/Networking/ResponseHelper.h"
#include "Runtime/Networking/UploadHandler.h"
#include "Runtime/Networking/WebRequestResultCodes.h"
#include "Runtime/Networking/WebTransportPlatform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// A custom method without a name becomes the empty string, and a number outside the enum becomes
// "unknown", so the result is never null.
const char* MethodName(int32_t method, const char* customMethod)
{
    switch (method)
    {
    case TransportiPhone::kGet: return "GET";
    case TransportiPhone::kPost: return "POST";
    case TransportiPhone::kPut: return "PUT";
    case TransportiPhone::kHead: return "HEAD";
    case TransportiPhone::kCustom: return customMethod != nullptr ? customMethod : "";
    default: return "unknown";
    }
}
}

TransportiPhone::~TransportiPhone()
{
    Close();
}

int32_t TransportiPhone::Send(const char* url, int32_t completionMode, int32_t method, const char* customMethod,
                              const HeaderHelper* headers, UploadHandler* uploadHandler,
                              DownloadHandler* downloadHandler, ResponseHelper* response, bool manualRedirect)
{
    // Nothing in this class clears the abort flag, so once aborted the object refuses each later
    // send, before changing any member.
    if (IsAborted())
        return kWebRequestAborted;
    WebTransportHeaders fields;
    if (headers != nullptr)
        fields.assign(headers->GetEntries().begin(), headers->GetEntries().end());
    m_UploadHandler = uploadHandler;
    m_DownloadHandler = downloadHandler;
    m_Response = response;
    m_CompleteOnFinish = completionMode == kCompleteOnFinish && downloadHandler != nullptr;
    Close();
    IWebTransportPlatform* platform = GetWebTransportPlatform();
    // The connection gets this object as its client, so the handlers and the response record have
    // to be in place by now.
    if (platform != nullptr)
        m_Connection =
            platform->Create(this, MethodName(method, customMethod), headers != nullptr ? &fields : nullptr, url);
    if (m_Connection == nullptr)
    {
        // Ends as a failed transfer would, so that its owner sees it done.
        TransportOnError(kWebTransportErrorUnknown, "The transfer could not be created");
        // The error is recorded first, so a handler completed here can already find its code and
        // text.
        TransportOnFinished();
        return GetError();
    }

    std::vector<uint8_t> body;
    if (uploadHandler != nullptr)
    {
        // The announced size is an upper limit, not a promise. If 10 bytes are announced and the
        // reads give 6 and then 0, the loop stops and the body shrinks to 6. Requests are capped
        // to fit a 32-bit count, so a larger body takes several turns.
        const uint64_t announced = uploadHandler->GetRemaining();
        body.resize(announced);
        uint64_t gathered = 0;
        while (gathered < announced)
        {
            const uint32_t read =
                uploadHandler->Read(body.data() + gathered, 1,
                                    static_cast<uint32_t>(std::min<uint64_t>(announced - gathered, UINT32_MAX - 1)));
            if (read == UploadHandler::kNoBody)
                return kWebRequestAborted;
            if (read == 0)
                break;
            gathered += read;
        }
        body.resize(gathered);
    }
    platform->Start(m_Connection, body.empty() ? nullptr : body.data(), static_cast<uint32_t>(body.size()),
                    manualRedirect);
    // Without manualRedirect the transfer may still be running here, so 0 means only that no error
    // has been recorded so far.
    return GetError();
}

void TransportiPhone::Abort()
{
    // Marked also without a connection, so that a later send answers "aborted" at once.
    m_Aborted.store(true, std::memory_order_release);
    if (m_Connection != nullptr)
        GetWebTransportPlatform()->Cancel(m_Connection);
    // The pointer is already null once the transfer has finished, and then the handler is not told
    // of a failure.
    if (DownloadHandler* handler = m_DownloadHandler.load(std::memory_order_acquire))
        handler->OnFailed();
    // Stored after the cancel so that it replaces a code which the transfer's own error callback
    // may have set by then.
    m_ErrorCode.store(kWebRequestAborted, std::memory_order_release);
}

// Unlike Abort, this leaves the abort flag clear, so the object can send again.
void TransportiPhone::Cancel()
{
    if (m_Connection != nullptr)
        GetWebTransportPlatform()->Cancel(m_Connection);
}

void TransportiPhone::Close()
{
    if (m_Connection == nullptr)
        return;
    GetWebTransportPlatform()->Destroy(m_Connection);
    // Clearing the pointer keeps the connection from being destroyed twice, and makes IsDone
    // answer true from here on.
    m_Connection = nullptr;
}

int32_t TransportiPhone::Wait()
{
    if (m_Connection != nullptr)
        GetWebTransportPlatform()->Wait(m_Connection);
    return GetError();
}

bool TransportiPhone::IsDone() const
{
    // Having no connection counts as done, so this is also true before the first Send.
    return m_Connection == nullptr || GetWebTransportPlatform()->IsDone(m_Connection);
}

int64_t TransportiPhone::GetResponseCode() const
{
    // The status is an atomic of its own and needs no lock, unlike the header text below.
    return m_Response != nullptr ? m_Response->status.GetStatusCode() : -1;
}

std::string TransportiPhone::GetErrorText() const
{
    ScopedMutexLock lock(m_RecordLock);
    return m_ErrorText;
}

std::string TransportiPhone::GetResponseHeaderText() const
{
    ScopedMutexLock lock(m_RecordLock);
    return m_Response != nullptr ? m_Response->headers.ToString() : std::string();
}

// The status stored here is what TransportOnData uses to recognize a redirect, so it has to arrive
// before the body. A length of 0 is not announced to the handler, and the handler is called after
// the lock has been released.
void TransportiPhone::TransportOnResponse(int64_t status, uint64_t estimatedLength, const char* headerText)
{
    if (m_Response != nullptr)
    {
        ScopedMutexLock lock(m_RecordLock);
        m_Response->status.SetStatusCode(status);
        if (headerText != nullptr)
            m_Response->headers.ParseHeaders(headerText, strlen(headerText));
    }
    DownloadHandler* handler = m_DownloadHandler.load(std::memory_order_acquire);
    if (estimatedLength != 0 && handler != nullptr)
        handler->OnExpectLength(estimatedLength);
}

void TransportiPhone::TransportOnData(const void* bytes, uint32_t length, uint32_t estimatedLength)
{
    if (IsAborted())
        return;
    // A redirect's own body is not the download.
    if (m_Response != nullptr && m_Response->status.IsRedirect())
        return;
    DownloadHandler* handler = m_DownloadHandler.load(std::memory_order_acquire);
    if (handler == nullptr)
        return;
    handler->OnExpectLength(estimatedLength);
    handler->OnReceiveData(bytes, length);
}

// The platform's own code goes into the response status, while GetError gets the translated one. A
// null text keeps the earlier description.
void TransportiPhone::TransportOnError(int32_t code, const char* text)
{
    {
        ScopedMutexLock lock(m_RecordLock);
        if (m_Response != nullptr)
            m_Response->status.SetStatusCode(code);
        if (text != nullptr)
            m_ErrorText = text;
    }
    m_ErrorCode.store(TranslatePlatformError(code), std::memory_order_release);
}

void TransportiPhone::TransportOnFinished()
{
    // The exchange takes the handler out in one step, so a second call finds null and completes
    // nothing, and later data is dropped. This happens in both completion modes;
    // m_CompleteOnFinish only decides whether OnComplete is called. A transfer that ended in an
    // error is completed too.
    DownloadHandler* handler = m_DownloadHandler.exchange(nullptr, std::memory_order_acq_rel);
    if (m_CompleteOnFinish && handler != nullptr)
    {
        m_CompleteOnFinish = false;
        handler->OnComplete();
    }
}

// Only the written total is passed on to the upload handler; the expected total is not used.
void TransportiPhone::TransportOnBodySent(int64_t totalBytesWritten, int64_t)
{
    if (m_UploadHandler != nullptr)
        m_UploadHandler->OnUploadProgress(static_cast<uint64_t>(totalBytesWritten));
}
