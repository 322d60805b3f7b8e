#pragma once

#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"

#include <cstdint>

class CorvaneScriptCache;

// Runs every record of the list on the value.
void RunScriptFieldCommands(const ScriptFieldCommandList& list, void* transfer, const ScriptDataRef& data);
// The command loop over a range; a command may move the cursor past records it runs itself.
void RunScriptFieldCommandRange(CommandCursor& cursor, void* transfer, const ScriptDataRef& data);

// The class's cached list of the kind, building the class's lists on first use; null for a null
// cache or a kind that is not cached.
ScriptFieldCommandList* GetScriptCommandList(CorvaneScriptCache* cache, uint16_t kindCode);

// The entry of a kind: the cached list, or one built for this call and freed after it (also when
// a command throws), run on the instance.
void TransferScriptObjectFields(uint16_t kindCode, void* transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                CorvaneScriptCache* cache);

// Callback commands: the before-serialize record runs in writing kinds, the after-deserialize
// record in reading kinds; the other record of each is skipped.
void RunBeforeSerializeCallback(const ScriptFieldCommand& record, ScriptTransferState& state);
void RunAfterDeserializeCallback(const ScriptFieldCommand& record, ScriptTransferState& state);
// Calls the record's callback method on the state's value; an exception is logged and the run goes on.
void InvokeSerializationCallback(const ScriptFieldCommand& record, const ScriptTransferState& state);

// Installs the builder of the classes' cached lists (at engine start-up; idempotent).
void InstallScriptFieldCommandListBuilder();
