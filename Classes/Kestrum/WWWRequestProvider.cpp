#include "Classes/Kestrum/WWWRequestProvider.h"

#include <map>
#include <mutex>
#include <strings.h>

const char* RequestProviderClassName = "KestrumWWWRequestDefaultProvider";

namespace
{
std::mutex s_ProviderLock;

std::map<std::string, const KestrumWWWRequestProvider*>& Providers()
{
    static const KestrumWWWRequestDefaultProvider defaultProvider;
    static std::map<std::string, const KestrumWWWRequestProvider*> providers{
        {"KestrumWWWRequestDefaultProvider", &defaultProvider},
    };
    return providers;
}

bool SameFieldName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
}

void KestrumWWWRequest::SetValueForHTTPHeaderField(const std::string& name, const std::string& value)
{
    for (auto& field : headers)
    {
        if (SameFieldName(field.first, name))
        {
            field.second = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

const std::string* KestrumWWWRequest::ValueForHTTPHeaderField(const std::string& name) const
{
    for (const auto& field : headers)
    {
        if (SameFieldName(field.first, name))
            return &field.second;
    }
    return nullptr;
}

bool KestrumWWWRequest::IsFileURL() const
{
    return url.size() >= 5 && strncasecmp(url.c_str(), "file:", 5) == 0;
}

bool HeaderFieldHasLineBreak(const std::string& name, const std::string& value)
{
    return name.find_first_of("\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos;
}

std::shared_ptr<KestrumWWWRequest> KestrumWWWRequestDefaultProvider::AllocRequestForHTTPMethod(
    const std::string& method, const std::string& url, const WebTransportHeaders* headers) const
{
    auto request = std::make_shared<KestrumWWWRequest>();
    request->method = method;
    request->url = url;
    if (headers != nullptr)
    {
        for (const auto& [name, value] : *headers)
            request->SetValueForHTTPHeaderField(name, value);
    }
    return request;
}

void RegisterWWWRequestProviderClass(const std::string& className, const KestrumWWWRequestProvider* provider)
{
    std::lock_guard<std::mutex> lock(s_ProviderLock);
    Providers()[className] = provider;
}

const KestrumWWWRequestProvider* FindWWWRequestProviderClass(const char* className)
{
    std::lock_guard<std::mutex> lock(s_ProviderLock);
    const auto found = Providers().find(className != nullptr ? className : "");
    return found != Providers().end() ? found->second : nullptr;
}
