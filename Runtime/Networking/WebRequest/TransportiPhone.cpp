#include "Runtime/Networking/WebRequest/TransportiPhone.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Runtime/Networking/WebRequest/ResponseHelper.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"
#include "Runtime/Networking/WebRequest/WebTransportPlatform.h"

#include <algorithm>
#include <vector>

namespace
{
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

// The fields as the platform takes them: folded lines unfolded, and no field that could add lines
// of its own to the request.
WebTransportHeaders FieldsToSend(const HeaderHelper& headers)
{
    WebTransportHeaders fields;
    fields.reserve(headers.Size());
    for (const auto& [name, value] : headers.GetEntries())
    {
        std::string sentName = name;
        std::string sentValue = value;
        if (!UnfoldHeaderField(sentName, sentValue))
        {
            ErrorString("A request header field has no name or holds a line break; it is not sent");
            continue;
        }
        fields.emplace_back(std::move(sentName), std::move(sentValue));
    }
    return fields;
}

// The whole body of the upload handler; false when the handler has none at all.
bool GatherBody(UploadHandler& handler, std::vector<uint8_t>& body)
{
    const uint64_t announced = handler.GetRemaining();
    body.resize(announced);
    uint64_t gathered = 0;
    while (gathered < announced)
    {
        const uint32_t read = handler.Read(
            body.data() + gathered, 1, static_cast<uint32_t>(std::min<uint64_t>(announced - gathered, UINT32_MAX - 1)));
        if (read == UploadHandler::kNoBody)
            return false;
        if (read == 0)
            break;
        gathered += read;
    }
    body.resize(gathered);
    return true;
}
}

TransportiPhone::~TransportiPhone()
{
    Close();
}

bool TransportiPhone::Connect(const char* url, const char* methodName, const HeaderHelper* headers)
{
    const WebTransportHeaders fields = headers != nullptr ? FieldsToSend(*headers) : WebTransportHeaders();
    IWebTransportPlatform* platform = GetWebTransportPlatform();
    ScopedMutexLock lock(m_ConnectionLock);
    if (void* previous = m_Connection.exchange(nullptr, std::memory_order_acq_rel))
        platform->Destroy(previous);
    // Checked under the lock: an abort either sees the new connection or is seen here.
    if (IsAborted() || platform == nullptr)
        return false;
    m_Connection.store(platform->Create(this, methodName, headers != nullptr ? &fields : nullptr, url),
                       std::memory_order_release);
    return m_Connection.load(std::memory_order_acquire) != nullptr;
}

int32_t TransportiPhone::Send(const char* url, int32_t completionMode, int32_t method, const char* customMethod,
                              const HeaderHelper* headers, UploadHandler* uploadHandler,
                              DownloadHandler* downloadHandler, ResponseHelper* response, bool manualRedirect)
{
    if (IsAborted())
        return kWebRequestAborted;
    m_UploadHandler.store(uploadHandler, std::memory_order_release);
    m_DownloadHandler.store(downloadHandler, std::memory_order_release);
    m_Response.store(response, std::memory_order_release);
    m_CompleteOnFinish.store(completionMode == kCompleteOnFinish && downloadHandler != nullptr,
                             std::memory_order_release);
    if (!Connect(url, MethodName(method, customMethod), headers))
    {
        if (IsAborted())
            return kWebRequestAborted;
        // Ends as a failed transfer would, so that its owner sees it done.
        TransportOnError(kWebTransportErrorUnknown, "The transfer could not be created");
        TransportOnFinished();
        return GetError();
    }

    std::vector<uint8_t> body;
    if (uploadHandler != nullptr && !GatherBody(*uploadHandler, body))
        return kWebRequestAborted;
    GetWebTransportPlatform()->Start(m_Connection.load(std::memory_order_acquire), body.empty() ? nullptr : body.data(),
                                     static_cast<uint32_t>(body.size()), manualRedirect);
    return GetError();
}

void TransportiPhone::CancelConnection()
{
    ScopedMutexLock lock(m_ConnectionLock);
    if (void* connection = m_Connection.load(std::memory_order_acquire))
        GetWebTransportPlatform()->Cancel(connection);
}

void TransportiPhone::Abort()
{
    // Marked also without a connection, so that a later send answers "aborted" at once. The code
    // is stored before the cancel, so that a send the cancel wakes answers it, and again after,
    // so that an error reported just before the cancel does not replace it.
    m_Aborted.store(true, std::memory_order_release);
    m_ErrorCode.store(kWebRequestAborted, std::memory_order_release);
    CancelConnection();
    m_ErrorCode.store(kWebRequestAborted, std::memory_order_release);
    if (DownloadHandler* handler = m_DownloadHandler.load(std::memory_order_acquire))
        handler->OnFailed();
}

void TransportiPhone::Cancel()
{
    CancelConnection();
}

void TransportiPhone::Close()
{
    ScopedMutexLock lock(m_ConnectionLock);
    if (void* connection = m_Connection.exchange(nullptr, std::memory_order_acq_rel))
        GetWebTransportPlatform()->Destroy(connection);
}

void TransportiPhone::WaitOnly()
{
    // Only the owner's thread lets the connection go, and it is the one waiting here.
    if (void* connection = m_Connection.load(std::memory_order_acquire))
        GetWebTransportPlatform()->Wait(connection);
}

int32_t TransportiPhone::Wait()
{
    WaitOnly();
    return GetError();
}

bool TransportiPhone::IsDone() const
{
    ScopedMutexLock lock(m_ConnectionLock);
    void* connection = m_Connection.load(std::memory_order_acquire);
    return connection == nullptr || GetWebTransportPlatform()->IsDone(connection);
}

int64_t TransportiPhone::GetResponseCode() const
{
    const ResponseHelper* response = m_Response.load(std::memory_order_acquire);
    return response != nullptr ? response->status.GetStatusCode() : -1;
}

std::string TransportiPhone::GetErrorText() const
{
    ScopedMutexLock lock(m_ErrorTextLock);
    return m_ErrorText;
}

std::string TransportiPhone::GetResponseHeaderText() const
{
    const ResponseHelper* response = m_Response.load(std::memory_order_acquire);
    return response != nullptr ? response->GetHeaderText() : std::string();
}

void TransportiPhone::TransportOnResponse(int64_t status, uint64_t estimatedLength, const char* headerText)
{
    if (ResponseHelper* response = m_Response.load(std::memory_order_acquire))
    {
        response->status.SetStatusCode(status);
        response->ParseHeaders(headerText);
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
    const ResponseHelper* response = m_Response.load(std::memory_order_acquire);
    if (response != nullptr && response->status.IsRedirect())
        return;
    DownloadHandler* handler = m_DownloadHandler.load(std::memory_order_acquire);
    if (handler == nullptr)
        return;
    handler->OnExpectLength(estimatedLength);
    if (handler->OnReceiveData(bytes, length) < length)
    {
        // The handler could not keep the bytes: the transfer ends here rather than lose them. The
        // connection lock is not taken: a cancel from another thread may hold it while it waits
        // for this callback to return.
        m_ErrorCode.store(kWebRequestOutOfMemory, std::memory_order_release);
        if (void* connection = m_Connection.load(std::memory_order_acquire))
            GetWebTransportPlatform()->Cancel(connection);
    }
}

void TransportiPhone::TransportOnError(int32_t code, const char* text)
{
    if (ResponseHelper* response = m_Response.load(std::memory_order_acquire))
        response->status.SetStatusCode(code);
    if (text != nullptr)
    {
        ScopedMutexLock lock(m_ErrorTextLock);
        m_ErrorText = text;
    }
    m_ErrorCode.store(TranslatePlatformError(code), std::memory_order_release);
}

void TransportiPhone::TransportOnFinished()
{
    DownloadHandler* handler = m_DownloadHandler.exchange(nullptr, std::memory_order_acq_rel);
    if (m_CompleteOnFinish.exchange(false, std::memory_order_acq_rel) && handler != nullptr)
        handler->OnComplete();
}

void TransportiPhone::TransportOnBodySent(int64_t totalBytesWritten, int64_t)
{
    if (UploadHandler* handler = m_UploadHandler.load(std::memory_order_acquire))
        handler->OnUploadProgress(static_cast<uint64_t>(totalBytesWritten));
}
