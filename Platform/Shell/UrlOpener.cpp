/*
 * Records requested URLs and passes them to one replaceable callback, with the callback, the
 * record and the scheme list shared across the process under a single mutex. OpenUrl records and
 * forwards its text as given, while CanOpenUrl judges syntax, opener and scheme without opening or
 * recording anything.
 */
#include "Platform/Shell/UrlOpener.h"

#include <cctype>
#include <cstring>
#include <mutex>

namespace shell
{
namespace
{
std::mutex s_OpenerLock;
UrlOpenerFunction s_Opener;
std::vector<std::string> s_OpenedUrls;
std::vector<std::string> s_OpenableSchemes{"http", "https"};

std::string LowerCase(std::string text)
{
    // tolower is undefined for negative values, so bytes above 127 go through unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsUrlCharacter(unsigned char c)
{
    return std::isalnum(c) != 0 || std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}
}

void SetUrlOpener(UrlOpenerFunction opener)
{
    std::lock_guard<std::mutex> lock(s_OpenerLock);
    s_Opener = std::move(opener);
}

bool OpenUrl(const std::string& url)
{
    UrlOpenerFunction opener;
    {
        std::lock_guard<std::mutex> lock(s_OpenerLock);
        // Recorded before the opener is looked at, so a call that returns false still leaves its
        // entry.
        s_OpenedUrls.push_back(url);
        opener = s_Opener;
    }
    if (!opener)
        return false;
    // Called on a copy after the lock is released: the mutex is not recursive, and an opener may
    // call back into these functions.
    opener(url);
    return true;
}

std::vector<std::string> GetOpenedUrls()
{
    std::lock_guard<std::mutex> lock(s_OpenerLock);
    return s_OpenedUrls;
}

void ClearOpenedUrls()
{
    std::lock_guard<std::mutex> lock(s_OpenerLock);
    s_OpenedUrls.clear();
}

bool IsWellFormedUrl(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || std::isalpha(static_cast<unsigned char>(url[0])) == 0)
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        const auto c = static_cast<unsigned char>(url[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (size_t i = colon + 1; i < url.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == '%')
        {
            // For "a:%4" i is 2 and i + 2 equals the size 4, so the cut-off escape fails; "a:%41"
            // has size 5 and passes.
            if (i + 2 >= url.size() || std::isxdigit(static_cast<unsigned char>(url[i + 1])) == 0 ||
                std::isxdigit(static_cast<unsigned char>(url[i + 2])) == 0)
                return false;
            i += 2;
            continue;
        }
        if (!IsUrlCharacter(c))
            return false;
    }
    return true;
}

bool CanOpenUrl(const std::string& url)
{
    if (!IsWellFormedUrl(url))
        return false;
    const std::string scheme = LowerCase(url.substr(0, url.find(':')));
    std::lock_guard<std::mutex> lock(s_OpenerLock);
    if (!s_Opener)
        return false;
    for (const std::string& openable : s_OpenableSchemes)
        if (LowerCase(openable) == scheme)
            return true;
    return false;
}

void SetOpenableSchemes(std::vector<std::string> schemes)
{
    std::lock_guard<std::mutex> lock(s_OpenerLock);
    s_OpenableSchemes = std::move(schemes);
}
}
