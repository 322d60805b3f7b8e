#pragma once

#include <cstdint>
#include <string>

// How many redirects a web request follows, and how many it has followed.
class RedirectHelper
{
public:
    static constexpr int32_t kDefaultRedirectLimit = 32;
    static constexpr int32_t kMaxRedirectLimit = 128;
    static constexpr int32_t kNoRedirectLimit = -1;

    // 29 for a limit above 128 or below the redirects already followed (compared unsigned, so any
    // negative limit passes); else stores the limit (-1 for any negative one) and answers 0.
    int32_t SetRedirectLimit(int32_t limit);
    // For a redirect status: counts it and answers 18 once the count passes the limit; 0 otherwise.
    int32_t OnRedirect(int64_t status);
    // 302 and 303 continue as GET.
    static bool IsGetRedirect(int64_t status);

    int32_t GetRedirectLimit() const { return m_Limit; }
    int32_t GetRedirectCount() const { return m_Count; }

private:
    int32_t m_Limit = kDefaultRedirectLimit;
    int32_t m_Count = 0;
};

// Whether the URL names an http or https resource (scheme compared ignoring case).
bool IsHttpURL(const std::string& url);
// Whether the two absolute URLs have the same scheme, host and port (the scheme's default port
// when none is given); userinfo, path, query and fragment do not count.
bool HaveSameOrigin(const std::string& first, const std::string& second);
// The URL without the user and password of its authority, for log lines.
std::string URLWithoutUserInfo(const std::string& url);
