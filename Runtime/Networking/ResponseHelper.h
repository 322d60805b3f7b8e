#pragma once

#include "Runtime/Networking/HeaderHelper.h"

#include <atomic>
#include <cstdint>

// The status of one response: 0 until a response (or a connection error's code) arrives.
class StatusHelper
{
public:
    virtual ~StatusHelper() = default;
    virtual int64_t GetStatusCode() const { return m_StatusCode.load(std::memory_order_acquire); }
    virtual int32_t SetStatusCode(int64_t status);
    virtual bool IsError() const { return GetStatusCode() >= 400; }
    // Neither a redirect nor an interim (100, 101) response.
    virtual bool IsFinal() const;
    // 300 to 307, except 304 and 306.
    virtual bool IsRedirect() const;

private:
    std::atomic<int64_t> m_StatusCode{0};
};

// What one response brought: its status and its header fields ("Status" among them).
struct ResponseHelper
{
    StatusHelper status;
    HeaderHelper headers;
};
