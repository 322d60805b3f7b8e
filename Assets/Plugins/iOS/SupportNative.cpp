/*
 * Forwards C calls to the shared support client, turning C strings into std::string on the way in.
 * Answers travel the other way through the message sink that SupportInstall sets, which hands them
 * to PluginSendMessage. SupportInstall therefore has to run before a request whose answer is
 * wanted.
 */
#include "Assets/Plugins/iOS/SupportNative.h"

#include "Platform/Services/SupportClientStandIn.h"

#include <string>

extern "C" void PluginSendMessage(const char* objectName, const char* methodName, const char* message);

namespace
{
// Constructing a std::string from a null pointer is undefined, so null becomes empty text; the
// client cannot tell the two apart.
std::string SupportText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
}

extern "C" bool SupportClientExists()
{
    return services::SupportClientStandIn::Get().IsAvailable();
}

extern "C" void SupportInstall(const char* apiKey, const char* domain, const char* applicationId,
                               const char* optionsJson, const char* receiverObject)
{
    services::SupportClientStandIn& client = services::SupportClientStandIn::Get();
    // Set before Install, so a message sent during the install already has a route. The three
    // pointers are valid only for the duration of the call.
    client.SetMessageSink([](const std::string& object, const std::string& method, const std::string& text) {
        PluginSendMessage(object.c_str(), method.c_str(), text.c_str());
    });
    client.Install(SupportText(apiKey), SupportText(domain), SupportText(applicationId), SupportText(optionsJson),
                   SupportText(receiverObject));
}

extern "C" void SupportRequestUnreadCount(bool fromServer)
{
    services::SupportClientStandIn::Get().RequestUnreadCount(fromServer);
}

extern "C" void SupportSetUserIdentifier(const char* identifier)
{
    services::SupportClientStandIn::Get().SetUserIdentifier(SupportText(identifier));
}

extern "C" void SupportShowFAQs(const char* optionsJson)
{
    services::SupportClientStandIn::Get().ShowFaqs(SupportText(optionsJson));
}

extern "C" void SupportShowSingleFAQ(const char* faqId, const char* optionsJson)
{
    services::SupportClientStandIn::Get().ShowSingleFaq(SupportText(faqId), SupportText(optionsJson));
}

extern "C" void SupportShowConversation(const char* optionsJson)
{
    services::SupportClientStandIn::Get().ShowConversation(SupportText(optionsJson));
}
