#include "Classes/Kestrum/WWWConnection.h"

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/PlatformServices.h"
#include "Classes/Kestrum/WWWConnectionDelegate.h"
#include "Classes/Kestrum/WebOperationQueue.h"
#include "Classes/Kestrum/WebURLConnection.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{
// The queues live for the process. At exit the running transfers are waited for a moment: the TLS
// library tears itself down in an exit handler of its own, under a transfer still using it.
WebOperationQueue* s_WebQueue = nullptr;
WebOperationQueue* s_FileQueue = nullptr;
constexpr std::chrono::milliseconds kExitWaitForTransfers{2000};
// A forked child has none of the queues' threads (and may hold a copy of a locked queue): only the
// process that made them waits for them.
pid_t s_QueuesProcess = 0;

void StopQueuesAtExit()
{
    if (getpid() != s_QueuesProcess)
        return;
    s_WebQueue->StopAndWaitForRunning(kExitWaitForTransfers);
    s_FileQueue->StopAndWaitForRunning(kExitWaitForTransfers);
}

// Runs the connection of one transfer on a queue thread, from start to end.
void WebTransportRunConnection(KestrumWWWConnectionDelegate* delegate, std::shared_ptr<KestrumWWWRequest> request)
{
    if (delegate->IsDone())
        return;
    auto connection = std::make_shared<WebURLConnection>(std::move(request), *delegate);
    delegate->SetConnection(connection);
    connection->Start();
    // Every way through the connection ends the transfer; this keeps a waiter from waiting on.
    delegate->Finish();
}
}

void WebTransportCreateQueues()
{
    InitializeURLLibraryOnce();
    static std::once_flag once;
    std::call_once(once, [] {
        const int processors = GetProcessorCount();
        s_WebQueue = new WebOperationQueue("com.kestrum3d.WebOperationQueue", 5 * processors);
        s_FileQueue = new WebOperationQueue("com.kestrum3d.FileOperationQueue", processors);
        // Registered after the URL library's start-up, so it runs before that library's teardown.
        s_QueuesProcess = getpid();
        std::atexit(&StopQueuesAtExit);
    });
}

WebOperationQueue& GetWebTransportWebQueue()
{
    WebTransportCreateQueues();
    return *s_WebQueue;
}

WebOperationQueue& GetWebTransportFileQueue()
{
    WebTransportCreateQueues();
    return *s_FileQueue;
}

WebTransportHandle WebTransportCreate(WebTransportClient* udata, const char* method, const WebTransportHeaders* headers,
                                      const char* url)
{
    const std::string urlText = url != nullptr ? url : "";
    KestrumWWWConnectionDelegate* delegate = NewWWWConnectionDelegate(ConnectionDelegateClassName, urlText, udata);
    if (delegate == nullptr)
    {
        ShellAssertionFailure("You MUST subclass KestrumWWWConnectionDelegate");
        return nullptr;
    }
    const KestrumWWWRequestProvider* provider = FindWWWRequestProviderClass(RequestProviderClassName);
    if (provider == nullptr)
    {
        ShellAssertionFailure("You MUST implement KestrumWWWRequestProvider protocol");
        delegate->Release();
        return nullptr;
    }
    delegate->setRequest(
        provider->AllocRequestForHTTPMethod(method != nullptr ? method : "GET", delegate->url(), headers));
    return delegate;
}

void WebTransportStart(WebTransportHandle transfer, const void* body, uint32_t bodyLength, bool blocking)
{
    if (transfer == nullptr)
        return;
    std::shared_ptr<KestrumWWWRequest> request = transfer->request();
    if (request == nullptr)
        return;
    if (body != nullptr && bodyLength != 0)
    {
        const auto* bytes = static_cast<const uint8_t*>(body);
        request->body.assign(bytes, bytes + bodyLength);
        request->SetValueForHTTPHeaderField("Content-Length", std::to_string(bodyLength));
    }
    WebOperationQueue& queue = request->IsFileURL() ? GetWebTransportFileQueue() : GetWebTransportWebQueue();
    if (blocking)
        transfer->setManuallyHandleRedirect(true);
    transfer->Retain();
    queue.AddOperation([transfer, request]() mutable {
        WebTransportRunConnection(transfer, std::move(request));
        transfer->Release();
    });
    if (blocking)
        WebTransportWait(transfer);
}

void WebTransportWait(WebTransportHandle transfer)
{
    if (transfer != nullptr)
        transfer->WaitDone();
}

bool WebTransportIsDone(WebTransportHandle transfer)
{
    return transfer == nullptr || transfer->IsDone();
}

void WebTransportCancel(WebTransportHandle transfer)
{
    if (transfer != nullptr)
        transfer->Cancel();
}

void WebTransportDestroy(WebTransportHandle transfer)
{
    if (transfer == nullptr)
        return;
    transfer->Cleanup();
    transfer->Release();
}
