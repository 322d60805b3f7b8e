/*
 * Registers the runtime metadata for the base library's disposal and collection interfaces, along
 * with the DictionaryEntry value type. There is no behaviour here: an entry gives the interface's
 * name, the interfaces it extends and the signatures of its abstract methods. Classes elsewhere
 * supply the implementations, and a call through an interface finds them by method name. The
 * strings and signatures are therefore a contract with those classes, and changing one here
 * without the other breaks the match.
 */
#include "Platform/Corvane/System/Interfaces.h"

using namespace corvane;
using corvane::Object;

// Inherited methods are left to the parent and not repeated: IList and IDictionary extend
// ICollection, which brings get_Count, and that extends IEnumerable, which brings GetEnumerator.
// In the same way IDictionaryEnumerator gets MoveNext, get_Current and Reset from IEnumerator.
// Properties appear as get_ and set_ methods. get_Entry returns a DictionaryEntry by value,
// whereas get_Key and get_Value hand out object references.
CORVANE_DEFINE_INTERFACE(System::IDisposable, CoreLibrary, "System", "IDisposable", kClassPublic,
                         AbstractMethod<void()>("Dispose"))
CORVANE_DEFINE_INTERFACE(System::Collections::IEnumerator, CoreLibrary, "System.Collections", "IEnumerator",
                         kClassPublic, AbstractMethod<bool()>("MoveNext"), AbstractMethod<Object*()>("get_Current"),
                         AbstractMethod<void()>("Reset"))
CORVANE_DEFINE_INTERFACE(System::Collections::IEnumerable, CoreLibrary, "System.Collections", "IEnumerable",
                         kClassPublic, AbstractMethod<Object*()>("GetEnumerator"))
CORVANE_DEFINE_INTERFACE(System::Collections::ICollection, CoreLibrary, "System.Collections", "ICollection",
                         kClassPublic, Implements<System::Collections::IEnumerable>(),
                         AbstractMethod<int32_t()>("get_Count"))
CORVANE_DEFINE_INTERFACE(System::Collections::IList, CoreLibrary, "System.Collections", "IList", kClassPublic,
                         Implements<System::Collections::ICollection>(), AbstractMethod<Object*(int32_t)>("get_Item"),
                         AbstractMethod<void(int32_t, Object*)>("set_Item"), AbstractMethod<int32_t(Object*)>("Add"),
                         AbstractMethod<void()>("Clear"), AbstractMethod<bool(Object*)>("Contains"),
                         AbstractMethod<int32_t(Object*)>("IndexOf"), AbstractMethod<void(int32_t, Object*)>("Insert"),
                         AbstractMethod<void(Object*)>("Remove"), AbstractMethod<void(int32_t)>("RemoveAt"))
CORVANE_DEFINE_INTERFACE(System::Collections::IDictionary, CoreLibrary, "System.Collections", "IDictionary",
                         kClassPublic, Implements<System::Collections::ICollection>(),
                         AbstractMethod<Object*(Object*)>("get_Item"),
                         AbstractMethod<void(Object*, Object*)>("set_Item"),
                         AbstractMethod<void(Object*, Object*)>("Add"), AbstractMethod<bool(Object*)>("Contains"),
                         AbstractMethod<void(Object*)>("Remove"), AbstractMethod<void()>("Clear"))
CORVANE_DEFINE_INTERFACE(System::Collections::IDictionaryEnumerator, CoreLibrary, "System.Collections",
                         "IDictionaryEnumerator", kClassPublic, Implements<System::Collections::IEnumerator>(),
                         AbstractMethod<Object*()>("get_Key"), AbstractMethod<Object*()>("get_Value"),
                         AbstractMethod<System::Collections::DictionaryEntry()>("get_Entry"))
CORVANE_DEFINE_VALUE_TYPE(System::Collections::DictionaryEntry, 16, CoreLibrary, "System.Collections",
                          "DictionaryEntry", kClassPublic | kClassSerializable, CORVANE_FIELD(_key, kFieldPrivate),
                          CORVANE_FIELD(_value, kFieldPrivate))
