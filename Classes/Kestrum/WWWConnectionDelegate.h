#pragma once

#include "Classes/Kestrum/WWWRequestProvider.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class WebTransportClient;
class WebURLConnection;
struct WebTransportFailure;

// One response as the connection reports it.
struct WebURLResponse
{
    // False for responses that do not come from HTTP (file URLs).
    bool isHTTP = false;
    int64_t statusCode = 0;
    // -1 when the response gives no length.
    int64_t expectedContentLength = -1;
    std::string url;
    // Names and values hold no line breaks.
    WebTransportHeaders headerFields;
};

// A server asking for a login (status 401, or 407 from a proxy). The delegate answers it with one
// of the three dispositions; without an answer the challenge is cancelled.
struct WebAuthenticationChallenge
{
    enum class Disposition
    {
        kCancel,
        kUseCredential,
        kContinueWithoutCredential,
    };

    int64_t statusCode = 0;
    // The scheme the server asked for ("Basic", "Digest"...).
    std::string authenticationMethod;
    int32_t previousFailureCount = 0;

    Disposition disposition = Disposition::kCancel;
    std::string user;
    std::string password;

    void UseCredential(const std::string& credentialUser, const std::string& credentialPassword);
    void Cancel();
    void ContinueWithoutCredential();
};

// The state and the connection callbacks of one transfer of the URL transport. Reference counted:
// the handle the engine holds is one reference, the queue operation that runs the connection holds
// another while it runs. Projects may register subclasses and select one through
// ConnectionDelegateClassName.
class KestrumWWWConnectionDelegate
{
public:
    // Takes user and password out of the URL (they answer a login challenge, never go into the URL)
    // and warns about plain http.
    KestrumWWWConnectionDelegate(const std::string& url, WebTransportClient* udata);
    virtual ~KestrumWWWConnectionDelegate();
    KestrumWWWConnectionDelegate(const KestrumWWWConnectionDelegate&) = delete;
    KestrumWWWConnectionDelegate& operator=(const KestrumWWWConnectionDelegate&) = delete;

    void Retain();
    void Release();

    // Stores user and password of the URL and makes _url the URL without them (query included).
    void ExtractUserPassFromUrl(const std::string& url);
    // Cancels the connection and drops condition, connection and request; no callback follows.
    void Cleanup();
    // Reports a response to the engine: status, header text and expected length.
    void HandleResponse(const WebURLResponse& response);

    // The connection's callbacks, on the queue thread that runs it. ConnectionWillSendRequest is
    // asked before a redirect is followed; false ends the transfer without following it.
    bool ConnectionWillSendRequest(const std::string& proposedURL, const WebURLResponse& redirectResponse);
    void ConnectionDidReceiveResponse(const WebURLResponse& response);
    void ConnectionDidReceiveData(const void* bytes, size_t length);
    void ConnectionDidFailWithError(const WebTransportFailure& failure);
    void ConnectionDidFinishLoading();
    void ConnectionDidSendBodyData(int64_t bytesWritten, int64_t totalBytesWritten, int64_t totalBytesExpected);
    void ConnectionWillSendRequestForAuthenticationChallenge(WebAuthenticationChallenge& challenge);
    // A subclass's own answer to a login challenge; false (the base) leaves it to the default
    // answer. Certificate checks never come here: the connection makes them itself.
    virtual bool ConnectionHandleAuthenticationChallenge(WebAuthenticationChallenge& challenge);

    // Ends the transfer: the request is released and every waiter returns.
    void Finish();
    // Returns when the transfer has ended.
    void WaitDone();
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    // Marks the transfer aborted, cancels its connection and ends it; safe from any thread.
    void Cancel();

    // The running connection; set by the queue operation, dropped when the transfer ends.
    void SetConnection(std::shared_ptr<WebURLConnection> connection);

    WebTransportClient* udata() const { return _udata; }
    const std::string& url() const { return _url; }
    const std::string& user() const { return _user; }
    const std::string& password() const { return _password; }
    std::shared_ptr<KestrumWWWRequest> request() const;
    void setRequest(std::shared_ptr<KestrumWWWRequest> request);
    bool manuallyHandleRedirect() const { return _manuallyHandleRedirect.load(std::memory_order_acquire); }
    void setManuallyHandleRedirect(bool manual) { _manuallyHandleRedirect.store(manual, std::memory_order_release); }
    bool shouldAbort() const { return m_ShouldAbort.load(std::memory_order_acquire); }

private:
    // Calls the engine unless the transfer was cancelled; the lock keeps a cancel from returning
    // while a callback runs, so nothing reaches an engine record after it was let go.
    template<class Report>
    void ReportToEngine(Report&& report);
    void EndAndCancelConnection();

    WebTransportClient* _udata;
    std::shared_ptr<KestrumWWWRequest> _request;
    std::shared_ptr<WebURLConnection> _connection;
    std::string _url;
    std::string _user;
    std::string _password;
    std::string _responseHeader;
    int64_t _status = 0;
    uint64_t _estimatedLength = 0;
    uint64_t _dataRecievd = 0;
    int32_t _retryCount = 0;
    std::atomic<bool> m_ShouldAbort{false};
    std::atomic<bool> _manuallyHandleRedirect{false};

    std::atomic<int32_t> m_References{1};
    Mutex m_CallbackLock;
    // Guards request, connection and the done state; the waiters' condition.
    mutable std::mutex m_StateLock;
    std::condition_variable _condition;
    std::atomic<bool> m_Done{false};
};

// A delegate class a project may select. Its only difference is the login-challenge hook, and
// that hook never sees certificate checks: certificates are checked exactly as in the base class.
class KestrumWWWConnectionSelfSignedCertDelegate : public KestrumWWWConnectionDelegate
{
public:
    using KestrumWWWConnectionDelegate::KestrumWWWConnectionDelegate;
    bool ConnectionHandleAuthenticationChallenge(WebAuthenticationChallenge& challenge) override;
};

typedef KestrumWWWConnectionDelegate* (*WWWConnectionDelegateFactory)(const std::string& url,
                                                                      WebTransportClient* udata);

// The delegate class the transport instantiates, looked up at every transfer:
// "KestrumWWWConnectionDelegate" unless a project selects another.
extern const char* ConnectionDelegateClassName;

// Registers a delegate class under its name.
void RegisterWWWConnectionDelegateClass(const std::string& className, WWWConnectionDelegateFactory factory);
// A new delegate of the named class (one reference); null when no such class is registered.
KestrumWWWConnectionDelegate* NewWWWConnectionDelegate(const char* className, const std::string& url,
                                                       WebTransportClient* udata);
