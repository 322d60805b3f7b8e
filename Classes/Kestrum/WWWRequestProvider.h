#pragma once

#include "Runtime/Networking/WebTransportClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The request of one transfer: what is sent and where.
struct KestrumWWWRequest
{
    std::string method;
    std::string url;
    WebTransportHeaders headers;
    std::vector<uint8_t> body;

    // Replaces the field's value (names compare ignoring ASCII case), else adds the field.
    void SetValueForHTTPHeaderField(const std::string& name, const std::string& value);
    // The value of the field, null when the request has none.
    const std::string* ValueForHTTPHeaderField(const std::string& name) const;
    bool IsFileURL() const;
};

// True when the name or the value holds a line break, which would end the field early and let the
// rest pass as fields of its own.
bool HeaderFieldHasLineBreak(const std::string& name, const std::string& value);

// Builds the requests of the transport. A project may install its own provider class under a name
// of its choice and select it through RequestProviderClassName.
class KestrumWWWRequestProvider
{
public:
    virtual ~KestrumWWWRequestProvider() = default;
    virtual std::shared_ptr<KestrumWWWRequest> AllocRequestForHTTPMethod(const std::string& method,
                                                                         const std::string& url,
                                                                         const WebTransportHeaders* headers) const = 0;
};

// Sets the URL, the method and every header field given, nothing else.
class KestrumWWWRequestDefaultProvider : public KestrumWWWRequestProvider
{
public:
    std::shared_ptr<KestrumWWWRequest> AllocRequestForHTTPMethod(const std::string& method, const std::string& url,
                                                                 const WebTransportHeaders* headers) const override;
};

// The provider class the transport uses, looked up at every transfer: "KestrumWWWRequestDefaultProvider"
// unless a project selects another.
extern const char* RequestProviderClassName;

// Registers a provider under its class name; the provider lives for the process.
void RegisterWWWRequestProviderClass(const std::string& className, const KestrumWWWRequestProvider* provider);
// The provider registered under the name; null when there is none.
const KestrumWWWRequestProvider* FindWWWRequestProviderClass(const char* className);
