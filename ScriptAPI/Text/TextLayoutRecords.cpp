#include "ScriptAPI/Text/TextLayoutRecords.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
using corvane::kFieldPublic;

// The text generator's natives copy their records into lists of these unchanged.
CORVANE_DEFINE_VALUE_TYPE(UICharInfo, 12, KestrumEngineAssembly, "KestrumEngine", "UICharInfo", corvane::kClassPublic,
                          CORVANE_FIELD(cursorPos, kFieldPublic), CORVANE_FIELD(charWidth, kFieldPublic))
CORVANE_DEFINE_VALUE_TYPE(UILineInfo, 12, KestrumEngineAssembly, "KestrumEngine", "UILineInfo", corvane::kClassPublic,
                          CORVANE_FIELD(startCharIdx, kFieldPublic), CORVANE_FIELD(height, kFieldPublic),
                          CORVANE_FIELD(topY, kFieldPublic))
}
