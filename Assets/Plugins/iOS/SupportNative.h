#pragma once

// The native half of the customer-support entry: the support client's shared instance, its
// install, the count request (answered by a plugin message to the object named at install), the
// player's identifier and the three screens. Options travel as a JSON object text. Main thread only.

extern "C" bool SupportClientExists();
extern "C" void SupportInstall(const char* apiKey, const char* domain, const char* applicationId,
                               const char* optionsJson, const char* receiverObject);
extern "C" void SupportRequestUnreadCount(bool fromServer);
extern "C" void SupportSetUserIdentifier(const char* identifier);
extern "C" void SupportShowFAQs(const char* optionsJson);
extern "C" void SupportShowSingleFAQ(const char* faqId, const char* optionsJson);
extern "C" void SupportShowConversation(const char* optionsJson);
