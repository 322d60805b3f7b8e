#pragma once

#include "Classes/Kestrum/WWWRequestProvider.h"

#include <cstdint>

class KestrumWWWConnectionDelegate;
class WebOperationQueue;
class WebTransportClient;

// The URL transport: every HTTP or file transfer of the engine. The engine creates a transfer,
// starts it, and hears about it through its WebTransportClient on the queue thread that runs it.
// The handle is the transfer's delegate; the engine owns it until WebTransportDestroy.
typedef KestrumWWWConnectionDelegate* WebTransportHandle;

// A new transfer of the method to the URL, with the header fields (null: none). Null, after an
// assertion, when the delegate or provider class settings name no registered class.
WebTransportHandle WebTransportCreate(WebTransportClient* udata, const char* method, const WebTransportHeaders* headers,
                                      const char* url);
// Queues the transfer with the body (none when null or empty; a body is sent with its
// "Content-Length"). Blocking: redirects are reported to the engine instead of followed, and the
// call returns when the transfer has ended.
void WebTransportStart(WebTransportHandle transfer, const void* body, uint32_t bodyLength, bool blocking);
// Returns when the transfer has ended; at once when it has already.
void WebTransportWait(WebTransportHandle transfer);
bool WebTransportIsDone(WebTransportHandle transfer);
// Cancels the connection and ends the transfer (any waiter returns); nothing more is reported.
void WebTransportCancel(WebTransportHandle transfer);
// Cancels what still runs and lets the handle go.
void WebTransportDestroy(WebTransportHandle transfer);

// The transport's two queues, made once on first use: "com.kestrum3d.WebOperationQueue" (5 x the
// processors) and "com.kestrum3d.FileOperationQueue" (1 x the processors, for file URLs).
void WebTransportCreateQueues();
WebOperationQueue& GetWebTransportWebQueue();
WebOperationQueue& GetWebTransportFileQueue();
