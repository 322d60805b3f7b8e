/*
 * Counts the redirects of a request against a limit and compares or cleans URLs by their
 * authority, the part between "://" and the path. The counting lives in the helper object, while
 * the URL functions are stateless and share one authority search. Origins are compared only after
 * case, userinfo and default ports are evened out.
 */
#include "Runtime/Networking/WebRequest/RedirectHelper.h"

#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"

#include <strings.h>

namespace
{
bool IsRedirectStatus(int64_t status)
{
    return status >= 300 && status <= 307 && status != 304 && status != 306;
}

// Changes only A to Z, so the result does not depend on the locale.
std::string LowerASCII(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Where the authority of an absolute URL starts and ends; false when it has none.
bool FindAuthority(const std::string& url, size_t& start, size_t& end)
{
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return false;
    start = schemeEnd + 3;
    end = url.find_first_of("/?#", start);
    if (end == std::string::npos)
        end = url.size();
    return true;
}

struct URLOrigin
{
    std::string scheme;
    std::string host;
    std::string port;
};

// The origin of an absolute URL; false when it has no scheme and authority.
bool ParseOrigin(const std::string& url, URLOrigin& origin)
{
    size_t authorityStart;
    size_t authorityEnd;
    if (!FindAuthority(url, authorityStart, authorityEnd))
        return false;
    origin.scheme = LowerASCII(url.substr(0, authorityStart - 3));
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    // Userinfo goes before the port search, or "user:pw@host" would give "pw@host" as its port.
    const size_t userinfoEnd = authority.rfind('@');
    if (userinfoEnd != std::string::npos)
        authority.erase(0, userinfoEnd + 1);
    // A port follows the last ':' unless that ':' lies inside an IPv6 literal.
    const size_t portStart = authority.rfind(':');
    // "[::1]" has its last ':' before the ']' and so no port; "[::1]:8080" gives 8080.
    const size_t literalEnd = authority.rfind(']');
    if (portStart != std::string::npos && (literalEnd == std::string::npos || portStart > literalEnd))
    {
        origin.port = authority.substr(portStart + 1);
        authority.erase(portStart);
    }
    // Also reached for a bare trailing colon, as in "host:". Schemes other than http and https
    // keep an empty port.
    if (origin.port.empty())
        origin.port = origin.scheme == "https" ? "443" : origin.scheme == "http" ? "80" : "";
    origin.host = LowerASCII(authority);
    return true;
}
}

int32_t RedirectHelper::SetRedirectLimit(int32_t limit)
{
    // With 3 redirects followed, 2 is refused and 3 is accepted, though the next redirect then
    // exceeds it.
    if (limit > kMaxRedirectLimit || static_cast<uint32_t>(m_Count) > static_cast<uint32_t>(limit))
        return kWebRequestRedirectLimitInvalid;
    m_Limit = limit < 0 ? kNoRedirectLimit : limit;
    return kWebRequestOK;
}

int32_t RedirectHelper::OnRedirect(int64_t status)
{
    if (!IsRedirectStatus(status))
        return kWebRequestOK;
    // Counted before the comparison: a limit of 32 lets the 32nd redirect through and stops the
    // 33rd, and a limit of 0 stops the first.
    ++m_Count;
    if (m_Limit != kNoRedirectLimit && static_cast<uint32_t>(m_Count) > static_cast<uint32_t>(m_Limit))
        return kWebRequestTooManyRedirects;
    return kWebRequestOK;
}

bool RedirectHelper::IsGetRedirect(int64_t status)
{
    return status == 302 || status == 303;
}

bool IsHttpURL(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool HaveSameOrigin(const std::string& first, const std::string& second)
{
    URLOrigin a;
    URLOrigin b;
    // A URL without scheme and authority, such as a relative one, matches nothing, not even
    // itself.
    if (!ParseOrigin(first, a) || !ParseOrigin(second, b))
        return false;
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

std::string URLWithoutUserInfo(const std::string& url)
{
    size_t authorityStart;
    size_t authorityEnd;
    if (!FindAuthority(url, authorityStart, authorityEnd))
        return url;
    const size_t userinfoEnd = url.rfind('@', authorityEnd - 1);
    if (userinfoEnd == std::string::npos || userinfoEnd < authorityStart)
        return url;
    return url.substr(0, authorityStart) + url.substr(userinfoEnd + 1);
}
