#pragma once

#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Runtime/Networking/WebRequest/WebTransportPlatform.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kestrum::test
{
// One transfer of the scripted transport: what the engine asked for, and the callbacks a script
// plays back to it. After a cancel the callbacks deliver nothing, as the platform's do.
struct ScriptedTransfer
{
    ScriptedTransfer() = default;
    ScriptedTransfer(const ScriptedTransfer& other);
    ScriptedTransfer& operator=(const ScriptedTransfer&) = delete;

    WebTransportClient* client = nullptr;
    std::string method;
    std::string url;
    bool hadHeaders = false;
    WebTransportHeaders headers;
    std::string body;
    bool blocking = false;
    // Set by a cancel from any thread.
    std::atomic<bool> cancelled{false};
    bool started = false;

    void Response(int64_t status, uint64_t expectedLength, const std::string& headerText);
    void Data(const std::string& bytes, uint32_t expectedLength);
    void Error(int32_t code, const char* text);
    void Finished();
    // The value of a request field (exact name), or null.
    const std::string* Field(const std::string& name) const;
};

// A platform transport installed for its lifetime: it records every call and, on Start, plays the
// script with the transfer (synchronously, on the caller's thread). The previous transport is put
// back at the end.
class ScriptedWebTransport final : public IWebTransportPlatform
{
public:
    typedef std::function<void(ScriptedTransfer&)> Script;

    explicit ScriptedWebTransport(Script script);
    ~ScriptedWebTransport() override;
    ScriptedWebTransport(const ScriptedWebTransport&) = delete;
    ScriptedWebTransport& operator=(const ScriptedWebTransport&) = delete;

    Connection Create(WebTransportClient* client, const char* method, const WebTransportHeaders* headers,
                      const char* url) override;
    void Start(Connection connection, const void* body, uint32_t bodyLength, bool blocking) override;
    void Wait(Connection) override {}
    bool IsDone(Connection connection) override;
    void Cancel(Connection connection) override;
    void Destroy(Connection connection) override;
    // Records the URL and the fields and answers a download that transfers nothing.
    WWW* NewDownload(const char* url, const void* body, int32_t bodyLength, const HeaderHelper& headers,
                     const WWWCacheParameters& cache) override;

    // "create <method>", "start", "cancel", "destroy", in order.
    std::vector<std::string> Calls() const;
    // Copies of the transfers made so far, in order.
    std::vector<ScriptedTransfer> Transfers() const;
    // The URL and the fields of each download made so far, in order.
    std::vector<std::pair<std::string, HeaderHelper>> Downloads() const;

private:
    Script m_Script;
    IWebTransportPlatform* m_Previous;
    mutable std::mutex m_Lock;
    std::deque<ScriptedTransfer> m_Transfers;
    std::vector<std::string> m_Calls;
    std::vector<std::pair<std::string, HeaderHelper>> m_Downloads;
};
}
