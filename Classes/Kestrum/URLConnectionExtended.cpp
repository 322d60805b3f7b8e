/*
 * Runs a web request as one queued operation: a client on the operation's stack gathers the
 * transport's callbacks into a single result, which goes to the completion handler once the
 * delegate has been finished and released.
 */
#include "Classes/Kestrum/URLConnectionExtended.h"

#include "Classes/Kestrum/WWWConnectionDelegate.h"
#include "Classes/Kestrum/WebOperationQueue.h"
#include "Classes/Kestrum/WebURLConnection.h"
#include "Runtime/Networking/WebTransportClient.h"

namespace
{
// Collects what the transfer reports into the result.
class CollectingClient final : public WebTransportClient
{
public:
    void TransportOnResponse(int64_t status, uint64_t, const char* headerText) override
    {
        result.statusCode = status;
        result.headerText = headerText != nullptr ? headerText : "";
    }
    void TransportOnData(const void* bytes, uint32_t length, uint32_t) override
    {
        const auto* first = static_cast<const uint8_t*>(bytes);
        // Appends, because a body can arrive in several pieces.
        result.data.insert(result.data.end(), first, first + length);
    }
    void TransportOnError(int32_t code, const char* text) override
    {
        // Status and data gathered earlier stay, so a failed result can still carry them.
        result.errorCode = code;
        result.errorText = text != nullptr ? text : "";
    }
    void TransportOnFinished() override {}
    void TransportOnBodySent(int64_t, int64_t) override {}

    WebURLResult result;
};
}

void CustomSendAsynchronousRequest(std::shared_ptr<KestrumWWWRequest> request, WebOperationQueue& queue,
                                   std::function<void(const WebURLResult& result)> completion)
{
    // The operation owns the request and handler, so both outlive the caller's scope.
    queue.AddOperation([request = std::move(request), completion = std::move(completion)] {
        CollectingClient client;
        auto* delegate = new KestrumWWWConnectionDelegate(request->url, &client);
        delegate->setRequest(request);
        auto connection = std::make_shared<WebURLConnection>(request, *delegate);
        // The delegate needs its request and connection before Start.
        delegate->SetConnection(connection);
        connection->Start();
        delegate->Finish();
        delegate->Release();
        // The handler gets a reference into this stack frame and must copy whatever it keeps.
        completion(client.result);
    });
}
