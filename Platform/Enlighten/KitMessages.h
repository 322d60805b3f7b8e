#pragma once

// The kit reports what it refuses through the handler the host sets (none: the message is dropped).
namespace gikit
{
using MessageHandler = void (*)(const char* message);

void SetMessageHandler(MessageHandler handler);
void ReportMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
