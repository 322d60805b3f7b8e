#include "Runtime/JsonSerialization/JsonObjectTransfer.h"

#include "Runtime/JsonSerialization/JsonReader.h"
#include "Runtime/JsonSerialization/JsonWriter.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"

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
    ScriptingObjectPtr instance = ScriptingObjectNew(klass);
    if (instance == nullptr)
        return nullptr;
    ScriptingObjectInvokeDefaultConstructor(instance);
    TransferScriptObjectFields(kTransferJsonReader, reader.get(), instance, klass, nullptr);
    return instance;
}
