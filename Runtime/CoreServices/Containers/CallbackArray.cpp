#include "Runtime/CoreServices/Containers/CallbackArray.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

void ReportCallbackRegistrationFailure()
{
    ErrorString("Callback registration failed. Increase kMaxCallback.");
}
