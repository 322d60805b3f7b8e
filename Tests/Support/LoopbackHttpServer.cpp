/*
 * Runs a small HTTP or HTTPS server on the loopback address for tests. An acceptor thread polls
 * the listening socket and starts a thread per connection, which reads one request, records it,
 * looks up a handler by path, sends the answer and closes. All threads share one State: its mutex
 * covers the routes, requests and connection threads, while two atomic flags signal stopping and
 * the release of held answers. Waiting loops look at the stop flag at short intervals, and the
 * destructor joins the threads before it frees the State.
 */
#include "Tests/Support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace kestrum::test
{
namespace
{
// How long a poll may wait before the stop flag is looked at again.
constexpr int kPollMilliseconds = 20;
// Applied to the head while it is being received and to the announced body length.
constexpr size_t kMaxRequestBytes = 16 * 1024 * 1024;

// A self-signed certificate for 127.0.0.1 and its key, made once per server.
SSL_CTX* MakeSelfSignedContext()
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (context == nullptr || key == nullptr || certificate == nullptr)
        throw std::runtime_error("could not make the loopback certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago until a day ahead, so a small clock difference does not make it "not
    // yet valid".
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equal to subject is what makes the certificate self-signed; the signature below uses
    // its own key to match.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX extensionContext;
    X509V3_set_ctx_nodb(&extensionContext);
    X509V3_set_ctx(&extensionContext, certificate, certificate, nullptr, nullptr, 0);
    // Clients that connect to an IP address check it against an IP entry of the alternative names.
    if (X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &extensionContext, NID_subject_alt_name, "IP:127.0.0.1"))
    {
        X509_add_ext(certificate, altName, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(altName);
    }
    // Comes after every field and extension is set, since the signature covers them all.
    X509_sign(certificate, key, EVP_sha256());
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    // The context holds its own references to both, so dropping ours here does not invalidate it.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return context;
}

// One accepted connection, plain or TLS.
class Connection
{
public:
    // Takes ownership of the socket. A null context means plain HTTP; otherwise the TLS handshake
    // runs here, on the connection's own thread, so the acceptor can go on. A client that refuses
    // the certificate during the handshake leaves the connection failed, and no request is
    // recorded for it.
    Connection(int socket, SSL_CTX* context) : m_Socket(socket)
    {
        if (context == nullptr)
            return;
        m_TLS = SSL_new(context);
        SSL_set_fd(m_TLS, socket);
        if (SSL_accept(m_TLS) != 1)
            m_Failed = true;
    }
    ~Connection()
    {
        if (m_TLS != nullptr)
        {
            // The closing message may only be sent on a session whose handshake succeeded.
            if (!m_Failed)
                SSL_shutdown(m_TLS);
            SSL_free(m_TLS);
        }
        // SSL_free does not close a descriptor given through SSL_set_fd, so both kinds of
        // connection close it here.
        close(m_Socket);
    }

    bool Failed() const { return m_Failed; }

    // Bytes read; 0 at the end, after an error, or when the server stops.
    size_t Read(char* buffer, size_t size, const std::atomic<bool>& stopping)
    {
        while (!stopping.load())
        {
            // Bytes that OpenSSL has already decrypted are no longer in the socket, so poll would
            // not report them; waiting for it could stall on data that is already here.
            if (m_TLS == nullptr || SSL_pending(m_TLS) == 0)
            {
                pollfd ready = {m_Socket, POLLIN, 0};
                const int polled = poll(&ready, 1, kPollMilliseconds);
                if (polled == 0)
                    continue;
                if (polled < 0)
                    return 0;
            }
            const long got =
                m_TLS != nullptr ? SSL_read(m_TLS, buffer, static_cast<int>(size)) : recv(m_Socket, buffer, size, 0);
            return got > 0 ? static_cast<size_t>(got) : 0;
        }
        return 0;
    }

    bool Write(const std::string& bytes)
    {
        size_t sent = 0;
        // One call may take only part of the bytes, so it continues from what was sent.
        while (sent < bytes.size())
        {
            // With MSG_NOSIGNAL a plain peer that has gone away gives an error here instead of a
            // SIGPIPE that would end the test program.
            const long wrote = m_TLS != nullptr
                                   ? SSL_write(m_TLS, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                                   : send(m_Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0)
                return false;
            sent += static_cast<size_t>(wrote);
        }
        return true;
    }

private:
    int m_Socket;
    SSL* m_TLS = nullptr;
    bool m_Failed = false;
};

// Expects the head with the line break of its last field line still on it, which is what ends the
// loop below. Fields keep their order and duplicates; a line without a colon is skipped.
bool ParseHead(const std::string& head, LoopbackRequest& request)
{
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which gives the six characters
    // "/a?b=1".
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    while (lineEnd != std::string::npos && lineEnd + 2 < head.size())
    {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // Drops the spaces before the value; a field with nothing after its colon gets an empty
        // string.
        const size_t valueStart = line.find_first_not_of(' ', colon + 1);
        request.fields.emplace_back(line.substr(0, colon),
                                    valueStart == std::string::npos ? std::string() : line.substr(valueStart));
    }
    return true;
}

// Reads one request; false when the peer sent none.
bool ReadRequest(Connection& connection, const std::atomic<bool>& stopping, LoopbackRequest& request)
{
    std::string received;
    char buffer[16384];
    size_t headEnd;
    // Searches everything received so far, so a blank line split between two reads is still found.
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos)
    {
        const size_t got = connection.Read(buffer, sizeof(buffer), stopping);
        if (got == 0 || received.size() > kMaxRequestBytes)
            return false;
        received.append(buffer, got);
    }
    // Keeps the first of the two line breaks, which ends the last field line.
    if (!ParseHead(received.substr(0, headEnd + 2), request))
        return false;
    const std::string* length = request.Field("Content-Length");
    // Only Content-Length announces a body; without it the body is empty, whatever else arrived.
    const size_t bodyLength = length != nullptr ? std::stoul(*length) : 0;
    if (bodyLength > kMaxRequestBytes)
        return false;
    // The last read may have brought the start of the body along with the head.
    request.body = received.substr(headEnd + 4);
    while (request.body.size() < bodyLength)
    {
        const size_t got = connection.Read(buffer, sizeof(buffer), stopping);
        if (got == 0)
            return false;
        request.body.append(buffer, got);
    }
    // Cuts bytes past the announced length: 8 received for a length of 5 leaves 5.
    request.body.resize(bodyLength);
    return true;
}

void SleepUnlessStopping(int milliseconds, const std::atomic<bool>& stopping)
{
    // A steady clock, so that changing the system time neither shortens nor stretches the pause.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!stopping.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void Answer(Connection& connection, const LoopbackResponse& response, const std::atomic<bool>& stopping,
            const std::atomic<bool>& released)
{
    // Staying in this loop keeps the connection open, so the client sees neither bytes nor an end
    // until the server stops.
    if (response.silent)
    {
        while (!stopping.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
        return;
    }
    while (response.held && !released.load() && !stopping.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Tells the two ends of the wait apart: a release goes on to answer, a stop alone leaves
    // without sending anything.
    if (response.held && !released.load())
        return;
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const auto& [name, value] : response.fields)
        head += name + ": " + value + "\r\n";
    // Added after the response's own fields; a test that puts a Content-Length there should turn
    // this off, or two are sent.
    if (response.sendContentLength)
        head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!connection.Write(head))
        return;
    // A piece size of 0 sends the whole body at once. The step is 0 only for an empty body, and
    // then the loop is never entered. A body of 10 with pieces of 4 goes out as 4, 4 and 2.
    const size_t piece = response.pieceSize != 0 ? response.pieceSize : response.body.size();
    for (size_t sent = 0; sent < response.body.size() && !stopping.load(); sent += piece)
    {
        if (!connection.Write(response.body.substr(sent, piece)))
            return;
        if (response.pauseMilliseconds > 0)
            SleepUnlessStopping(response.pauseMilliseconds, stopping);
    }
}
}

const std::string* LoopbackRequest::Field(const std::string& name) const
{
    // The first match wins when a field was sent more than once. The pointer is into this request
    // and lasts only as long as its fields are unchanged.
    for (const auto& field : fields)
    {
        if (strcasecmp(field.first.c_str(), name.c_str()) == 0)
            return &field.second;
    }
    return nullptr;
}

// The listener, port, security, context and connection limit are set before the acceptor starts
// and not changed while threads run, so they are read without the lock.
struct LoopbackHttpServer::State
{
    int listener = -1;
    uint16_t port = 0;
    Security security = Security::kPlain;
    SSL_CTX* tls = nullptr;
    int maxConnections = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> released{false};
    mutable std::mutex lock;
    std::map<std::string, LoopbackHandler> routes;
    std::vector<LoopbackRequest> requests;
    std::thread acceptor;
    std::vector<std::thread> connections;

    void Serve(int socket)
    {
        // Closes the socket on every way out of this function.
        Connection connection(socket, tls);
        if (connection.Failed())
            return;
        LoopbackRequest request;
        if (!ReadRequest(connection, stopping, request))
            return;
        LoopbackHandler handler;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Recorded before the answer goes out, so a client that has its response can count on
            // finding the request in the list; requests answered 404 are recorded too.
            requests.push_back(request);
            // "/a?b=1" is looked up as "/a"; without a question mark find gives npos and substr
            // keeps the whole target.
            const auto found = routes.find(request.target.substr(0, request.target.find('?')));
            if (found != routes.end())
                handler = found->second;
        }
        LoopbackResponse response;
        // Runs on a copy and outside the lock, so a handler may itself call Route or Requests.
        // Handlers of simultaneous connections can overlap, so state they share needs its own
        // protection.
        if (handler)
            response = handler(request);
        else
            response = {404, "Not Found", {}, "no such path"};
        Answer(connection, response, stopping, released);
    }

    void Accept()
    {
        // Counts accepted connections only, not timeouts or failed accepts. After the last one the
        // thread ends while the listener stays open, so further clients are not served.
        for (int accepted = 0; accepted < maxConnections && !stopping.load();)
        {
            pollfd ready = {listener, POLLIN, 0};
            if (poll(&ready, 1, kPollMilliseconds) <= 0)
                continue;
            const int socket = accept(listener, nullptr, nullptr);
            if (socket < 0)
                continue;
            ++accepted;
            std::lock_guard<std::mutex> guard(lock);
            // Finished threads stay in the list until the destructor joins them, as destroying a
            // joinable thread would end the program.
            connections.emplace_back([this, socket] { Serve(socket); });
        }
    }
};

LoopbackHttpServer::LoopbackHttpServer(Security security, int maxConnections) : m_State(new State)
{
    m_State->security = security;
    m_State->maxConnections = maxConnections;
    if (security == Security::kTLS)
        m_State->tls = MakeSelfSignedContext();
    m_State->listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // The port is left at 0, which lets the system choose a free one; getsockname below reads back
    // which it was.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (m_State->listener < 0 || bind(m_State->listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_State->listener, 64) != 0 ||
        getsockname(m_State->listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the loopback server could not listen");
    m_State->port = ntohs(address.sin_port);
    // Started last, when the State is filled in and the socket listens, so a client can connect as
    // soon as the constructor returns.
    m_State->acceptor = std::thread([state = m_State] { state->Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters: the flag ends the waiting loops, the acceptor is joined before its
    // listener is closed, and the context and State are freed only when no connection thread can
    // use them.
    m_State->stopping.store(true);
    m_State->acceptor.join();
    close(m_State->listener);
    // No connection is added once the acceptor has ended.
    for (std::thread& connection : m_State->connections)
        connection.join();
    SSL_CTX_free(m_State->tls);
    delete m_State;
}

void LoopbackHttpServer::Route(const std::string& path, LoopbackHandler handler)
{
    std::lock_guard<std::mutex> guard(m_State->lock);
    // Replaces an earlier handler for the same path; a request that has already looked up its
    // handler keeps the old one.
    m_State->routes[path] = std::move(handler);
}

void LoopbackHttpServer::Route(const std::string& path, const LoopbackResponse& response)
{
    // The lambda holds its own copy, so the caller's response need not outlive the call.
    Route(path, [response](const LoopbackRequest&) { return response; });
}

uint16_t LoopbackHttpServer::Port() const
{
    return m_State->port;
}

std::string LoopbackHttpServer::URL(const std::string& pathAndQuery) const
{
    const char* scheme = m_State->security == Security::kTLS ? "https" : "http";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_State->port) + pathAndQuery;
}

void LoopbackHttpServer::ReleaseHeld()
{
    m_State->released.store(true);
}

std::vector<LoopbackRequest> LoopbackHttpServer::Requests() const
{
    // Returns a copy made under the lock, since connection threads may be adding requests
    // meanwhile.
    std::lock_guard<std::mutex> guard(m_State->lock);
    return m_State->requests;
}

size_t LoopbackHttpServer::RequestCount() const
{
    std::lock_guard<std::mutex> guard(m_State->lock);
    return m_State->requests.size();
}
}
