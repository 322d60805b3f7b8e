#pragma once

#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"

#include <gtest/gtest.h>

#include <string>

class DownloadHandlerBuffer;

namespace kestrum::test
{
// Web-request tests with the module initialised for the test and shut down after it.
class WebRequestTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// A new request for the URL and method (one reference), with a buffer download handler unless
// told otherwise and an upload handler over the body when one is given.
KestrumWebRequest* NewWebRequest(const std::string& url, int32_t method = TransportiPhone::kGet,
                                 const std::string& body = std::string(), bool withDownloadHandler = true);
// Waits (at most 30 seconds) until the begun request has left the sending state.
void WaitUntilEnded(const KestrumWebRequest& request);
// What the request's download handler holds; "" without one.
std::string ReceivedText(const KestrumWebRequest& request);
}
