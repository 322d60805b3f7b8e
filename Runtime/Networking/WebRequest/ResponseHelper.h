#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Networking/WebRequest/HeaderHelper.h"

#include <atomic>
#include <cstdint>
#include <string>

// The status of one response: 0 until a response (or a connection error's code) arrives.
class StatusHelper
{
public:
    virtual ~StatusHelper() = default;
    virtual int64_t GetStatusCode() const { return m_StatusCode.load(std::memory_order_acquire); }
    // Answers 0.
    virtual int32_t SetStatusCode(int64_t status);
    virtual bool IsError() const { return GetStatusCode() >= 400; }
    // Neither a redirect nor an interim (100, 101) response.
    virtual bool IsFinal() const;
    // 300 to 307, except 304 and 306.
    virtual bool IsRedirect() const;

private:
    // Written on the transport's thread, read on the main thread.
    std::atomic<int64_t> m_StatusCode{0};
};

// What one response brought: its status and its header fields ("Status" among them). The transport
// fills it on its thread while others may read it, so the header map is only used under the lock.
struct ResponseHelper
{
    StatusHelper status;
    mutable Mutex lock;
    HeaderHelper headers;

    // Adds the lines of the transport's header text.
    void ParseHeaders(const char* text);
    // The value of the field into value; false when there is none.
    bool GetHeader(const std::string& name, std::string& value) const;
    // The fields as "name: value\r\n" lines.
    std::string GetHeaderText() const;
};
