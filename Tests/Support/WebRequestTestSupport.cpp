/*
 * Starts and stops the web-request module around each test and gives tests the steps of a request:
 * build it, wait for it, read its text. Beginning the request between the first two steps is left
 * to the test.
 */
#include "Tests/Support/WebRequestTestSupport.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <chrono>
#include <thread>

namespace kestrum::test
{
void WebRequestTest::SetUp()
{
    InitializeWebRequestModule();
}

void WebRequestTest::TearDown()
{
    ShutdownWebRequestModule();
}

KestrumWebRequest* NewWebRequest(const std::string& url, int32_t method, const std::string& body,
                                 bool withDownloadHandler)
{
    KestrumWebRequest* request = KestrumWebRequest::Create();
    if (request == nullptr)
        return nullptr;
    request->SetUrl(url);
    request->SetMethod(method);
    if (withDownloadHandler)
    {
        DownloadHandlerBuffer* download = KS_NEW(DownloadHandlerBuffer, MemoryLabel::WebRequest)();
        request->SetDownloadHandler(download);
        // The request holds the handler from here on, so the reference that came with its creation
        // is given up; the upload handler below is treated alike.
        download->Release();
    }
    // An empty body means no upload handler at all, not an upload of zero bytes.
    if (!body.empty())
    {
        UploadHandlerRaw* upload = KS_NEW(UploadHandlerRaw, MemoryLabel::WebRequest)(body.data(), body.size());
        request->SetUploadHandler(upload);
        upload->Release();
    }
    return request;
}

void WaitUntilEnded(const KestrumWebRequest& request)
{
    // Polls every millisecond and returns at once for a request in a state other than kSending,
    // whether it succeeded or failed.
    RunWithDeadline(30, "a web request", [&] {
        while (request.GetState() == KestrumWebRequest::kSending)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

std::string ReceivedText(const KestrumWebRequest& request)
{
    const DownloadHandler* handler = request.GetDownloadHandler();
    if (handler == nullptr || handler->GetSize() == 0)
        return std::string();
    // The explicit length keeps zero bytes inside the data.
    return std::string(reinterpret_cast<const char*>(handler->GetData()), handler->GetSize());
}
}
