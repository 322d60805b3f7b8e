/*
 * Formats a message on the stack and hands it to one atomically held handler; text is cut at 511
 * characters, and the buffer ends with the call.
 */
#include "Platform/Enlighten/KitMessages.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace gikit
{
namespace
{
std::atomic<MessageHandler> g_MessageHandler{nullptr};
}

void SetMessageHandler(MessageHandler handler)
{
    g_MessageHandler.store(handler);
}

void ReportMessage(const char* format, ...)
{
    // Loaded once, so clearing the handler meanwhile cannot make the tested pointer null.
    MessageHandler handler = g_MessageHandler.load();
    if (handler == nullptr)
        return;
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    handler(message);
}
}
