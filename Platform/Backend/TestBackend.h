#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// A local stand-in for the game's backend service: an HTTP/1.1 server on 127.0.0.1 at a port of
// the system's choice (never reachable from elsewhere), served by one thread. It speaks the
// backend protocol's fixed texts: a login is accepted only with a fresh 16-character nonce and the
// signature made with the shared signing value; the time, the player lists and their posts are
// answered for a logged-in account, and links of social accounts are kept per install identifier.
// The records of server-synced stores are kept per account and store name: an upload is taken
// only with the payload signature of the shared signing value and merges its values into the
// record; a fetch answers the record signed the same way. Tests script answers of their own and
// read what was asked.
namespace testbackend
{
// One request as the backend received it.
struct ReceivedRequest
{
    std::string method;
    // The path without its query.
    std::string path;
    std::string query;
    std::map<std::string, std::string> headers;
    std::string body;
    // The body's URL-encoded fields, decoded.
    std::map<std::string, std::string> form;

    // The header's value (names compare ignoring case), or null.
    const std::string* Header(const std::string& name) const;
};

// An answer a test puts in place of the built-in one.
struct ScriptedAnswer
{
    int status = 200;
    std::string body;
    // The connection is closed without any answer.
    bool dropConnection = false;
};

// How the backend signs the store records it sends.
enum class RecordSigning
{
    kHeader,
    kSeparator,
    kNone,
    kWrong,
};

class TestBackend
{
public:
    TestBackend(std::string applicationId, std::string signingValue);
    // Stops the thread; connections in progress are closed.
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    // False (with the reason in Error) when the socket could not be made.
    bool IsRunning() const { return m_Listener >= 0; }
    const std::string& Error() const { return m_Error; }
    uint16_t Port() const { return m_Port; }
    // "http://127.0.0.1:<port>", what the endpoint record's base address takes.
    std::string BaseAddress() const;

    // The next request to the path (without query) gets this answer instead; answers queue up.
    void ScriptAnswer(const std::string& path, const ScriptedAnswer& answer);
    // The pairs and entries (JSON arrays) of a list kind's answers.
    void SetPlayerList(const std::string& kindName, const std::string& pairs, const std::string& entries);
    // The time text the time request answers; by default the system's UTC now.
    void SetServerTime(const std::string& text);
    // Every account logged in so far counts as expired: its later requests are answered 401.
    void ExpireSessions();

    // A store record's values (a JSON object text) and the record's label, as if uploaded.
    void SetStoreRecord(const std::string& accountId, const std::string& storeName, const std::string& values,
                        const std::string& label = std::string());
    // The record's values as a JSON object text; empty when there is none.
    std::string StoreRecord(const std::string& accountId, const std::string& storeName) const;
    void SetRecordSigning(RecordSigning signing);
    // The signature of a store payload (or of a record's body) under the signing value.
    static std::string StoreSignature(const std::string& payload, const std::string& signingValue);

    std::vector<ReceivedRequest> Requests() const;
    size_t RequestCount() const;
    // The signature the backend expects for a login's fields.
    static std::string ExpectedSignature(const std::string& identity, const std::string& applicationAndDevice,
                                         const std::string& nonce, const std::string& signingValue);

private:
    struct Answer
    {
        int status;
        std::string body;
        bool drop;
        // Further header lines, each ending in CRLF.
        std::string headers = std::string();
    };

    void Serve();
    void HandleConnection(int connection);
    Answer AnswerFor(const ReceivedRequest& request);
    Answer Login(const ReceivedRequest& request);
    Answer StatusAnswer(const std::string& codeText);
    // Logins through a linked account, links and unlinks: an install identifier owns its links,
    // and a link already owned by another install identifier moves the player there (101).
    Answer LoginWithLink(const ReceivedRequest& request);
    Answer Link(const ReceivedRequest& request, bool linking);
    // Whether the request's nonce is fresh and well formed and its signature is the one of the
    // three texts; the caller holds the lock.
    bool IsSignedLocked(const ReceivedRequest& request, const std::string& first, const std::string& second);
    std::string LoginAnswerLocked(const std::string& installId);
    std::string LinksLocked(const std::string& installId);
    Answer Lists(const ReceivedRequest& request);
    bool HasLiveAccount(const ReceivedRequest& request);
    // Uploads and fetches of store records (path after the service segment, or after the base
    // address for the versioned forms).
    Answer Stores(const ReceivedRequest& request, const std::string& rest);

    std::string m_ApplicationId;
    std::string m_SigningValue;
    std::string m_Error;
    int m_Listener = -1;
    int m_WakePipe[2] = {-1, -1};
    uint16_t m_Port = 0;
    std::thread m_Thread;

    mutable std::mutex m_Lock;
    std::vector<ReceivedRequest> m_Requests;
    std::map<std::string, std::deque<ScriptedAnswer>> m_Scripted;
    std::map<std::string, std::pair<std::string, std::string>> m_Lists;
    std::set<std::string> m_SeenNonces;
    std::map<std::string, std::string> m_Accounts;
    // "type/id" of a link -> the install identifier owning it; and each one's links by type.
    std::map<std::string, std::string> m_LinkOwners;
    std::map<std::string, std::map<std::string, std::string>> m_InstallLinks;
    std::set<std::string> m_LiveAccounts;
    std::string m_ServerTime;
    // "account/store" -> (values object text, label).
    std::map<std::string, std::pair<std::string, std::string>> m_StoreRecords;
    RecordSigning m_RecordSigning = RecordSigning::kHeader;
};
}
