#pragma once

// The names of the platform's Java classes and methods that the bridge relies on.
namespace KestrumEngine::JavaNames
{
inline constexpr char kObjectClass[] = "java/lang/Object";
inline constexpr char kStringClass[] = "java/lang/String";
inline constexpr char kClassOfClasses[] = "java/lang/Class";
inline constexpr char kRunnableInterface[] = "java/lang/Runnable";
inline constexpr char kObjectDescriptor[] = "Ljava/lang/Object;";
inline constexpr char kStringDescriptor[] = "Ljava/lang/String;";
inline constexpr char kClassDescriptor[] = "Ljava/lang/Class;";
inline constexpr char kRunnableDescriptor[] = "Ljava/lang/Runnable;";
// Class.forName(String), Object.getClass(), Class.getName().
inline constexpr char kClassLookupMethod[] = "forName";
inline constexpr char kClassQueryMethod[] = "getClass";
inline constexpr char kClassNameMethod[] = "getName";
// The player's reflection helper and its four static look-ups; the second finds methods.
inline constexpr char kReflectionHelperClass[] = "com/kestrum/player/ReflectionHelper";
struct HelperMethod
{
    const char* name;
    const char* descriptor;
};
inline constexpr HelperMethod kHelperMethods[4] = {
    {"findConstructor", "(Ljava/lang/Class;[Ljava/lang/Class;)Ljava/lang/reflect/Constructor;"},
    {"findMethod", "(Ljava/lang/Class;Ljava/lang/String;Ljava/lang/String;Z)Ljava/lang/reflect/Method;"},
    {"findField", "(Ljava/lang/Class;Ljava/lang/String;Ljava/lang/String;Z)Ljava/lang/reflect/Field;"},
    {"createProxy", "(JLjava/lang/Class;)Ljava/lang/Object;"},
};
}
