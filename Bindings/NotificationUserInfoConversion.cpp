/*
 * Converts user info by recursion in both directions: towards scripts the platform value's kind
 * picks the converter, towards the platform the script object's class does. Script collections are
 * read and filled only through their own script methods, found by name with FindCollectionMethod
 * and run through Call or a direct invocation, so an exception thrown inside a collection reaches
 * the calling script. Each step into a collection passes depth + 1, and the public converters that
 * can recurse check it first, which bounds the recursion. Values without a counterpart either
 * raise or are left out of their collection, depending on the kind.
 */
#include "Bindings/NotificationUserInfoConversion.h"

#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/CommonScriptingClasses.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cmath>
#include <string>

namespace
{
using services::PlatformValue;
using Kind = PlatformValue::Kind;

// One tick is 100 nanoseconds, so a second has ten million.
constexpr double kTicksPerSecond = 10000000.0;

// Being noreturn lets the converters end with this call instead of a return value.
[[noreturn]] void RaiseInvalidUserInfo()
{
    RaiseKestrumException("%s", "Invalid key/value type.");
}

// The outermost value has depth 0, so depths 0 to 31 pass and 32 raises. Plain values count as
// well: a string inside 32 nested arrays sits at depth 32 and is refused, while 32 nested arrays
// with an empty innermost one pass.
void CheckNesting(int depth)
{
    if (depth >= kMaxUserInfoNesting)
        RaiseInvalidUserInfo();
}

const CommonScriptingClasses& Common()
{
    return GetScriptingManager().GetCommonClasses();
}

// A null class on either side counts as no match, so a class absent from the table is never
// dereferenced.
bool Derives(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && klass->IsSubclassOf(*base, true);
}

ScriptingObjectPtr NewWithDefaultConstructor(ScriptingClassPtr klass)
{
    // Allocation alone leaves the fields zeroed. The constructor must run before the first Add,
    // since ArrayList and Hashtable set up their storage there.
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    ScriptingObjectRunConstructor(object);
    return object;
}

// The method by name and parameter count on the object's class and its bases, else the explicit
// implementation of the interface method ("<interface>.<name>").
ScriptingMethodPtr FindCollectionMethod(ScriptingObjectPtr object, const char* name, int parameterCount,
                                        const char* explicitInterface = nullptr)
{
    ScriptingClassPtr klass = ScriptingObjectGetClass(object);
    ScriptingMethodPtr method = ScriptingFindMethod(klass, name, parameterCount, kFindMethodNoStatic);
    if (method == nullptr && explicitInterface != nullptr)
    {
        // C# names an explicit implementation after its interface, so get_Key becomes
        // "System.Collections.IDictionaryEnumerator.get_Key".
        const std::string explicitName = std::string(explicitInterface) + "." + name;
        method = ScriptingFindMethod(klass, explicitName.c_str(), parameterCount, kFindMethodNoStatic);
    }
    // A collection lacking the method is reported like any other unsupported value, so callers
    // never receive null.
    if (method == nullptr)
        RaiseInvalidUserInfo();
    return method;
}

// Runs the method on the object; a script exception it raises is raised on to the caller.
ScriptingObjectPtr Call(ScriptingObjectPtr object, ScriptingMethodPtr method, ScriptingObjectPtr first = nullptr,
                        ScriptingObjectPtr second = nullptr, int argumentCount = 0)
{
    // argumentCount alone decides what is passed; a null argument does not shorten the list. A
    // caller giving first or second must also give the count, or the method is invoked without
    // them.
    ScriptingInvocation invocation(method);
    invocation.object = object;
    invocation.logException = false;
    if (argumentCount >= 1)
        invocation.arguments.AddObject(first);
    if (argumentCount >= 2)
        invocation.arguments.AddObject(second);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception != nullptr)
        RaiseManagedException(exception);
    return result;
}

// A null result reads as false, which ends a MoveNext loop instead of unboxing null.
bool CallReturningBool(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    ScriptingObjectPtr boxed = Call(object, method);
    return boxed != nullptr && *static_cast<const bool*>(ScriptingUnbox(boxed));
}

// Enumerators of value type come back boxed; the box is called on as the enumerator.
ScriptingObjectPtr GetEnumerator(ScriptingObjectPtr collection, const char* explicitInterface)
{
    ScriptingObjectPtr enumerator =
        Call(collection, FindCollectionMethod(collection, "GetEnumerator", 0, explicitInterface));
    if (enumerator == nullptr)
        RaiseInvalidUserInfo();
    return enumerator;
}

// Nothing here checks that T fits klass, so each caller must pair them correctly, such as int64_t
// with the Int64 class.
template<class T>
ScriptingObjectPtr Box(ScriptingClassPtr klass, T value)
{
    return ScriptingBox(klass, &value);
}

ScriptingObjectPtr ConvertNumber(const PlatformValue& number)
{
    // The code is an Objective-C type encoding. Only the five single letters below have a script
    // form; any other gives null, and the enclosing collection then drops the entry.
    const std::string& code = number.TypeCode();
    if (code.size() != 1)
        return nullptr;
    switch (code[0])
    {
    case 'c': return Box(Common().boolean, number.BoolValue());
    case 'd': return Box(Common().doubleClass, number.DoubleValue());
    case 'f': return Box(Common().single, number.FloatValue());
    case 'i': return Box(Common().int32, number.IntValue());
    case 'q': return Box(Common().int64, number.IntegerValue());
    default: return nullptr;
    }
}

ScriptingObjectPtr ConvertDate(double secondsSinceReferenceDate)
{
    // NaN needs the isfinite test, because comparing it with the limit gives false and casting it
    // to an integer is undefined.
    const double ticks = secondsSinceReferenceDate * kTicksPerSecond;
    // Dates beyond what a DateTime holds are not a value scripts can receive.
    if (!std::isfinite(ticks) || std::fabs(ticks) > 9.0e18)
        RaiseInvalidUserInfo();
    System::DateTime date{};
    // The cast drops fractions of a tick. For 1.5 seconds, 15,000,000 ticks are added to the
    // reference date.
    date.Construct(static_cast<int64_t>(ticks) + kReferenceDateTicks);
    return ScriptingBox(Common().dateTime, &date);
}

ScriptingObjectPtr ConvertArray(const PlatformValue& array, int depth)
{
    ScriptingObjectPtr list = NewWithDefaultConstructor(Common().arrayList);
    ScriptingMethodPtr add = FindCollectionMethod(list, "Add", 1);
    for (const PlatformValue& element : array.Elements())
    {
        // Elements without a script form are skipped, so later ones move up: three elements with
        // an unsupported second give a list of two.
        if (ScriptingObjectPtr converted = ConvertFoundationToScript(element, depth + 1))
            Call(list, add, converted, nullptr, 1);
    }
    return list;
}

// Each byte is boxed as a Byte, which is how ConvertScriptList recognises data on the way back.
// Empty data leaves no such mark and returns as an empty array.
ScriptingObjectPtr ConvertData(const PlatformValue& data)
{
    ScriptingObjectPtr list = NewWithDefaultConstructor(Common().arrayList);
    ScriptingMethodPtr add = FindCollectionMethod(list, "Add", 1);
    for (uint8_t byte : data.Bytes())
        Call(list, add, Box(Common().byteClass, byte), nullptr, 1);
    return list;
}

// Called once the first element is known to be a byte. Every other element must be one too: a null
// or an Int32 further on raises, although an ordinary list leaves nulls out.
PlatformValue ConvertByteList(ScriptingObjectPtr list, int32_t count)
{
    std::vector<uint8_t> bytes;
    // The count only reserves space; the enumerator decides how many bytes are read.
    bytes.reserve(static_cast<size_t>(count));
    ScriptingObjectPtr enumerator = GetEnumerator(list, "System.Collections.Generic.IEnumerable`1");
    ScriptingMethodPtr moveNext = FindCollectionMethod(enumerator, "MoveNext", 0);
    ScriptingMethodPtr current = FindCollectionMethod(enumerator, "get_Current", 0);
    while (CallReturningBool(enumerator, moveNext))
    {
        ScriptingObjectPtr element = Call(enumerator, current);
        if (element == nullptr || ScriptingObjectGetClass(element) != Common().byteClass)
            RaiseInvalidUserInfo();
        bytes.push_back(*static_cast<const uint8_t*>(ScriptingUnbox(element)));
    }
    return PlatformValue::Data(std::move(bytes));
}

PlatformValue ConvertScriptList(ScriptingObjectPtr list, int depth)
{
    ScriptingObjectPtr boxedCount =
        Call(list, FindCollectionMethod(list, "get_Count", 0, "System.Collections.Generic.ICollection`1"));
    const int32_t count = boxedCount != nullptr ? *static_cast<const int32_t*>(ScriptingUnbox(boxedCount)) : 0;
    ScriptingMethodPtr getItem = FindCollectionMethod(list, "get_Item", 1, "System.Collections.Generic.IList`1");
    if (count > 0)
    {
        // Call passes only object arguments, so the integer index needs its own invocation, with
        // the same handling of exceptions.
        ScriptingInvocation first(getItem);
        first.object = list;
        first.logException = false;
        first.arguments.AddInt(0);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr element = first.Invoke(&exception);
        if (exception != nullptr)
            RaiseManagedException(exception);
        // The first element alone decides between data and array. A list that starts with
        // something else and holds a byte later raises, as a single byte has no platform form.
        if (element != nullptr && ScriptingObjectGetClass(element) == Common().byteClass)
            return ConvertByteList(list, count);
    }
    PlatformValue array = PlatformValue::Array();
    ScriptingObjectPtr enumerator = GetEnumerator(list, "System.Collections.Generic.IEnumerable`1");
    ScriptingMethodPtr moveNext = FindCollectionMethod(enumerator, "MoveNext", 0);
    ScriptingMethodPtr current = FindCollectionMethod(enumerator, "get_Current", 0);
    while (CallReturningBool(enumerator, moveNext))
    {
        PlatformValue element = ConvertScriptToFoundation(Call(enumerator, current), depth + 1);
        if (!element.Is(Kind::kNull))
            array.Append(std::move(element));
    }
    return array;
}

template<class T>
T Unboxed(ScriptingObjectPtr boxed)
{
    return *static_cast<const T*>(ScriptingUnbox(boxed));
}
}

ScriptingObjectPtr ConvertFoundationDictionaryToScript(const PlatformValue* dictionary, int depth)
{
    CheckNesting(depth);
    ScriptingObjectPtr table = NewWithDefaultConstructor(Common().hashtable);
    if (dictionary == nullptr)
        return table;
    ScriptingMethodPtr add = FindCollectionMethod(table, "Add", 2);
    for (const PlatformValue::Entry& entry : dictionary->Entries())
    {
        // Only string keys are accepted, and one other key rejects the whole dictionary instead of
        // being skipped.
        if (!entry.first.Is(Kind::kString))
            RaiseInvalidUserInfo();
        ScriptingStringPtr key = ScriptingStringNew(entry.first.Text());
        ScriptingObjectPtr value = ConvertFoundationToScript(entry.second, depth + 1);
        // Hashtable.Add throws on a null key, and a null value stands for a number without a
        // script form, so such an entry is left out.
        if (key != nullptr && value != nullptr)
            Call(table, add, key, value, 2);
    }
    return table;
}

ScriptingObjectPtr ConvertFoundationToScript(const PlatformValue& value, int depth)
{
    CheckNesting(depth);
    switch (value.GetKind())
    {
    // The depth is passed on unchanged because this is still the same value; only its entries lie
    // one level deeper.
    case Kind::kDictionary: return ConvertFoundationDictionaryToScript(&value, depth);
    case Kind::kArray: return ConvertArray(value, depth);
    case Kind::kString: return ScriptingStringNew(value.Text());
    case Kind::kData: return ConvertData(value);
    case Kind::kDate: return ConvertDate(value.Seconds());
    case Kind::kNumber: return ConvertNumber(value);
    case Kind::kNull: break;
    }
    RaiseInvalidUserInfo();
}

PlatformValue ConvertScriptStringToFoundation(ScriptingStringPtr text)
{
    return PlatformValue::String(ScriptingStringToStdString(text));
}

PlatformValue ConvertScriptDictionaryToFoundation(ScriptingObjectPtr dictionary, int depth)
{
    CheckNesting(depth);
    PlatformValue result = PlatformValue::Dictionary();
    if (dictionary == nullptr)
        return result;
    ScriptingObjectPtr enumerator = GetEnumerator(dictionary, nullptr);
    ScriptingMethodPtr moveNext = FindCollectionMethod(enumerator, "MoveNext", 0);
    // The generic Dictionary's enumerator implements these getters explicitly, so the interface
    // name is needed to find them. Hashtable's enumerator has them as public methods.
    ScriptingMethodPtr getKey =
        FindCollectionMethod(enumerator, "get_Key", 0, "System.Collections.IDictionaryEnumerator");
    ScriptingMethodPtr getValue =
        FindCollectionMethod(enumerator, "get_Value", 0, "System.Collections.IDictionaryEnumerator");
    while (CallReturningBool(enumerator, moveNext))
    {
        ScriptingObjectPtr key = Call(enumerator, getKey);
        if (key == nullptr || !Derives(ScriptingObjectGetClass(key), Common().string))
            RaiseInvalidUserInfo();
        PlatformValue converted = ConvertScriptToFoundation(Call(enumerator, getValue), depth + 1);
        // An entry with a null value is dropped together with its key, so the result never holds
        // the null value.
        if (!converted.Is(Kind::kNull))
            result.Set(ConvertScriptStringToFoundation(static_cast<ScriptingStringPtr>(key)), std::move(converted));
    }
    return result;
}

// The order of the tests matters: an object that is both a dictionary and a list is converted as a
// dictionary. Collections and strings match by derivation, value types by exact class, so an enum
// raises even though it is stored as an Int32.
PlatformValue ConvertScriptToFoundation(ScriptingObjectPtr value, int depth)
{
    CheckNesting(depth);
    if (value == nullptr)
        return PlatformValue::Null();
    const CommonScriptingClasses& common = Common();
    ScriptingClassPtr klass = ScriptingObjectGetClass(value);
    if (Derives(klass, common.iDictionary))
        return ConvertScriptDictionaryToFoundation(value, depth);
    if (Derives(klass, common.iList))
        return ConvertScriptList(value, depth);
    if (Derives(klass, common.string))
        return ConvertScriptStringToFoundation(static_cast<ScriptingStringPtr>(value));
    if (klass == common.dateTime)
    {
        // Platform dates count in UTC, so local times are converted first. One second past the
        // reference date leaves 10,000,000 ticks, which gives 1.0.
        const int64_t ticks = Unboxed<System::DateTime>(value).ToUniversalTime().get_Ticks();
        return PlatformValue::Date(static_cast<double>(ticks - kReferenceDateTicks) / kTicksPerSecond);
    }
    if (klass == common.int32)
        return PlatformValue::Int32(Unboxed<int32_t>(value));
    if (klass == common.int64)
        return PlatformValue::Int64(Unboxed<int64_t>(value));
    if (klass == common.single)
        return PlatformValue::Float(Unboxed<float>(value));
    if (klass == common.doubleClass)
        return PlatformValue::Double(Unboxed<double>(value));
    if (klass == common.boolean)
        return PlatformValue::Bool(Unboxed<bool>(value));
    RaiseInvalidUserInfo();
}
