#pragma once

#include "Runtime/Scripting/InternalCalls/InternalCallList.h"

// The natives of the script API's JsonUtility.
InternalCallFamily GetJsonUtilityNatives();
