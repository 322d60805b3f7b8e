#pragma once

// The collector's own header, configured the one way the runtime uses it: thread support on, and
// no redirection of pthread_create (threads attach explicitly, see Threads.h). Only the runtime's
// sources include it.
#ifndef GC_THREADS
#define GC_THREADS
#endif
#ifndef GC_NO_THREAD_REDIRECTS
#define GC_NO_THREAD_REDIRECTS
#endif
#include <gc/gc.h>
