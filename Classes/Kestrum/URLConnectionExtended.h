#pragma once

#include "Classes/Kestrum/WWWRequestProvider.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WebOperationQueue;

// What one request sent through CustomSendAsynchronousRequest brought back.
struct WebURLResult
{
    // 0 when no response arrived; 200 for a file URL.
    int64_t statusCode = 0;
    // The status line and header fields as the transport writes them; empty without an HTTP response.
    std::string headerText;
    std::vector<uint8_t> data;
    // 0 on success, else the failure's platform code (or the HTTP status of 400 and more).
    int32_t errorCode = 0;
    std::string errorText;
};

// Adds an operation to the queue that sends the request and then calls the completion handler with
// the result, on the queue's thread. Offered to native plugins; redirects are followed.
void CustomSendAsynchronousRequest(std::shared_ptr<KestrumWWWRequest> request, WebOperationQueue& queue,
                                   std::function<void(const WebURLResult& result)> completion);
