/*
 * Replaces the platform's web transport with one whose answers a test writes as a function. Create
 * records the request as a ScriptedTransfer and returns its address as the connection; Start
 * passes that transfer to the script, whose calls go straight to the engine's client until a
 * cancel. NewDownload records its request and makes a FakeDownload, with no script involved. One
 * mutex guards the records, and the accessors return copies, so a test can read them after the
 * engine has let go.
 */
#include "Tests/Runtime/Networking/WebRequest/ScriptedWebTransport.h"

#include "Tests/Support/FakeDownload.h"

namespace kestrum::test
{
// The atomic flag cannot be copied, so the copy is written out by hand and loads its value. A
// field added to the struct must be added here too, or the copies from Transfers() will show its
// default.
ScriptedTransfer::ScriptedTransfer(const ScriptedTransfer& other)
    : client(other.client),
      method(other.method),
      url(other.url),
      hadHeaders(other.hadHeaders),
      headers(other.headers),
      body(other.body),
      blocking(other.blocking),
      cancelled(other.cancelled.load()),
      started(other.started)
{
}

void ScriptedTransfer::Response(int64_t status, uint64_t expectedLength, const std::string& headerText)
{
    if (!cancelled)
        client->TransportOnResponse(status, expectedLength, headerText.c_str());
}

void ScriptedTransfer::Data(const std::string& bytes, uint32_t expectedLength)
{
    if (!cancelled)
        client->TransportOnData(bytes.data(), static_cast<uint32_t>(bytes.size()), expectedLength);
}

void ScriptedTransfer::Error(int32_t code, const char* text)
{
    if (!cancelled)
        client->TransportOnError(code, text);
}

void ScriptedTransfer::Finished()
{
    if (!cancelled)
        client->TransportOnFinished();
}

const std::string* ScriptedTransfer::Field(const std::string& name) const
{
    for (const auto& field : headers)
    {
        if (field.first == name)
            return &field.second;
    }
    return nullptr;
}

ScriptedWebTransport::ScriptedWebTransport(Script script)
    : m_Script(std::move(script)),
      m_Previous(GetWebTransportPlatform())
{
    // m_Previous was read in the initializer list, before this call replaces the current platform.
    // Overlapping instances must therefore end in reverse order.
    SetWebTransportPlatform(this);
}

ScriptedWebTransport::~ScriptedWebTransport()
{
    SetWebTransportPlatform(m_Previous);
}

IWebTransportPlatform::Connection ScriptedWebTransport::Create(WebTransportClient* client, const char* method,
                                                               const WebTransportHeaders* headers, const char* url)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Adding at the end of a deque does not move existing elements, so the address returned as the
    // connection stays valid while more transfers are created.
    ScriptedTransfer& transfer = m_Transfers.emplace_back();
    transfer.client = client;
    transfer.method = method;
    transfer.url = url;
    // Keeps a null header list apart from an empty one.
    transfer.hadHeaders = headers != nullptr;
    if (headers != nullptr)
        transfer.headers = *headers;
    m_Calls.push_back(std::string("create ") + method);
    return &transfer;
}

void ScriptedWebTransport::Start(Connection connection, const void* body, uint32_t bodyLength, bool blocking)
{
    auto& transfer = *static_cast<ScriptedTransfer*>(connection);
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Calls.push_back("start");
        if (body != nullptr)
            transfer.body.assign(static_cast<const char*>(body), bodyLength);
        transfer.blocking = blocking;
        transfer.started = true;
    }
    // Runs outside the lock because a script may abort its transfer, which comes back into Cancel
    // on this thread and takes the same non-recursive mutex.
    m_Script(transfer);
}

bool ScriptedWebTransport::IsDone(Connection connection)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto& transfer = *static_cast<ScriptedTransfer*>(connection);
    return transfer.started || transfer.cancelled;
}

void ScriptedWebTransport::Cancel(Connection connection)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    static_cast<ScriptedTransfer*>(connection)->cancelled = true;
    m_Calls.push_back("cancel");
}

void ScriptedWebTransport::Destroy(Connection)
{
    // Only the call is noted; the transfer stays in the deque so that tests can still read it.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back("destroy");
}

std::vector<std::string> ScriptedWebTransport::Calls() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Calls;
}

std::vector<ScriptedTransfer> ScriptedWebTransport::Transfers() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return {m_Transfers.begin(), m_Transfers.end()};
}

WWW* ScriptedWebTransport::NewDownload(const char* url, const void*, int32_t, const HeaderHelper& headers,
                                       const WWWCacheParameters& cache)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Downloads.emplace_back(url, headers);
    return new FakeDownload(url, cache);
}

std::vector<std::pair<std::string, HeaderHelper>> ScriptedWebTransport::Downloads() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Downloads;
}
}
