#pragma once

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Logging/Debug.h"

// Hands the record to every listener in list order, over a copy of the list so that a listener
// may remove itself. A listener that throws is logged and the others still hear the record.
template<class Handler, class Record>
void DispatchToListeners(System::Collections::Generic::List<Handler*>* listeners, Record* record)
{
    if (listeners == nullptr)
        return;
    for (Handler* listener : *listeners->ToArray())
    {
        try
        {
            listener->Invoke(record);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            KestrumEngine::Debug::LogException(thrown.GetException());
        }
    }
}
