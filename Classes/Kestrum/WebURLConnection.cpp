#include "Classes/Kestrum/WebURLConnection.h"

#include "Classes/Kestrum/WebTransportErrors.h"
#include "Classes/Kestrum/WebURLText.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <curl/curl.h>
#include <mutex>
#include <strings.h>

namespace
{
// Redirects followed for a transfer before it fails.
constexpr long kMaxRedirects = 16;
// Login answers one transfer may try before it gives up, whatever a delegate answers.
constexpr int kMaxCredentialAttempts = 4;

std::mutex s_TimeoutLock;
WebTransportTimeouts s_Timeouts;

struct HeaderListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct EasyHandleDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

std::string WithoutLineBreaks(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
    {
        if (c != '\r' && c != '\n' && c != '\0')
            clean += c;
    }
    return clean;
}

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const std::string* FindField(const WebTransportHeaders& fields, const char* name)
{
    for (const auto& field : fields)
    {
        if (strcasecmp(field.first.c_str(), name) == 0)
            return &field.second;
    }
    return nullptr;
}

// Repeated fields are joined into one, as a dictionary of fields keeps them.
void AddField(WebTransportHeaders& fields, const std::string& name, const std::string& value)
{
    for (auto& field : fields)
    {
        if (strcasecmp(field.first.c_str(), name.c_str()) == 0)
        {
            field.second += ", " + value;
            return;
        }
    }
    fields.emplace_back(name, value);
}

// The list with the line added; the list as it was when the line could not be added.
curl_slist* AppendLine(curl_slist* list, const std::string& line)
{
    curl_slist* appended = curl_slist_append(list, line.c_str());
    return appended != nullptr ? appended : list;
}

long AuthenticationSchemeOf(const std::string& method)
{
    if (strcasecmp(method.c_str(), "Basic") == 0)
        return CURLAUTH_BASIC;
    if (strcasecmp(method.c_str(), "Digest") == 0)
        return CURLAUTH_DIGEST;
    return CURLAUTH_ANY;
}
}

void InitializeURLLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebTransportTimeouts GetWebTransportTimeouts()
{
    std::lock_guard<std::mutex> lock(s_TimeoutLock);
    return s_Timeouts;
}

void SetWebTransportTimeouts(const WebTransportTimeouts& timeouts)
{
    std::lock_guard<std::mutex> lock(s_TimeoutLock);
    s_Timeouts = timeouts;
}

// What one run of the library learns about the responses as they come.
struct WebURLConnection::Attempt
{
    WebURLConnection* connection = nullptr;
    CURL* easy = nullptr;
    WebURLResponse current;
    bool inHeaders = false;
    // Bodies of responses that are not reported (redirects followed, interim responses).
    bool skipBody = false;
    bool responseDelivered = false;
    bool endedByDelegate = false;
    bool loginRefused = false;
    bool retryWithCredential = false;
    bool followedRedirect = false;
    WebAuthenticationChallenge credential;
    int64_t bodyBytesReported = 0;
    char errorText[CURL_ERROR_SIZE] = {};

    KestrumWWWConnectionDelegate& Delegate() const { return connection->m_Delegate; }

    void ReportUpload(int64_t sent)
    {
        const int64_t bodySize = static_cast<int64_t>(connection->m_Request->body.size());
        if (bodySize == 0 || sent <= bodyBytesReported)
            return;
        const int64_t written = sent - bodyBytesReported;
        bodyBytesReported = sent;
        Delegate().ConnectionDidSendBodyData(written, sent, bodySize);
    }

    void DeliverPlainResponse()
    {
        WebURLResponse response;
        response.statusCode = 200;
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        response.expectedContentLength = length;
        response.url = connection->m_Request->url;
        responseDelivered = true;
        Delegate().ConnectionDidReceiveResponse(response);
    }

    // The blank line after a response's fields; false stops the library.
    bool EndOfFields()
    {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        current.statusCode = status;
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        current.expectedContentLength = length;
        char* effectiveURL = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveURL);
        current.url = effectiveURL != nullptr ? effectiveURL : connection->m_Request->url;
        if (status < 200)
            return true;
        curl_off_t uploaded = 0;
        if (curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &uploaded) == CURLE_OK)
            ReportUpload(uploaded);

        const std::string* location = FindField(current.headerFields, "Location");
        if (status >= 300 && status <= 399 && location != nullptr)
        {
            followedRedirect = true;
            if (Delegate().ConnectionWillSendRequest(ResolveURLReference(current.url, *location), current))
                return true;
            endedByDelegate = true;
            return false;
        }
        const std::string* authenticate = FindField(current.headerFields, "WWW-Authenticate");
        if (status == 401 && authenticate != nullptr)
        {
            WebAuthenticationChallenge challenge;
            challenge.statusCode = status;
            challenge.authenticationMethod = authenticate->substr(0, authenticate->find(' '));
            challenge.previousFailureCount = connection->m_ChallengeCount++;
            Delegate().ConnectionWillSendRequestForAuthenticationChallenge(challenge);
            switch (challenge.disposition)
            {
            case WebAuthenticationChallenge::Disposition::kUseCredential:
                credential = challenge;
                retryWithCredential = true;
                return false;
            case WebAuthenticationChallenge::Disposition::kCancel: loginRefused = true; return false;
            case WebAuthenticationChallenge::Disposition::kContinueWithoutCredential: break;
            }
        }
        responseDelivered = true;
        skipBody = false;
        Delegate().ConnectionDidReceiveResponse(current);
        return !connection->IsCancelled();
    }

    static size_t OnHeaderLine(char* buffer, size_t size, size_t count, void* user)
    {
        Attempt& attempt = *static_cast<Attempt*>(user);
        const size_t length = size * count;
        if (attempt.connection->IsCancelled())
            return 0;
        std::string line(buffer, length);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.compare(0, 5, "HTTP/") == 0)
        {
            attempt.current = WebURLResponse();
            attempt.current.isHTTP = true;
            attempt.inHeaders = true;
            attempt.skipBody = true;
            return length;
        }
        if (!attempt.inHeaders)
            return length;
        if (line.empty())
        {
            attempt.inHeaders = false;
            return attempt.EndOfFields() ? length : 0;
        }
        WebTransportHeaders& fields = attempt.current.headerFields;
        if (line[0] == ' ' || line[0] == '\t')
        {
            // A folded line continues the previous field's value.
            if (!fields.empty())
                fields.back().second += " " + WithoutLineBreaks(TrimBlanks(line));
            return length;
        }
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            AddField(fields, WithoutLineBreaks(line.substr(0, colon)),
                     WithoutLineBreaks(TrimBlanks(line.substr(colon + 1))));
        return length;
    }

    static size_t OnBodyData(char* buffer, size_t size, size_t count, void* user)
    {
        Attempt& attempt = *static_cast<Attempt*>(user);
        const size_t length = size * count;
        if (attempt.connection->IsCancelled())
            return 0;
        if (attempt.skipBody)
            return length;
        if (!attempt.responseDelivered)
            attempt.DeliverPlainResponse();
        attempt.Delegate().ConnectionDidReceiveData(buffer, length);
        return attempt.connection->IsCancelled() ? 0 : length;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
    {
        Attempt& attempt = *static_cast<Attempt*>(user);
        if (attempt.connection->IsCancelled())
            return 1;
        attempt.ReportUpload(uploaded);
        return 0;
    }
};

WebURLConnection::WebURLConnection(std::shared_ptr<const KestrumWWWRequest> request,
                                   KestrumWWWConnectionDelegate& delegate)
    : m_Request(std::move(request)),
      m_Delegate(delegate)
{
}

WebURLConnection::~WebURLConnection() = default;

void WebURLConnection::Cancel()
{
    m_Cancelled.store(true, std::memory_order_release);
}

void WebURLConnection::Start()
{
    if (IsCancelled())
        return;
    const WebAuthenticationChallenge* credential = nullptr;
    WebAuthenticationChallenge answered;
    for (int attempt = 0; attempt <= kMaxCredentialAttempts; ++attempt)
    {
        Attempt run;
        run.connection = this;
        if (RunAttempt(run, credential) == AttemptOutcome::kEnded)
            return;
        answered = run.credential;
        credential = &answered;
    }
    m_Delegate.ConnectionDidFailWithError(
        {kWebTransportErrorUserCancelledAuthentication, "The server refused every login that was offered"});
}

WebURLConnection::AttemptOutcome WebURLConnection::RunAttempt(Attempt& run,
                                                              const WebAuthenticationChallenge* credential)
{
    std::unique_ptr<CURL, EasyHandleDeleter> easy(curl_easy_init());
    if (easy == nullptr)
    {
        m_Delegate.ConnectionDidFailWithError({kWebTransportErrorUnknown, "The connection could not be created"});
        return AttemptOutcome::kEnded;
    }
    run.easy = easy.get();
    CURL* handle = easy.get();
    const KestrumWWWRequest& request = *m_Request;
    const WebTransportTimeouts timeouts = GetWebTransportTimeouts();

    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send the transfer on to http and https only: never to a local file.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, m_Delegate.manuallyHandleRedirect() ? 0L : 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts.connectSeconds));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.lowSpeedSeconds));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, run.errorText);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Attempt::OnHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &run);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Attempt::OnBodyData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &run);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Attempt::OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &run);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    if (strcasecmp(request.method.c_str(), "HEAD") == 0)
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    else if (strcasecmp(request.method.c_str(), "GET") != 0 || !request.body.empty())
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty())
    {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    }

    curl_slist* fieldLines = nullptr;
    for (const auto& [name, value] : request.headers)
    {
        if (HeaderFieldHasLineBreak(name, value) || name.empty())
        {
            ErrorStringF("A request header field holds a line break or has no name; it is not sent");
            continue;
        }
        // "Name;" sends a field with an empty value, where "Name:" would remove it.
        fieldLines = AppendLine(fieldLines, value.empty() ? name + ";" : name + ": " + value);
    }
    // The body goes out at once, without waiting for the server's go-ahead.
    fieldLines = AppendLine(fieldLines, "Expect:");
    std::unique_ptr<curl_slist, HeaderListDeleter> fields(fieldLines);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, fields.get());

    if (credential != nullptr)
    {
        curl_easy_setopt(handle, CURLOPT_USERNAME, credential->user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, credential->password.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, AuthenticationSchemeOf(credential->authenticationMethod));
    }

    const CURLcode result = curl_easy_perform(handle);
    if (run.retryWithCredential && !IsCancelled())
        return AttemptOutcome::kRetryWithCredential;
    if (IsCancelled() || run.endedByDelegate)
        return AttemptOutcome::kEnded;
    if (run.loginRefused)
    {
        m_Delegate.ConnectionDidFailWithError(
            {kWebTransportErrorUserCancelledAuthentication, "The server asked for a login that was not given"});
        return AttemptOutcome::kEnded;
    }
    if (result != CURLE_OK)
    {
        m_Delegate.ConnectionDidFailWithError(TranslateURLLibraryError(result, run.errorText, run.followedRedirect));
        return AttemptOutcome::kEnded;
    }
    if (!run.responseDelivered)
    {
        if (run.current.isHTTP)
        {
            run.responseDelivered = true;
            m_Delegate.ConnectionDidReceiveResponse(run.current);
        }
        else
        {
            run.DeliverPlainResponse();
        }
    }
    if (!IsCancelled())
        m_Delegate.ConnectionDidFinishLoading();
    return AttemptOutcome::kEnded;
}
