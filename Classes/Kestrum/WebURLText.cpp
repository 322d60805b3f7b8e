#include "Classes/Kestrum/WebURLText.h"

#include <curl/curl.h>
#include <memory>

namespace
{
struct URLHandleDeleter
{
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
typedef std::unique_ptr<CURLU, URLHandleDeleter> URLHandle;

// Takes the text the library allocated.
std::string TakeText(char* text)
{
    std::string taken = text != nullptr ? text : "";
    curl_free(text);
    return taken;
}

constexpr unsigned kParseFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS;
}

bool SplitCredentialsFromURL(const std::string& url, WebURLCredentials& credentials)
{
    URLHandle handle(curl_url());
    if (handle == nullptr || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), kParseFlags) != CURLUE_OK)
        return false;
    char* user = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_USER, &user, CURLU_URLDECODE) != CURLUE_OK)
        return false;
    credentials.user = TakeText(user);
    char* password = nullptr;
    credentials.password.clear();
    if (curl_url_get(handle.get(), CURLUPART_PASSWORD, &password, CURLU_URLDECODE) == CURLUE_OK)
        credentials.password = TakeText(password);
    char* without = nullptr;
    if (curl_url_set(handle.get(), CURLUPART_USER, nullptr, 0) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_URL, &without, 0) != CURLUE_OK)
        return false;
    credentials.urlWithout = TakeText(without);
    return true;
}

std::string ResolveURLReference(const std::string& baseURL, const std::string& reference)
{
    URLHandle handle(curl_url());
    char* resolved = nullptr;
    if (handle == nullptr || curl_url_set(handle.get(), CURLUPART_URL, baseURL.c_str(), kParseFlags) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_URL, reference.c_str(), kParseFlags) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK)
        return reference;
    return TakeText(resolved);
}
