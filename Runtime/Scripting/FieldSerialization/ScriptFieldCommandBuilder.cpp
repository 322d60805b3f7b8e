#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandBuilder.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/IIMGUI.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kFieldAccessMask = 0x7;
constexpr uint32_t kFieldAccessPublic = 0x6;
constexpr uint32_t kFieldStatic = 0x10;
constexpr uint32_t kFieldInitOnly = 0x20;
constexpr uint32_t kFieldNotSerialized = 0x80;

const CoreScriptingClasses& CoreOrEmpty(const CoreScriptingClasses* core)
{
    static const CoreScriptingClasses kNoClasses;
    return core != nullptr ? *core : kNoClasses;
}

bool DerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && ScriptingClassHasParent(klass, base);
}

uint32_t TypeCodeOfClass(ScriptingClassPtr klass)
{
    return klass != nullptr ? static_cast<uint32_t>(ScriptingTypeGetTypeEnum(ScriptingClassGetType(klass))) : 0;
}

void LogDepthLimit(ScriptingClassPtr klass)
{
    const char* namespaceName = ScriptingClassGetNamespace(klass);
    const std::string name = namespaceName != nullptr && namespaceName[0] != '\0'
                                 ? Format("%s::%s", namespaceName, ScriptingClassGetName(klass))
                                 : std::string(ScriptingClassGetName(klass));
    // The script asset's lookup walks the manager's set, which only the main thread may do.
    int32_t context = 0;
    if (CurrentThreadIsMainThread())
    {
        if (ScriptingManager* manager = ScriptingManagerExists())
        {
            if (CorvaneScript* script = manager->FindScriptAssetByClass(klass))
                context = script->GetInstanceID();
        }
    }
    const std::string message = Format("Serialization depth limit exceeded at '%s'. There may be an object "
                                       "composition cycle in one or more of your serialized classes.",
                                       name.c_str());
    LogSink(message.c_str(), 0, "", 0, kLogModeError, context, 0);
}

// The basic types by type code; none for the others.
ScriptValueCommand ChooseByTypeCode(uint32_t typeCode)
{
    switch (typeCode)
    {
    case kScriptTypeBool:
    case kScriptTypeByte: return kValueCommandByte;
    case kScriptTypeChar:
    case kScriptTypeUInt16: return kValueCommandUInt16;
    case kScriptTypeSByte: return kValueCommandSByte;
    case kScriptTypeInt16: return kValueCommandInt16;
    case kScriptTypeInt32: return kValueCommandInt32;
    case kScriptTypeUInt32: return kValueCommandUInt32;
    case kScriptTypeInt64: return kValueCommandInt64;
    case kScriptTypeUInt64: return kValueCommandUInt64;
    case kScriptTypeFloat: return kValueCommandFloat;
    case kScriptTypeDouble: return kValueCommandDouble;
    case kScriptTypeString: return kValueCommandString;
    default: return kValueCommandNone;
    }
}

// The chooser's table, shared by single fields and array elements. The order of the tests matters:
// the type code first, then the engine's value types, enums, the engine's wrapper types, object
// references.
ScriptValueCommand ChooseValueCommand(ScriptingFieldPtr field, ScriptingClassPtr klass, uint32_t typeCode,
                                      const CoreScriptingClasses& core, ScriptFieldDescription& description,
                                      bool& holdsReferences)
{
    if (ScriptValueCommand basic = ChooseByTypeCode(typeCode); basic != kValueCommandNone)
    {
        if (typeCode == kScriptTypeBool)
            description.metaFlags |= kScriptBoolMetaFlag;
        else if (typeCode == kScriptTypeChar)
            description.metaFlags |= kScriptCharMetaFlag;
        return basic;
    }
    if (klass == nullptr)
        return kValueCommandNone;
    const struct
    {
        ScriptingClassPtr klass;
        ScriptValueCommand command;
    } valueTypes[] = {
        {core.vector3, kValueCommandVector3},       {core.vector2, kValueCommandVector2},
        {core.vector4, kValueCommandVector4},       {core.rect, kValueCommandRect},
        {core.quaternion, kValueCommandQuaternion}, {core.matrix4x4, kValueCommandMatrix4x4},
        {core.bounds, kValueCommandBounds},         {core.color, kValueCommandColor},
        {core.color32, kValueCommandColor32},       {core.layerMask, kValueCommandLayerMask},
    };
    for (const auto& entry : valueTypes)
    {
        if (entry.klass != nullptr && entry.klass == klass)
            return entry.command;
    }
    if (ScriptingClassIsEnum(klass))
    {
        const int underlying = ScriptingTypeGetTypeEnum(ScriptingClassGetEnumBaseType(klass));
        if (underlying == kScriptTypeInt32)
            return kValueCommandInt32;
        if (underlying == kScriptTypeByte)
            return kValueCommandByte;
        const std::string message = UnsupportedEnumTypeMessage(field);
        LogSink(message.c_str(), 0, "", 0, kLogModeError, 0, 0);
        return kValueCommandNone;
    }
    if (core.animationCurve != nullptr && klass == core.animationCurve)
        return kValueCommandAnimationCurve;
    if (core.gradient != nullptr && klass == core.gradient)
        return kValueCommandGradient;
    if (core.rectOffset != nullptr && klass == core.rectOffset)
        return kValueCommandRectOffset;
    if (IIMGUI* imgui = GetIMGUIModule())
    {
        ScriptingClassPtr guiStyle = imgui->GetGUIStyleClass();
        if (guiStyle != nullptr && klass == guiStyle)
        {
            holdsReferences = true;
            return kValueCommandGUIStyle;
        }
    }
    if (typeCode == kScriptTypeClass && DerivesFrom(klass, core.object))
    {
        holdsReferences = true;
        return kValueCommandObjectReference;
    }
    return kValueCommandNone;
}

// A nested class field: its record followed by the nested class's own list.
void AddNestedClassRange(const ScriptFieldCandidate& candidate, const ScriptFieldDescription& description,
                         ScriptFieldCommandList& list, const ScriptFieldCommandSet* commands)
{
    if (commands == nullptr || commands->nestedClass == nullptr)
        return;
    ScriptFieldCommandList nested;
    nested.depthLimitReported = list.depthLimitReported;
    const CommandListBuildState nestedState = {candidate.typeClass, candidate.core, candidate.depth + 1,
                                               candidate.kindCode};
    BuildScriptFieldCommands(nestedState, nested, false);
    if (TransferKindWantsReferencesOnly(candidate.kindCode) && nested.Empty())
        return;
    ScriptFieldCommand record = {};
    record.command = commands->nestedClass;
    record.description = description;
    record.rangeCount = static_cast<uint32_t>(nested.Size());
    list.Append(record);
    list.AppendRange(nested);
    list.depthLimitReported |= nested.depthLimitReported;
}

// An array of nested classes: the array record followed by the element class's list. The element
// list reports the depth limit on its own and passes nothing back.
void AddNestedArrayCommands(const ScriptFieldCandidate& element, ScriptFieldCommand& record,
                            ScriptFieldCommandList& list, const ScriptFieldCommandSet* commands)
{
    if (commands == nullptr || commands->nestedArrayElements == nullptr)
        return;
    ScriptFieldCommandList nested;
    const CommandListBuildState nestedState = {element.elementClass, element.core, element.depth, element.kindCode};
    BuildScriptFieldCommands(nestedState, nested, false);
    if (TransferKindWantsReferencesOnly(element.kindCode) && nested.Empty())
        return;
    record.elementCommand = commands->nestedArrayElements;
    record.rangeCount = static_cast<uint32_t>(nested.Size());
    record.elementTypeName = ScriptingClassGetName(element.elementClass);
    list.Append(record);
    list.AppendRange(nested);
}

ScriptingClassPtr ListElementClass(ScriptingClassPtr listClass)
{
    ScriptingFieldPtr items = ScriptingListGetItemsField(listClass);
    return items != nullptr ? ScriptingTypeGetDataClass(ScriptingFieldGetType(items)) : nullptr;
}

void AddArrayFieldCommand(const ScriptFieldCandidate& candidate, ScriptFieldCommandList& list,
                          const ScriptFieldCommandSet* commands)
{
    ScriptFieldCandidate element = candidate;
    element.elementClass = candidate.typeCode == kScriptTypeArray ? ScriptingTypeGetDataClass(candidate.type)
                                                                  : ListElementClass(candidate.typeClass);
    if (element.elementClass == nullptr || commands == nullptr || commands->array == nullptr)
        return;
    element.elementTypeCode = TypeCodeOfClass(element.elementClass);
    element.depth = candidate.depth + 1;

    ScriptFieldCommand record = {};
    record.command = commands->array;
    DescribeScriptField(record.description, candidate.field);
    record.description.metaFlags = candidate.metaFlags;
    record.description.elementClass = element.elementClass;
    record.description.elementTypeCode = element.elementTypeCode;

    bool holdsReferences = false;
    const ScriptValueCommand chosen = ChooseArrayElementCommand(element, record.description, holdsReferences);
    if (ScriptFieldCommandFunction elementCommand =
            FindScriptValueCommand(TransferKindNumber(candidate.kindCode), chosen, true))
    {
        if (TransferKindWantsReferencesOnly(candidate.kindCode) && !holdsReferences)
            return;
        record.elementCommand = elementCommand;
        list.Append(record);
        return;
    }
    if (chosen == kValueCommandNone &&
        (element.elementTypeCode == kScriptTypeValueType || element.elementTypeCode == kScriptTypeClass) &&
        IsSerializableNestedClass(element.elementClass))
        AddNestedArrayCommands(element, record, list, commands);
}

void AddFieldCommands(const ScriptFieldCandidate& candidate, ScriptFieldCommandList& list)
{
    const ScriptFieldCommandSet* commands = GetScriptFieldCommandSet(TransferKindNumber(candidate.kindCode));
    if (IsArrayOrListType(candidate.typeCode, candidate.typeClass))
    {
        AddArrayFieldCommand(candidate, list, commands);
        return;
    }
    ScriptFieldCommand record = {};
    DescribeScriptField(record.description, candidate.field);
    record.description.metaFlags = candidate.metaFlags;
    record.description.elementClass = candidate.typeClass;
    record.description.elementTypeCode = candidate.typeCode;

    bool holdsReferences = false;
    const ScriptValueCommand chosen = ChooseFieldCommand(candidate, record.description, holdsReferences);
    if (ScriptFieldCommandFunction command =
            FindScriptValueCommand(TransferKindNumber(candidate.kindCode), chosen, false))
    {
        if (TransferKindWantsReferencesOnly(candidate.kindCode) && !holdsReferences)
            return;
        record.command = command;
        list.Append(record);
        return;
    }
    if (chosen == kValueCommandNone &&
        (candidate.typeCode == kScriptTypeValueType || candidate.typeCode == kScriptTypeClass) &&
        IsSerializableNestedClass(candidate.typeClass))
        AddNestedClassRange(candidate, record.description, list, commands);
}

// A record for the callback method when the class implements the callback interface; the method
// is resolved on a blank instance, so an override in the class is found.
void AddSerializationCallbackCommand(ScriptingMethodPtr method, ScriptingClassPtr interfaceClass,
                                     ScriptingClassPtr klass, ScriptFieldCommandList& list, bool isAfter, bool isBefore,
                                     const ScriptFieldCommandSet* commands)
{
    if (commands == nullptr || commands->serializationCallback == nullptr || method.IsNull() ||
        interfaceClass == nullptr || !ScriptingClassIsSubclassOf(klass, interfaceClass))
        return;
    ScriptingObjectPtr blank = ScriptingObjectNew(klass);
    if (blank == nullptr)
        return;
    ScriptingMethodPtr implementation = ScriptingObjectGetVirtualMethod(blank, method);
    if (implementation.IsNull())
        return;
    ScriptFieldCommand record = {};
    record.command = commands->serializationCallback;
    record.callbackMethod = implementation;
    record.isBeforeCallback = isBefore ? 1 : 0;
    record.isAfterCallback = isAfter ? 1 : 0;
    list.Append(record);
}
}

bool IsArrayOrListType(uint32_t typeCode, ScriptingClassPtr klass)
{
    return typeCode == kScriptTypeArray || (klass != nullptr && ScriptingClassIsGenericList(klass));
}

void DescribeScriptField(ScriptFieldDescription& description, ScriptingFieldPtr field)
{
    ScriptingTypePtr type = ScriptingFieldGetType(field);
    description.field = field;
    description.name = ScriptingFieldGetName(field);
    description.typeClass = ScriptingTypeGetClass(type);
    description.typeName = description.typeClass != nullptr ? ScriptingClassGetName(description.typeClass) : "";
    description.typeCode = static_cast<uint32_t>(ScriptingTypeGetTypeEnum(type));
    description.offset = static_cast<uint32_t>(ScriptingFieldGetOffset(field));
}

bool ScriptFieldIsSerializable(ScriptFieldCommandList& list, ScriptingClassPtr klass, int32_t depth,
                               ScriptFieldCandidate& candidate, const CoreScriptingClasses* core)
{
    candidate.metaFlags = kScriptFieldMetaFlag;
    if ((candidate.fieldFlags & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized)) != 0)
        return false;
    if (candidate.typeCode == kScriptTypeClass)
    {
        const ScriptingManager* manager = ScriptingManagerExists();
        ScriptingClassPtr delegateClass = manager != nullptr ? manager->GetCommonClasses().multicastDelegate : nullptr;
        if (DerivesFrom(candidate.typeClass, delegateClass))
            return false;
        if (candidate.typeClass == klass && !DerivesFrom(klass, CoreOrEmpty(core).object))
            return false;
    }
    if (depth >= kScriptSerializationDepthLimit &&
        (candidate.typeCode == kScriptTypeClass || IsArrayOrListType(candidate.typeCode, candidate.typeClass)))
    {
        if (list.depthLimitReported == 0)
        {
            LogDepthLimit(klass);
            list.depthLimitReported = 1;
        }
        return false;
    }
    if (candidate.name == nullptr || strchr(candidate.name, '.') != nullptr)
        return false;
    if ((candidate.fieldFlags & kFieldAccessMask) == kFieldAccessPublic)
        return true;
    const CoreScriptingClasses& classes = CoreOrEmpty(core);
    if (classes.serializePrivateVariables != nullptr &&
        ScriptingClassHasAttribute(klass, classes.serializePrivateVariables))
        return true;
    return classes.serializeField != nullptr && ScriptingFieldHasAttribute(candidate.field, classes.serializeField);
}

bool PrepareScriptFieldCandidate(ScriptFieldCandidate& candidate, ScriptingFieldPtr field, ScriptingClassPtr klass,
                                 const CommandListBuildState& state, ScriptFieldCommandList& list)
{
    candidate = {};
    candidate.field = field;
    candidate.type = ScriptingFieldGetType(field);
    candidate.typeClass = ScriptingTypeGetClass(candidate.type);
    candidate.typeCode = static_cast<uint32_t>(ScriptingTypeGetTypeEnum(candidate.type));
    candidate.fieldFlags = ScriptingFieldGetFlags(field);
    candidate.name = ScriptingFieldGetName(field);
    candidate.kindCode = state.kindCode;
    candidate.depth = state.depth;
    candidate.core = state.core;
    return ScriptFieldIsSerializable(list, klass, state.depth, candidate, state.core);
}

ScriptValueCommand ChooseFieldCommand(const ScriptFieldCandidate& candidate, ScriptFieldDescription& description,
                                      bool& holdsReferences)
{
    holdsReferences = false;
    const ScriptFieldCommandSet* commands = GetScriptFieldCommandSet(TransferKindNumber(candidate.kindCode));
    if (candidate.typeCode == kScriptTypeBool && commands != nullptr && commands->hasOwnBoolCommand)
        return kValueCommandBool;
    return ChooseValueCommand(candidate.field, candidate.typeClass, candidate.typeCode, CoreOrEmpty(candidate.core),
                              description, holdsReferences);
}

ScriptValueCommand ChooseArrayElementCommand(const ScriptFieldCandidate& candidate, ScriptFieldDescription& description,
                                             bool& holdsReferences)
{
    holdsReferences = false;
    return ChooseValueCommand(candidate.field, candidate.elementClass, candidate.elementTypeCode,
                              CoreOrEmpty(candidate.core), description, holdsReferences);
}

void BuildScriptFieldCommands(const CommandListBuildState& state, ScriptFieldCommandList& list, bool skipCallbacks)
{
    const CoreScriptingClasses& core = CoreOrEmpty(state.core);
    const ScriptFieldCommandSet* commands = GetScriptFieldCommandSet(TransferKindNumber(state.kindCode));
    if (!skipCallbacks)
        AddSerializationCallbackCommand(core.onBeforeSerialize, core.iSerializationCallbackReceiver, state.klass, list,
                                        false, true, commands);

    ScriptingClassPtr base = ScriptingClassGetParent(state.klass);
    if (base != nullptr && base != core.corvaneBehaviour && base != core.scriptableObject && base != core.object)
    {
        CommandListBuildState baseState = state;
        baseState.klass = base;
        BuildScriptFieldCommands(baseState, list, true);
    }

    std::vector<ScriptingFieldPtr> fields;
    ScriptingClassGetFields(state.klass, fields);
    for (ScriptingFieldPtr field : fields)
    {
        ScriptFieldCandidate candidate;
        if (PrepareScriptFieldCandidate(candidate, field, state.klass, state, list))
            AddFieldCommands(candidate, list);
    }

    if (!skipCallbacks)
        AddSerializationCallbackCommand(core.onAfterDeserialize, core.iSerializationCallbackReceiver, state.klass, list,
                                        true, false, commands);
}
