#pragma once

#include "Classes/Kestrum/WWWConnectionDelegate.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// How long a transfer may wait for its peer: connecting, and then without receiving a byte. A dead
// peer thus ends the transfer with the timed-out error instead of holding its thread for ever.
struct WebTransportTimeouts
{
    int32_t connectSeconds = 60;
    int32_t lowSpeedSeconds = 60;
};
// Sets the URL library (and the TLS library under it) up, once per process. Called on the thread
// that creates the transfer queues, before any queue thread runs a transfer: a first set-up on a
// queue thread could meet the TLS library's clean-up at process exit.
void InitializeURLLibraryOnce();

WebTransportTimeouts GetWebTransportTimeouts();
// Applies to transfers started afterwards (tests use short ones).
void SetWebTransportTimeouts(const WebTransportTimeouts& timeouts);

// The URL connection of one transfer, over the URL library: sends the request and reports the
// response, the data, upload progress, redirects, login challenges and the end to its delegate, on
// the thread that runs it. Certificates are always verified; redirects lead only to http and https
// and never carry the login to another host.
class WebURLConnection
{
public:
    WebURLConnection(std::shared_ptr<const KestrumWWWRequest> request, KestrumWWWConnectionDelegate& delegate);
    ~WebURLConnection();
    WebURLConnection(const WebURLConnection&) = delete;
    WebURLConnection& operator=(const WebURLConnection&) = delete;

    // Runs the transfer to its end on the calling thread.
    void Start();
    // Stops the transfer at its next step; from any thread. Nothing is reported afterwards.
    void Cancel();
    bool IsCancelled() const { return m_Cancelled.load(std::memory_order_acquire); }

private:
    enum class AttemptOutcome
    {
        kEnded,
        kRetryWithCredential,
    };
    struct Attempt;

    AttemptOutcome RunAttempt(Attempt& run, const WebAuthenticationChallenge* credential);

    std::shared_ptr<const KestrumWWWRequest> m_Request;
    KestrumWWWConnectionDelegate& m_Delegate;
    std::atomic<bool> m_Cancelled{false};
    int32_t m_ChallengeCount = 0;
};
