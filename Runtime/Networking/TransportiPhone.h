#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Networking/WebTransportClient.h"

#include <atomic>
#include <cstdint>
#include <string>

class DownloadHandler;
class HeaderHelper;
class UploadHandler;
struct ResponseHelper;

// The engine's record of one transfer over the platform's URL transport: it starts the transfer
// from the engine's request (URL, method, header map, handlers, response record) and turns the
// transport's callbacks, on the transport's thread, into changes of the response record and the
// handlers. Embedded in its owner; destroying it destroys the connection.
class TransportiPhone : public WebTransportClient
{
public:
    enum Method
    {
        kGet = 0,
        kPost = 1,
        kPut = 2,
        kHead = 3,
        kCustom = 4,
    };

    // The download handler is completed by the transport when the transfer finishes (downloads);
    // with kCompletedByCaller the caller completes it.
    enum CompletionMode
    {
        kCompleteOnFinish = -1,
        kCompletedByCaller = 0,
    };

    TransportiPhone() = default;
    ~TransportiPhone();
    TransportiPhone(const TransportiPhone&) = delete;
    TransportiPhone& operator=(const TransportiPhone&) = delete;

    // Starts the transfer; with manualRedirect it blocks until the transfer has ended and reports
    // redirects instead of following them. Answers the result code (17 at once when aborted
    // before, or when the body could not be read). The handlers and the record must outlive the
    // transfer: the owner cancels it before letting them go.
    int32_t Send(const char* url, int32_t completionMode, int32_t method, const char* customMethod,
                 const HeaderHelper* headers, UploadHandler* uploadHandler, DownloadHandler* downloadHandler,
                 ResponseHelper* response, bool manualRedirect);
    // Cancels the transfer, marks the record aborted and tells the download handler it failed.
    void Abort();
    // Cancels the transfer (any waiter returns); sets nothing in the record.
    void Cancel();
    // Lets the connection go.
    void Close();
    // Waits for the transfer's end; answers the result code.
    int32_t Wait();
    bool IsDone() const;
    bool IsAborted() const { return m_Aborted.load(std::memory_order_acquire); }
    // The response record's status, -1 without a record.
    int64_t GetResponseCode() const;
    int32_t GetError() const { return m_ErrorCode.load(std::memory_order_acquire); }
    // The platform's description of the last failure; empty when there was none.
    std::string GetErrorText() const;
    // The response record's header fields as "name: value\r\n" lines.
    std::string GetResponseHeaderText() const;

    // The transport's callbacks.
    void TransportOnResponse(int64_t status, uint64_t estimatedLength, const char* headerText) override;
    void TransportOnData(const void* bytes, uint32_t length, uint32_t estimatedLength) override;
    void TransportOnError(int32_t code, const char* text) override;
    void TransportOnFinished() override;
    void TransportOnBodySent(int64_t totalBytesWritten, int64_t totalBytesExpected) override;

private:
    UploadHandler* m_UploadHandler = nullptr;
    // Forgotten on the transport's thread when the transfer finishes.
    std::atomic<DownloadHandler*> m_DownloadHandler{nullptr};
    ResponseHelper* m_Response = nullptr;
    // Guards the error text and the response record's headers, written on the transport's thread.
    mutable Mutex m_RecordLock;
    std::string m_ErrorText;
    // The platform transport's transfer; null when none exists.
    void* m_Connection = nullptr;
    std::atomic<bool> m_Aborted{false};
    bool m_CompleteOnFinish = false;
    std::atomic<int32_t> m_ErrorCode{0};
};
