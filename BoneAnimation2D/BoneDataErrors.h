#pragma once

#include "Platform/Corvane/System/GenericList.h"

#include <string>

// Indices read from stored data are checked before every list access: a bad one is one logged
// error naming what it should have indexed, and the caller changes nothing.
void LogBadDataIndex(const char* what, int32_t index, int32_t count);

template<class T>
bool IsIndexOf(System::Collections::Generic::List<T>* list, int32_t index, const char* what)
{
    const int32_t count = list != nullptr ? list->get_Count() : 0;
    if (index >= 0 && index < count)
        return true;
    LogBadDataIndex(what, index, count);
    return false;
}

// One error line of the bone animation data's edits.
void LogBoneDataError(const std::string& message);

// One error line of the bone animation player.
void LogBonePlayerError(const std::string& message);
