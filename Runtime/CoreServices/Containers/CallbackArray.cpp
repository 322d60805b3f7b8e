#include "Runtime/CoreServices/Containers/CallbackArray.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

// The functions, then the count (the lock fills the padding behind it).
static_assert(sizeof(CallbackArray<>) == CallbackArray<>::kMaxCallback * sizeof(void*) + 8);

void ReportCallbackRegistrationFailure()
{
    ErrorString("Callback registration failed. Increase kMaxCallback.");
}
