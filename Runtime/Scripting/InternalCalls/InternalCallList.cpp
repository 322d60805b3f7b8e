#include "Runtime/Scripting/InternalCalls/InternalCallList.h"

namespace
{
// Constant-initialised, so that the table may install itself from any file's static initialisation.
InternalCallFamilyList s_FamilyList = nullptr;
}

InternalCallFamilyList RegisterInternalCallFamilies(InternalCallFamilyList list)
{
    const InternalCallFamilyList previous = s_FamilyList;
    s_FamilyList = list;
    return previous;
}

const InternalCallFamily* GetInternalCallFamilies(size_t& count)
{
    count = 0;
    return s_FamilyList != nullptr ? s_FamilyList(count) : nullptr;
}
