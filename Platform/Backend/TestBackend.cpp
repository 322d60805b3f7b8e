/*
 * Runs a small HTTP server on a loopback port and plays the game's backend from one thread of its
 * own. Serve takes one connection at a time, HandleConnection reads its request, AnswerFor picks a
 * scripted or a built-in answer, and the request is recorded before the reply goes out. The public
 * methods script and inspect it from other threads, so the state they share with the server thread
 * is guarded by m_Lock; methods ending in Locked expect the caller to hold it. Logins make
 * accounts live, and the list and store requests need a live account in their header.
 */
#include "Platform/Backend/TestBackend.h"

#include "Platform/Backend/BackendProtocol.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace testbackend
{
namespace
{
// A request larger than this is refused: the backend's own requests are small.
constexpr size_t kMaxRequestBytes = 1 << 20;
// Limits one wait for more bytes, not the whole request. The server has a single thread, so a
// silent client holds up the others for this long.
constexpr int kReadTimeoutMilliseconds = 5000;

std::string Lower(std::string text)
{
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t");
    // Text of blanks alone has no start, and substr would throw on npos.
    if (start == std::string::npos)
        return std::string();
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Gives -1 for anything but a hex digit, which Unescape uses to tell a real escape from a stray
// percent sign.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes form text: "%41+b" becomes "A b". A percent sign without two hex digits after it is kept
// as it stands.
std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must lie inside the text: in "%4" the index i + 2 is 2, equal to the size,
        // so nothing is read past the end.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            plain += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        }
        else
            plain += text[i] == '+' ? ' ' : text[i];
    }
    return plain;
}

// Splits before unescaping, so an escaped separator stays part of its value. "a=1&b&a=2%263" gives
// the one field a with "2&3": the pair without an equals sign is dropped and a repeated name keeps
// its last value.
std::map<std::string, std::string> ParseForm(const std::string& body)
{
    std::map<std::string, std::string> fields;
    size_t at = 0;
    while (at < body.size())
    {
        size_t end = body.find('&', at);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(at, end - at);
        // The first equals sign divides the pair, so a value may hold more of them, as Base64
        // padding does.
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            fields[Unescape(pair.substr(0, equals))] = Unescape(pair.substr(equals + 1));
        at = end + 1;
    }
    return fields;
}

// The status check can answer with codes outside this list; they get the neutral default text, and
// the number carries the meaning.
const char* ReasonOf(int status)
{
    switch (status)
    {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A single send may take just part of the bytes, so the loop goes on from where the last one
// stopped. False means the peer is gone or the send failed.
bool SendAll(int connection, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and by default end the process.
        const ssize_t written = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += static_cast<size_t>(written);
    }
    return true;
}

std::string UtcNowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The text takes 20 characters and its terminator, so 32 bytes are enough.
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Adds the surrounding quotes and a backslash before each quote and backslash; other characters
// pass through unchanged.
std::string Json(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Leaves the object open on purpose: callers append further members and the closing brace
// themselves.
std::string Status(int status)
{
    return std::string("{\"") + BackendProtocol::kStatusKey + "\":" + std::to_string(status);
}

// A complete object, unlike the text from Status, so nothing may be appended to it.
std::string ErrorBody(int code)
{
    return "{\"" + std::string(BackendProtocol::kErrorCodeKey) + "\":" + std::to_string(code) + "}";
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares as unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}
}

// HTTP header names ignore case, hence the lowered comparison. The pointer leads into this request
// and lives no longer than it; null means the header was absent, while an empty header gives an
// empty string.
const std::string* ReceivedRequest::Header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
    {
        if (Lower(key) == Lower(name))
            return &value;
    }
    return nullptr;
}

// Sets up the listener and the wake pipe before the thread starts. If a step fails, m_Error holds
// the reason, m_Listener becomes -1 and no thread exists, which is what the destructor goes by.
TestBackend::TestBackend(std::string applicationId, std::string signingValue)
    : m_ApplicationId(std::move(applicationId)),
      m_SigningValue(std::move(signingValue))
{
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (m_Listener < 0 || bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_Listener, 16) != 0 || getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(m_WakePipe, O_CLOEXEC) != 0)
    {
        // The error text is built before close, which may change errno.
        m_Error = std::string("The test backend could not listen: ") + std::strerror(errno);
        if (m_Listener >= 0)
            close(m_Listener);
        m_Listener = -1;
        return;
    }
    // The port is stored before the constructor returns, so BaseAddress can be used at once;
    // clients that connect before Serve runs wait in the listen queue.
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

TestBackend::~TestBackend()
{
    if (m_Listener < 0)
        return;
    // The byte wakes Serve from its endless poll. The descriptors are closed only after the join,
    // since the thread may still be using them; a request in progress is finished first.
    const char wake = 1;
    (void)!write(m_WakePipe[1], &wake, 1);
    m_Thread.join();
    close(m_Listener);
    close(m_WakePipe[0]);
    close(m_WakePipe[1]);
}

std::string TestBackend::BaseAddress() const
{
    return "http://127.0.0.1:" + std::to_string(m_Port);
}

// Answers for a path queue up and serve one request each, in the order they were added; after the
// last one the built-in answer returns. The path is matched without its query and whatever the
// method.
void TestBackend::ScriptAnswer(const std::string& path, const ScriptedAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Scripted[path].push_back(answer);
}

// Both texts go into the answer unquoted, so they have to be JSON values already, such as "[]".
void TestBackend::SetPlayerList(const std::string& kindName, const std::string& pairs, const std::string& entries)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Lists[kindName] = {pairs, entries};
}

// An empty text brings back the real clock.
void TestBackend::SetServerTime(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ServerTime = text;
}

// Drops only the live marks. The accounts themselves stay, so the next login of the same install
// gets its old account id back.
void TestBackend::ExpireSessions()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_LiveAccounts.clear();
}

// Hands out a copy made under the lock, so the caller can walk through it while the server thread
// goes on recording.
std::vector<ReceivedRequest> TestBackend::Requests() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

size_t TestBackend::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests.size();
}

// Base64 of the SHA-256 of the four parts joined by bars. The order counts, and the caller has
// already joined application and device without a separator.
std::string TestBackend::ExpectedSignature(const std::string& identity, const std::string& applicationAndDevice,
                                           const std::string& nonce, const std::string& signingValue)
{
    const std::string text = identity + "|" + applicationAndDevice + "|" + nonce + "|" + signingValue;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    // The 32 digest bytes become 4 * 11 = 44 characters, and the extra byte holds the terminating
    // zero that EVP_EncodeBlock writes but does not count.
    unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    const int length = EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(length));
}

// Requests are handled in this thread one after another, so they are recorded in the order their
// connections were accepted.
void TestBackend::Serve()
{
    for (;;)
    {
        pollfd waits[2] = {{m_Listener, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        // A signal may interrupt the wait without anything being wrong; other errors end the
        // server loop.
        if (poll(waits, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before the listener, so that shutting down wins over connections still waiting.
        if (waits[1].revents != 0)
            return;
        if ((waits[0].revents & POLLIN) == 0)
            continue;
        const int connection = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        HandleConnection(connection);
        close(connection);
    }
}

// Collects bytes until the head and the announced body are there, then splits, answers and records
// the request. A request that is cut short, stalls or exceeds the limit returns early and is not
// recorded. The caller closes the connection in either case.
void TestBackend::HandleConnection(int connection)
{
    std::string bytes;
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    char buffer[4096];
    for (;;)
    {
        // The 4 is the blank line after the head: with headerEnd at 100 and a body of 20 bytes,
        // the request is complete at 124.
        if (headerEnd != std::string::npos && bytes.size() >= headerEnd + 4 + wanted)
            break;
        pollfd wait = {connection, POLLIN, 0};
        if (poll(&wait, 1, kReadTimeoutMilliseconds) <= 0)
            return;
        const ssize_t received = recv(connection, buffer, sizeof(buffer), 0);
        if (received <= 0)
            return;
        bytes.append(buffer, static_cast<size_t>(received));
        // The limit covers head and body together, as far as they have arrived.
        if (bytes.size() > kMaxRequestBytes)
        {
            SendAll(connection, "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        // Searches from the start after each read, because the blank line may be split between two
        // of them.
        if (headerEnd == std::string::npos && (headerEnd = bytes.find("\r\n\r\n")) != std::string::npos)
        {
            const std::string head = Lower(bytes.substr(0, headerEnd));
            const size_t length = head.find("\r\ncontent-length:");
            // The searched text has 17 characters, so the number starts right after the colon, and
            // strtoul skips the space. The leading line break keeps a longer header name with the
            // same ending from matching. Without the header the body counts as empty.
            wanted = length != std::string::npos ? std::strtoul(head.c_str() + length + 17, nullptr, 10) : 0;
            // Refuses an oversized body before it arrives, and keeps the sum in the completeness
            // check from wrapping around.
            if (wanted > kMaxRequestBytes)
                return;
        }
    }
    ReceivedRequest request;
    size_t lineEnd = bytes.find("\r\n");
    const std::string requestLine = bytes.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    // Without a first space the addition wraps to 0 and this search finds nothing either, so the
    // check below ends the request.
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return;
    request.method = requestLine.substr(0, firstSpace);
    const std::string target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const size_t question = target.find('?');
    // Without a question mark the count is npos and the whole target is the path. It stays escaped
    // here; Stores unescapes the names it takes from it.
    request.path = target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : target.substr(question + 1);
    // lineEnd moves from line break to line break. The last header's break is where the blank line
    // begins, so the loop stops at headerEnd, at once when there are no headers.
    while (lineEnd < headerEnd)
    {
        const size_t next = bytes.find("\r\n", lineEnd + 2);
        const std::string line = bytes.substr(lineEnd + 2, next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers[line.substr(0, colon)] = Trim(line.substr(colon + 1));
        lineEnd = next;
    }
    // Cuts off anything sent beyond the announced length.
    request.body = bytes.substr(headerEnd + 4, wanted);
    request.form = ParseForm(request.body);
    // Called without the lock, because AnswerFor and its handlers take it themselves and
    // std::mutex must not be locked twice by one thread.
    const Answer answer = AnswerFor(request);
    {
        // Recorded before the reply is sent, so a client that has its answer can already find the
        // request in Requests. Dropped requests are recorded too.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(request);
    }
    if (answer.drop)
        return;
    // Lines in answer.headers must bring their own line ends, as they are placed straight before
    // the Connection header.
    SendAll(connection,
            "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonOf(answer.status) +
                "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\n" +
                answer.headers + "Connection: close\r\n\r\n" + answer.body);
}

// Scripted answers come first, then the built-in routes from special to general. The inner block
// releases the lock before a handler takes it again.
TestBackend::Answer TestBackend::AnswerFor(const ReceivedRequest& request)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto scripted = m_Scripted.find(request.path);
        if (scripted != m_Scripted.end() && !scripted->second.empty())
        {
            // Copied, because pop_front destroys the queued answer.
            const ScriptedAnswer answer = scripted->second.front();
            scripted->second.pop_front();
            return {answer.status, answer.body, answer.dropConnection};
        }
    }
    const std::string service = std::string("/") + BackendProtocol::kServiceSegment + "/";
    if (request.method == "POST" && request.path == service + BackendProtocol::kLoginPath)
        return Login(request);
    // The time path sits directly under the root, without the service segment.
    if (request.method == "GET" && request.path == std::string("/") + BackendProtocol::kTimePath)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return {200,
                "{\"" + std::string(BackendProtocol::kServerTimeKey) +
                    "\":" + Json(m_ServerTime.empty() ? UtcNowText() : m_ServerTime) + "}",
                false};
    }
    if (request.method == "POST" && request.path == service + BackendProtocol::kLoginWithLinkPath)
        return LoginWithLink(request);
    if (request.method == "POST" && request.path == service + BackendProtocol::kLinkPath)
        return Link(request, true);
    if (request.method == "POST" && request.path == service + BackendProtocol::kUnlinkPath)
        return Link(request, false);
    if (request.method == "GET" && StartsWith(request.path, service + BackendProtocol::kStatusGetPath))
        return StatusAnswer(request.path.substr(service.size() + std::strlen(BackendProtocol::kStatusGetPath)));
    if (request.method == "POST" && request.path == service + BackendProtocol::kStatusPostPath)
    {
        auto code = request.form.find(BackendProtocol::kStatusCodeField);
        return StatusAnswer(code != request.form.end() ? code->second : std::string());
    }
    if (StartsWith(request.path, service + "store/"))
        return Stores(request, request.path.substr(service.size()));
    // Uploads are also served without the service segment. Dropping the leading slash gives Stores
    // the same form of path as the route above.
    if (StartsWith(request.path, std::string("/") + BackendProtocol::kStoreUploadPath))
        return Stores(request, request.path.substr(1));
    // Catches what is left under the service segment, so a new route has to stand above this line.
    if (StartsWith(request.path, service))
        return Lists(request);
    return {404, ErrorBody(404), false};
}

namespace
{
// An absent field and an empty one look the same to the caller.
std::string FieldOf(const ReceivedRequest& request, const char* name)
{
    auto found = request.form.find(name);
    return found != request.form.end() ? found->second : std::string();
}
}

TestBackend::Answer TestBackend::StatusAnswer(const std::string& codeText)
{
    // Whole codes of 100 to 599 only; anything else is a bad request.
    if (codeText.empty() || codeText.size() > 3 || codeText.find_first_not_of("0123456789") != std::string::npos)
        return {400, ErrorBody(400), false};
    // One to three digits are left at this point, so stoi can neither throw nor overflow; "099"
    // becomes 99 and is refused below.
    const int code = std::stoi(codeText);
    if (code < 100 || code > 599)
        return {400, ErrorBody(400), false};
    if (code == 200)
        return {200, Status(BackendProtocol::kStatusDone) + "}", false};
    return {code, ErrorBody(code), false};
}

// Needs m_Lock held, as it reads and extends m_SeenNonces. A request passes with a well-formed
// nonce not used before and a signature over the two given texts and that nonce.
bool TestBackend::IsSignedLocked(const ReceivedRequest& request, const std::string& first, const std::string& second)
{
    const std::string nonce = FieldOf(request, BackendProtocol::kLoginNonceField);
    const bool nonceWellFormed = nonce.size() == static_cast<size_t>(BackendProtocol::kNonceLength) &&
                                 nonce.find_first_not_of(BackendProtocol::kNonceAlphabet) == std::string::npos;
    // The order matters: a malformed nonce is not stored, while a well-formed one is used up even
    // if the signature then fails, so a repeated request needs a new one.
    return nonceWellFormed && m_SeenNonces.insert(nonce).second &&
           FieldOf(request, BackendProtocol::kLoginSignatureField) ==
               ExpectedSignature(first, second, nonce, m_SigningValue);
}

std::string TestBackend::LinksLocked(const std::string& installId)
{
    std::string links = "{";
    // The index operator creates an empty entry for an unknown install, which then gives "{}". A
    // size above 1 means a member already follows the brace and a comma is due.
    for (const auto& [type, id] : m_InstallLinks[installId])
        links += (links.size() > 1 ? "," : "") + Json(type) + ":" + Json(id);
    return links + "}";
}

std::string TestBackend::LoginAnswerLocked(const std::string& installId)
{
    // The index operator adds the install before the size is read, so the first account becomes
    // "acc-1" and the second "acc-2". A known install keeps its account.
    std::string& account = m_Accounts[installId];
    if (account.empty())
        account = "acc-" + std::to_string(m_Accounts.size());
    // Logging in again after ExpireSessions makes the same account live once more.
    m_LiveAccounts.insert(account);
    return Status(BackendProtocol::kStatusDone) + ",\"" + BackendProtocol::kAccountIdKey + "\":" + Json(account) +
           ",\"" + BackendProtocol::kInstallIdKey + "\":" + Json(installId) + ",\"" + BackendProtocol::kLinkedIdsKey +
           "\":" + LinksLocked(installId) + "}";
}

// The identity doubles as the install identifier: the account and the links are looked up under
// it.
TestBackend::Answer TestBackend::Login(const ReceivedRequest& request)
{
    const std::string identity = FieldOf(request, BackendProtocol::kLoginIdentityField);
    const std::string application = FieldOf(request, BackendProtocol::kLoginApplicationField);
    std::lock_guard<std::mutex> lock(m_Lock);
    // The application is compared first, so a request for another one does not use up its nonce.
    if (application != m_ApplicationId ||
        !IsSignedLocked(request, identity, application + FieldOf(request, BackendProtocol::kLoginDeviceField)))
        return {403, Status(3) + "}", false};
    return {200, LoginAnswerLocked(identity), false};
}

// Signs in through a link instead of an identity. The signature covers the link id in the
// identity's place, and the account is that of the install which owns the link.
TestBackend::Answer TestBackend::LoginWithLink(const ReceivedRequest& request)
{
    const std::string id = FieldOf(request, BackendProtocol::kLinkIdField);
    const std::string application = FieldOf(request, BackendProtocol::kLoginApplicationField);
    const std::string link = FieldOf(request, BackendProtocol::kLinkTypeField) + "/" + id;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (application != m_ApplicationId ||
        !IsSignedLocked(request, id, application + FieldOf(request, BackendProtocol::kLoginDeviceField)))
        return {403, Status(3) + "}", false};
    auto owner = m_LinkOwners.find(link);
    // A social account never seen is no one's yet: the login answers that nothing was found.
    if (owner == m_LinkOwners.end())
        return {200, Status(4) + "}", false};
    return {200, LoginAnswerLocked(owner->second), false};
}

// Links or unlinks an identity for one install, keeping m_LinkOwners (link to install) and
// m_InstallLinks (install to its links) in step. Here the signature covers the link type and id.
TestBackend::Answer TestBackend::Link(const ReceivedRequest& request, bool linking)
{
    const std::string installId = FieldOf(request, BackendProtocol::kInstallIdKey);
    const std::string type = FieldOf(request, BackendProtocol::kLinkTypeField);
    const std::string id = FieldOf(request, BackendProtocol::kLinkIdField);
    std::lock_guard<std::mutex> lock(m_Lock);
    if (installId.empty() || !IsSignedLocked(request, type, id))
        return {403, Status(3) + "}", false};
    const std::string link = type + "/" + id;
    auto owner = m_LinkOwners.find(link);
    if (!linking)
    {
        // A link owned by another install is left alone, and unlinking what was not linked still
        // answers as done.
        if (owner != m_LinkOwners.end() && owner->second == installId)
            m_LinkOwners.erase(owner);
        m_InstallLinks[installId].erase(type);
    }
    else if (owner != m_LinkOwners.end() && owner->second != installId)
    {
        // The link belongs to another install, so nothing is changed. The answer names that
        // install and its links, for the client to move to.
        return {200,
                Status(BackendProtocol::kStatusSwitched) + ",\"" + BackendProtocol::kInstallIdKey +
                    "\":" + Json(owner->second) + ",\"" + BackendProtocol::kLinkedIdsKey +
                    "\":" + LinksLocked(owner->second) + "}",
                false};
    }
    else
    {
        // Repeating a link the install already owns also ends here and writes the same values
        // again.
        m_LinkOwners[link] = installId;
        m_InstallLinks[installId][type] = id;
    }
    return {200,
            Status(BackendProtocol::kStatusDone) + ",\"" + BackendProtocol::kLinkedIdsKey +
                "\":" + LinksLocked(installId) + "}",
            false};
}

// Takes the lock itself, so callers must ask before they lock.
bool TestBackend::HasLiveAccount(const ReceivedRequest& request)
{
    const std::string* account = request.Header(BackendProtocol::kAuthorizationHeader);
    std::lock_guard<std::mutex> lock(m_Lock);
    return account != nullptr && m_LiveAccounts.count(*account) != 0;
}

TestBackend::Answer TestBackend::Lists(const ReceivedRequest& request)
{
    if (!HasLiveAccount(request))
        return {401, ErrorBody(BackendProtocol::kErrorSessionExpired), false};
    const std::string service = std::string("/") + BackendProtocol::kServiceSegment + "/";
    // Posts are accepted without being interpreted; what they carried can be read from Requests.
    if (request.method == "POST")
        return {200, Status(BackendProtocol::kStatusDone) + "}", false};
    std::string rest = request.path.substr(service.size());
    std::string kind;
    for (const char* prefix : {BackendProtocol::kPagePath, BackendProtocol::kListFromPath, BackendProtocol::kListPath})
    {
        if (StartsWith(rest, prefix))
        {
            // Takes the piece after the prefix up to the next slash: "pages/friends/count/20"
            // gives "friends".
            kind = rest.substr(std::strlen(prefix));
            kind = kind.substr(0, kind.find('/'));
            break;
        }
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    // An unknown kind is no error and answers with two empty arrays.
    auto list = m_Lists.find(kind);
    const std::string pairs = list != m_Lists.end() ? list->second.first : "[]";
    const std::string entries = list != m_Lists.end() ? list->second.second : "[]";
    return {200,
            Status(BackendProtocol::kStatusDone) + ",\"" + BackendProtocol::kPairsKey + "\":" + pairs + ",\"" +
                BackendProtocol::kEntriesKey + "\":" + entries + "}",
            false};
}

namespace
{
// Fills both slots in one pass over the format, so slot marks inside the payload are not filled in
// turn: "{0}#{1}" with payload "a{1}" and value "k" gives "a{1}#k".
std::string FillStoreSlots(const std::string& format, const std::string& payload, const std::string& signingValue)
{
    std::string filled;
    for (size_t at = 0; at < format.size(); ++at)
    {
        if (format.compare(at, 3, "{0}") == 0 || format.compare(at, 3, "{1}") == 0)
        {
            filled += format[at + 1] == '0' ? payload : signingValue;
            // Together with the loop's own step this skips the three characters of the slot.
            at += 2;
        }
        else
            filled += format[at];
    }
    return filled;
}

// The members of a flat JSON object text as (key text with its quotes, value text), in order;
// false when the text is not one object. Nested values are kept whole.
bool SplitObjectMembers(const std::string& text, std::vector<std::pair<std::string, std::string>>& members)
{
    const size_t open = text.find_first_not_of(" \t\r\n");
    const size_t close = text.find_last_not_of(" \t\r\n");
    if (open == std::string::npos || text[open] != '{' || text[close] != '}')
        return false;
    // Commas inside a nested value (depth above 0) or inside quotes (inText) do not end a member.
    int depth = 0;
    bool inText = false;
    size_t start = open + 1;
    auto addMember = [&](size_t end) {
        const std::string member = Trim(text.substr(start, end - start));
        // An empty member passes only while none has been stored: "{}" is accepted, but a comma
        // before the closing brace is refused.
        if (member.empty())
            return member.empty() && members.empty();
        bool quoted = false;
        for (size_t at = 0; at < member.size(); ++at)
        {
            // Skips the escaped character, so an escaped quote does not end the key, and a colon
            // inside the key does not split it.
            if (member[at] == '\\' && quoted)
                ++at;
            else if (member[at] == '"')
                quoted = !quoted;
            else if (member[at] == ':' && !quoted)
            {
                members.emplace_back(Trim(member.substr(0, at)), Trim(member.substr(at + 1)));
                return true;
            }
        }
        return false;
    };
    for (size_t at = open + 1; at < close; ++at)
    {
        const char c = text[at];
        if (inText)
        {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inText = false;
        }
        else if (c == '"')
            inText = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        else if (c == ',' && depth == 0)
        {
            if (!addMember(at))
                return false;
            start = at + 1;
        }
    }
    // Unbalanced brackets or an open quote fail before the last member is added. On false, members
    // may already hold the earlier ones.
    return depth == 0 && !inText && addMember(close);
}
}

// The replacements run over the filled text, so they reach the signing value too. Payload "a\/b"
// with value "k" is hashed as "a/b#k". Line break pairs go first; otherwise the rule for a lone
// carriage return would turn one break into two.
std::string TestBackend::StoreSignature(const std::string& payload, const std::string& signingValue)
{
    std::string text = FillStoreSlots(BackendProtocol::kStoreSignatureFormat, payload, signingValue);
    for (const auto& pair : BackendProtocol::kStoreSignatureReplacements)
    {
        const std::string from = pair[0];
        const std::string to = pair[1];
        // Goes on behind the inserted text, so a replacement is not examined again by the same
        // rule.
        for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
    }
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    const int length = EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(length));
}

// Replaces the whole record, where an upload merges into it. The values are sent unquoted and so
// have to be a JSON object text; empty values are answered as "{}".
void TestBackend::SetStoreRecord(const std::string& accountId, const std::string& storeName, const std::string& values,
                                 const std::string& label)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_StoreRecords[accountId + "/" + storeName] = {values, label};
}

// Gives the values without the label; an unknown store gives an empty text.
std::string TestBackend::StoreRecord(const std::string& accountId, const std::string& storeName) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = m_StoreRecords.find(accountId + "/" + storeName);
    return found != m_StoreRecords.end() ? found->second.first : std::string();
}

void TestBackend::SetRecordSigning(RecordSigning signing)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_RecordSigning = signing;
}

// Serves uploads and fetches of the signed-in account's stores. The live check comes before the
// lock because it locks for itself, and it also guarantees that the account header read next is
// there.
TestBackend::Answer TestBackend::Stores(const ReceivedRequest& request, const std::string& rest)
{
    if (!HasLiveAccount(request))
        return {401, ErrorBody(BackendProtocol::kErrorSessionExpired), false};
    const std::string account = *request.Header(BackendProtocol::kAuthorizationHeader);
    const std::string upload = BackendProtocol::kStoreUploadPath;
    const std::string fetch = BackendProtocol::kStoreFetchPath;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (request.method == "POST" && StartsWith(rest, upload))
    {
        const std::string name = Unescape(rest.substr(upload.size()));
        auto payloadField = request.form.find(BackendProtocol::kStorePayloadField);
        const std::string* signature = request.Header(BackendProtocol::kStoreSignatureHeader);
        // The signature is checked over the decoded payload, before the payload is parsed.
        if (payloadField == request.form.end() || signature == nullptr ||
            *signature != StoreSignature(payloadField->second, m_SigningValue))
            return {403, ErrorBody(403), false};
        std::vector<std::pair<std::string, std::string>> uploaded;
        if (!SplitObjectMembers(payloadField->second, uploaded))
            return {400, ErrorBody(400), false};
        // Creates the record on a first upload, after the checks, so a refused upload leaves none
        // behind. Only the values are rewritten; the label stays.
        auto& record = m_StoreRecords[account + "/" + name];
        std::vector<std::pair<std::string, std::string>> merged;
        if (!record.first.empty())
            SplitObjectMembers(record.first, merged);
        // Merges by key: {"a":1,"b":2} with an upload of {"b":3,"c":4} becomes
        // {"a":1,"b":3,"c":4}. Keys the upload leaves out are kept.
        for (const auto& [key, value] : uploaded)
        {
            bool replaced = false;
            for (auto& kept : merged)
            {
                if (kept.first == key)
                {
                    kept.second = value;
                    replaced = true;
                }
            }
            if (!replaced)
                merged.emplace_back(key, value);
        }
        std::string text = "{";
        for (const auto& [key, value] : merged)
            text += (text.size() > 1 ? "," : "") + key + ":" + value;
        record.first = text + "}";
        return {200,
                Status(BackendProtocol::kStatusDone) + ",\"" + BackendProtocol::kServerTimeKey +
                    "\":" + Json(m_ServerTime.empty() ? UtcNowText() : m_ServerTime) + "}",
                false};
    }
    std::string name;
    if (request.method == "GET" && StartsWith(rest, fetch))
        name = Unescape(rest.substr(fetch.size()));
    else if (request.method == "GET" && StartsWith(rest, upload) &&
             rest.find(BackendProtocol::kStoreKindPiece) != std::string::npos)
        name = Unescape(rest.substr(upload.size(), rest.find(BackendProtocol::kStoreKindPiece) - upload.size()));
    else
        return {404, ErrorBody(404), false};
    // Uses find, so a fetch creates no record; an unknown store answers as done with empty values.
    auto found = m_StoreRecords.find(account + "/" + name);
    const std::string values =
        found != m_StoreRecords.end() && !found->second.first.empty() ? found->second.first : "{}";
    std::string body = Status(BackendProtocol::kStatusDone) + ",\"" + BackendProtocol::kStoreValuesKey + "\":" + values;
    if (found != m_StoreRecords.end() && !found->second.second.empty())
        body += ",\"" + std::string(BackendProtocol::kStoreLabelKey) + "\":" + Json(found->second.second);
    body += "}";
    // The body is signed as a whole, so later additions to it must be made above this line.
    Answer answer{200, body, false};
    switch (m_RecordSigning)
    {
    case RecordSigning::kHeader:
        answer.headers =
            std::string(BackendProtocol::kStoreSignatureHeader) + ": " + StoreSignature(body, m_SigningValue) + "\r\n";
        break;
    case RecordSigning::kSeparator:
        // The signed text is the part before the separator; the answer as a whole is then no
        // longer plain JSON.
        answer.body = body + BackendProtocol::kStoreSignatureSeparator + StoreSignature(body, m_SigningValue);
        break;
    case RecordSigning::kNone: break;
    case RecordSigning::kWrong:
        // A well-formed signature made with a different signing value, so a client can refuse it
        // only by comparing, not by its shape.
        answer.headers = std::string(BackendProtocol::kStoreSignatureHeader) + ": " +
                         StoreSignature(body, m_SigningValue + "x") + "\r\n";
        break;
    }
    return answer;
}
}
