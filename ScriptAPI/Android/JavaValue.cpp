#include "ScriptAPI/Android/JavaValue.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
using corvane::kFieldPublic;

CORVANE_DEFINE_VALUE_TYPE(jvalue, 8, KestrumEngineAssembly, "KestrumEngine", "jvalue", corvane::kClassPublic,
                          CORVANE_FIELD(z, kFieldPublic), CORVANE_FIELD(b, kFieldPublic),
                          CORVANE_FIELD(c, kFieldPublic), CORVANE_FIELD(s, kFieldPublic),
                          CORVANE_FIELD(i, kFieldPublic), CORVANE_FIELD(j, kFieldPublic),
                          CORVANE_FIELD(f, kFieldPublic), CORVANE_FIELD(d, kFieldPublic),
                          CORVANE_FIELD(l, kFieldPublic))
}
