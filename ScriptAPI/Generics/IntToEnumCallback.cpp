/*
 * Registers the one-parameter generic class definition in the engine's script assembly and ties it
 * to the instantiation over object pointers.
 */
#include "ScriptAPI/Generics/IntToEnumCallback.h"

CORVANE_DEFINE_CLASS(KestrumEngine::IntToEnumCallbackDefinition, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "IntToEnumCallback`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1,
                                                &corvane::ClassOf<KestrumEngine::IntToEnumCallback<corvane::Object*>>))
