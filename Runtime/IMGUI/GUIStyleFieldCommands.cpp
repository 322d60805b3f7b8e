/*
 * Adds GUI style fields to the script field command table, one registration per transfer type. The
 * table entry pairs a transfer kind number with the style value command and holds two functions,
 * one for a single field and one for array elements.
 */
#include "Runtime/IMGUI/GUIStyleFieldCommands.h"

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldTransferKind.h"
#include "Runtime/Scripting/FieldSerialization/WrappedFieldCommands.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

namespace
{
// Every style that a transfer fills is told so, as script code expects after loading.
template<class Transfer>
void RegisterStyleCommandsOf()
{
    // The kind number is derived from the same Transfer type that instantiates both functions, so
    // the key and the code behind it cannot disagree.
    RegisterScriptValueCommands(
        TransferKindNumber(ScriptFieldTransferKind<Transfer>()), kValueCommandGUIStyle,
        &wrapped_field_commands::TransferWrappedField<Transfer, GUIStyle, &InvokeGUIStyleAfterDeserialize>,
        &wrapped_field_commands::TransferWrappedElements<Transfer, GUIStyle, &InvokeGUIStyleAfterDeserialize>);
}
}

void RegisterGUIStyleFieldCommands()
{
    // A transfer type without a line in this list gets no style command from here.
    RegisterStyleCommandsOf<StreamedWriter>();
    RegisterStyleCommandsOf<StreamedReader>();
    RegisterStyleCommandsOf<SwappedStreamedReader>();
    RegisterStyleCommandsOf<PPtrRemapper>();
    RegisterStyleCommandsOf<TypeTreeBuilder>();
    RegisterStyleCommandsOf<TypeTreeConvertingReader>();
}
