#include "Platform/Shell/UrlOpener.h"

#include <mutex>

namespace shell
{
namespace
{
std::mutex s_OpenerLock;
UrlOpenerFunction s_Opener;
std::vector<std::string> s_OpenedUrls;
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
        s_OpenedUrls.push_back(url);
        opener = s_Opener;
    }
    if (!opener)
        return false;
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
}
