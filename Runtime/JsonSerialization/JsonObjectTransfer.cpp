/*
 * Writes the serialized fields of a managed object as JSON text and builds a new object from such
 * text. Both directions hand a JSON writer or reader to TransferScriptObjectFields together with
 * the object's class. Reading parses before it allocates, so text that is refused creates no
 * instance and runs no constructor.
 */
#include "Runtime/JsonSerialization/JsonObjectTransfer.h"

#include "Runtime/JsonSerialization/JsonReader.h"
#include "Runtime/JsonSerialization/JsonWriter.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"

#include <cstdint>
#include <vector>

namespace
{
// A class instance, or a struct boxed with every byte zero.
ScriptingObjectPtr NewZeroedInstance(ScriptingClassPtr klass)
{
    if (!ScriptingClassIsValueType(klass))
        return ScriptingObjectNew(klass);
    // Boxing takes a pointer to the struct's bytes, so a zeroed buffer as large as one array
    // element of the class supplies them.
    std::vector<uint8_t> zeros(static_cast<size_t>(ScriptingClassArrayElementSize(klass)));
    return ScriptingBox(klass, zeros.data());
}
}

// The JSON kinds never use a class's cached lists: each call builds its own.
bool WriteObjectAsJson(ScriptingObjectPtr object, std::string& output, bool prettyPrint)
{
    if (object == nullptr)
        return true;
    JsonWriter writer(kJsonUtilityTransferFlags);
    TransferScriptObjectFields(kTransferJsonWriter, &writer, object, ScriptingObjectGetClass(object), nullptr);
    return writer.GetText(output, prettyPrint);
}

ScriptingObjectPtr JsonReadNewInstance(const char* text, size_t length, ScriptingClassPtr klass, std::string& errorText)
{
    JsonReaderPtr reader = ParseJsonText(text, length, errorText);
    if (reader == nullptr)
        return nullptr;
    ScriptingObjectPtr instance = NewZeroedInstance(klass);
    if (instance == nullptr)
        return nullptr;
    // Has to run before the transfer: field values read from the text then replace what the
    // constructor set, not the other way round.
    ScriptingObjectInvokeDefaultConstructor(instance);
    TransferScriptObjectFields(kTransferJsonReader, reader.get(), instance, klass, nullptr);
    return instance;
}
