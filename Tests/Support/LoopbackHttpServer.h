#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrum::test
{
typedef std::vector<std::pair<std::string, std::string>> LoopbackFields;

// One request as the server received it.
struct LoopbackRequest
{
    std::string method;
    // Path and query as sent.
    std::string target;
    LoopbackFields fields;
    std::string body;

    // The value of the field (names compare ignoring case); null when it was not sent.
    const std::string* Field(const std::string& name) const;
};

// What the server answers.
struct LoopbackResponse
{
    int status = 200;
    std::string reason = "OK";
    LoopbackFields fields;
    std::string body;
    // Without a length the body ends when the server closes the connection.
    bool sendContentLength = true;
    // A slow peer: the body goes out in pieces of this size with a pause after each.
    size_t pieceSize = 0;
    int pauseMilliseconds = 0;
    // A dead peer: the request is read and never answered, until the server stops.
    bool silent = false;
    // A peer that has not answered yet: nothing goes out, not even the head, until the test calls
    // ReleaseHeld (or the server stops, which ends the connection unanswered).
    bool held = false;
};

typedef std::function<LoopbackResponse(const LoopbackRequest&)> LoopbackHandler;

// An HTTP/1.1 server on 127.0.0.1 at a port of the system's choice, for tests of the engine's web
// transfers; never reachable from elsewhere. Each connection carries one request and is closed
// after the answer. With kTLS it speaks HTTPS with a certificate made at start and signed by
// itself, which no client trusts. Paths without a route are answered 404.
class LoopbackHttpServer
{
public:
    enum class Security
    {
        kPlain,
        kTLS,
    };

    explicit LoopbackHttpServer(Security security = Security::kPlain, int maxConnections = 64);
    // Stops accepting, ends slow and silent answers and joins every connection.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The path is matched without its query.
    void Route(const std::string& path, LoopbackHandler handler);
    void Route(const std::string& path, const LoopbackResponse& response);

    uint16_t Port() const;
    // "http://127.0.0.1:<port>" (or https) followed by the path.
    std::string URL(const std::string& pathAndQuery) const;
    // Sends the held answers, and every later one at once.
    void ReleaseHeld();
    std::vector<LoopbackRequest> Requests() const;
    size_t RequestCount() const;

private:
    struct State;
    State* m_State;
};
}
