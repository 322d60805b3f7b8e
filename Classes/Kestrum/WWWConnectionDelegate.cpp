#include "Classes/Kestrum/WWWConnectionDelegate.h"

#include "Classes/Kestrum/WebTransportErrors.h"
#include "Classes/Kestrum/WebURLConnection.h"
#include "Classes/Kestrum/WebURLText.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/WebTransportClient.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <strings.h>

const char* ConnectionDelegateClassName = "KestrumWWWConnectionDelegate";

namespace
{
constexpr size_t kHeaderTextCapacity = 1024;

std::mutex s_DelegateClassLock;

template<class Delegate>
KestrumWWWConnectionDelegate* MakeDelegate(const std::string& url, WebTransportClient* udata)
{
    return new Delegate(url, udata);
}

std::map<std::string, WWWConnectionDelegateFactory>& DelegateClasses()
{
    static std::map<std::string, WWWConnectionDelegateFactory> classes{
        {"KestrumWWWConnectionDelegate", &MakeDelegate<KestrumWWWConnectionDelegate>},
        {"KestrumWWWConnectionSelfSignedCertDelegate", &MakeDelegate<KestrumWWWConnectionSelfSignedCertDelegate>},
    };
    return classes;
}

bool IsRedirectStatus(int64_t status)
{
    return status >= 300 && status <= 399;
}
}

void WebAuthenticationChallenge::UseCredential(const std::string& credentialUser, const std::string& credentialPassword)
{
    disposition = Disposition::kUseCredential;
    user = credentialUser;
    password = credentialPassword;
}

void WebAuthenticationChallenge::Cancel()
{
    disposition = Disposition::kCancel;
}

void WebAuthenticationChallenge::ContinueWithoutCredential()
{
    disposition = Disposition::kContinueWithoutCredential;
}

KestrumWWWConnectionDelegate::KestrumWWWConnectionDelegate(const std::string& url, WebTransportClient* udata)
    : _udata(udata),
      _url(url)
{
    ExtractUserPassFromUrl(url);
    if (url.size() >= 5 && strncasecmp(url.c_str(), "http:", 5) == 0)
        LogString("You are using download over http. Currently kestrum adds NSAllowsArbitraryLoads to Info.plist to "
                  "simplify transition, but it will be removed soon. Please consider updating to https.");
}

KestrumWWWConnectionDelegate::~KestrumWWWConnectionDelegate() = default;

void KestrumWWWConnectionDelegate::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

void KestrumWWWConnectionDelegate::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void KestrumWWWConnectionDelegate::ExtractUserPassFromUrl(const std::string& url)
{
    WebURLCredentials credentials;
    if (!SplitCredentialsFromURL(url, credentials))
        return;
    _user = std::move(credentials.user);
    _password = std::move(credentials.password);
    _url = std::move(credentials.urlWithout);
}

void KestrumWWWConnectionDelegate::Cleanup()
{
    Cancel();
}

template<class Report>
void KestrumWWWConnectionDelegate::ReportToEngine(Report&& report)
{
    ScopedMutexLock lock(m_CallbackLock);
    if (shouldAbort() || _udata == nullptr)
        return;
    report(*_udata);
}

void KestrumWWWConnectionDelegate::HandleResponse(const WebURLResponse& response)
{
    if (shouldAbort())
    {
        EndAndCancelConnection();
        return;
    }
    ReportToEngine([&](WebTransportClient& client) {
        _status = 200;
        const char* headerText = nullptr;
        if (response.isHTTP)
        {
            _status = response.statusCode;
            const char* statusText = GetHTTPStatusText(_status);
            _responseHeader.clear();
            _responseHeader.reserve(kHeaderTextCapacity);
            char statusLine[128];
            snprintf(statusLine, sizeof(statusLine), "Status: HTTP/1.1 %" PRId64 " %s\n", _status, statusText);
            _responseHeader += statusLine;
            for (const auto& [name, value] : response.headerFields)
                _responseHeader.append(name).append(": ").append(value).append("\n");
            const bool hasLength = response.expectedContentLength >= 1 && !IsRedirectStatus(_status);
            _estimatedLength = hasLength ? static_cast<uint64_t>(response.expectedContentLength) : 0;
            _dataRecievd = 0;
            headerText = _responseHeader.c_str();
            if (_status >= 400)
                client.TransportOnError(static_cast<int32_t>(_status), statusText);
        }
        client.TransportOnResponse(_status, _estimatedLength, headerText);
    });
}

bool KestrumWWWConnectionDelegate::ConnectionWillSendRequest(const std::string& proposedURL,
                                                             const WebURLResponse& redirectResponse)
{
    if (!manuallyHandleRedirect())
        return true;
    // The engine decides about redirects itself: it gets the redirect with its target as an
    // absolute "Location", and this transfer ends here.
    WebURLResponse reported = redirectResponse;
    if (reported.isHTTP)
    {
        bool replaced = false;
        for (auto& field : reported.headerFields)
        {
            if (strcasecmp(field.first.c_str(), "Location") == 0)
            {
                field = {"Location", proposedURL};
                replaced = true;
            }
        }
        if (!replaced)
            reported.headerFields.emplace_back("Location", proposedURL);
    }
    HandleResponse(reported);
    EndAndCancelConnection();
    return false;
}

void KestrumWWWConnectionDelegate::ConnectionDidReceiveResponse(const WebURLResponse& response)
{
    HandleResponse(response);
}

void KestrumWWWConnectionDelegate::ConnectionDidReceiveData(const void* bytes, size_t length)
{
    if (shouldAbort())
    {
        EndAndCancelConnection();
        return;
    }
    ReportToEngine([&](WebTransportClient& client) {
        _dataRecievd += length;
        client.TransportOnData(bytes, static_cast<uint32_t>(length), static_cast<uint32_t>(_estimatedLength));
    });
}

void KestrumWWWConnectionDelegate::ConnectionDidFailWithError(const WebTransportFailure& failure)
{
    ReportToEngine([&](WebTransportClient& client) {
        client.TransportOnError(failure.code, failure.description.c_str());
        client.TransportOnFinished();
    });
    Finish();
}

void KestrumWWWConnectionDelegate::ConnectionDidFinishLoading()
{
    SetConnection(nullptr);
    ReportToEngine([](WebTransportClient& client) { client.TransportOnFinished(); });
    Finish();
}

void KestrumWWWConnectionDelegate::ConnectionDidSendBodyData(int64_t, int64_t totalBytesWritten,
                                                             int64_t totalBytesExpected)
{
    ReportToEngine(
        [&](WebTransportClient& client) { client.TransportOnBodySent(totalBytesWritten, totalBytesExpected); });
}

void KestrumWWWConnectionDelegate::ConnectionWillSendRequestForAuthenticationChallenge(
    WebAuthenticationChallenge& challenge)
{
    if (ConnectionHandleAuthenticationChallenge(challenge))
        return;
    // The login of the URL answers the first challenge only: a second one means it was refused.
    const int32_t attemptsBefore = _retryCount++;
    if (attemptsBefore < 1 && !_user.empty() && !_password.empty())
        challenge.UseCredential(_user, _password);
    else
        challenge.Cancel();
}

bool KestrumWWWConnectionDelegate::ConnectionHandleAuthenticationChallenge(WebAuthenticationChallenge&)
{
    return false;
}

void KestrumWWWConnectionDelegate::Finish()
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    _request.reset();
    m_Done.store(true, std::memory_order_release);
    _condition.notify_all();
}

void KestrumWWWConnectionDelegate::WaitDone()
{
    Retain();
    {
        std::unique_lock<std::mutex> lock(m_StateLock);
        _condition.wait(lock, [this] { return IsDone(); });
    }
    Release();
}

void KestrumWWWConnectionDelegate::Cancel()
{
    m_ShouldAbort.store(true, std::memory_order_release);
    {
        // Waits for a callback that is reporting right now.
        ScopedMutexLock wait(m_CallbackLock);
    }
    EndAndCancelConnection();
}

void KestrumWWWConnectionDelegate::EndAndCancelConnection()
{
    std::shared_ptr<WebURLConnection> connection;
    {
        std::lock_guard<std::mutex> lock(m_StateLock);
        connection = std::move(_connection);
        _connection.reset();
    }
    Finish();
    if (connection != nullptr)
        connection->Cancel();
}

void KestrumWWWConnectionDelegate::SetConnection(std::shared_ptr<WebURLConnection> connection)
{
    {
        std::lock_guard<std::mutex> lock(m_StateLock);
        if (!IsDone() || connection == nullptr)
        {
            _connection = std::move(connection);
            return;
        }
    }
    // The transfer ended before its connection ran.
    connection->Cancel();
}

std::shared_ptr<KestrumWWWRequest> KestrumWWWConnectionDelegate::request() const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    return _request;
}

void KestrumWWWConnectionDelegate::setRequest(std::shared_ptr<KestrumWWWRequest> request)
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    _request = std::move(request);
}

bool KestrumWWWConnectionSelfSignedCertDelegate::ConnectionHandleAuthenticationChallenge(WebAuthenticationChallenge&)
{
    // Login challenges keep the default answer; certificate trust is the connection's own check.
    return false;
}

void RegisterWWWConnectionDelegateClass(const std::string& className, WWWConnectionDelegateFactory factory)
{
    std::lock_guard<std::mutex> lock(s_DelegateClassLock);
    DelegateClasses()[className] = factory;
}

KestrumWWWConnectionDelegate* NewWWWConnectionDelegate(const char* className, const std::string& url,
                                                       WebTransportClient* udata)
{
    WWWConnectionDelegateFactory factory = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_DelegateClassLock);
        const auto found = DelegateClasses().find(className != nullptr ? className : "");
        if (found != DelegateClasses().end())
            factory = found->second;
    }
    return factory != nullptr ? factory(url, udata) : nullptr;
}
