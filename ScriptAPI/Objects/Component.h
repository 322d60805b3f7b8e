/*
 * Declares the script-side component and the behaviour built on it, and settles which route each
 * call takes. Most searches and the tag accessors go through Owner to the game object, which
 * raises when there is none. Lookup by name, the fast path, list filling on the component itself,
 * tag comparison and messages go directly to the engine. The templates turn a C++ type into its
 * script type and hand over to the same untyped searches or to the game object's own templates.
 */
#pragma once

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"

namespace KestrumEngine
{
// A part of a game object. Its searches and messages forward to the owning game object; a component
// without one raises the null-reference exception.
class Component : public Object
{
    CORVANE_CLASS(Component, Object)
    GameObject* get_gameObject();
    Transform* get_transform();

    // Goes through the owner, unlike the overload by name and the template below, which call the
    // engine with the component itself.
    Component* GetComponent(System::Type* type) { return Owner()->GetComponent(type); }
    Component* GetComponentFastPath(System::Type* type);
    Component* GetComponent(corvane::String* typeName);
    Component* GetComponentInChildren(System::Type* type, bool includeInactive = false)
    {
        return Owner()->GetComponentInChildren(type, includeInactive);
    }
    corvane::Array<Component*>* GetComponentsInChildren(System::Type* type, bool includeInactive = false)
    {
        return Owner()->GetComponentsInChildren(type, includeInactive);
    }
    Component* GetComponentInParent(System::Type* type) { return Owner()->GetComponentInParent(type); }
    corvane::Array<Component*>* GetComponentsInParent(System::Type* type, bool includeInactive = false)
    {
        return Owner()->GetComponentsInParent(type, includeInactive);
    }
    corvane::Array<Component*>* GetComponents(System::Type* type) { return Owner()->GetComponents(type); }
    // The untyped list form; the template further down reaches the same engine call with the type
    // taken from its list.
    void GetComponents(System::Type* type, corvane::Object* results) { GetComponentsForListInternal(type, results); }
    void GetComponentsForListInternal(System::Type* type, corvane::Object* results);
    corvane::String* get_tag() { return Owner()->get_tag(); }
    void set_tag(corvane::String* tag) { Owner()->set_tag(tag); }
    bool CompareTag(corvane::String* tag);

    // With the name alone, the message carries a null value and requires a receiver.
    void SendMessage(corvane::String* methodName, corvane::Object* value = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // Lets the options follow the name directly. A literal nullptr as second argument still
    // selects the overload above, since it cannot convert to the enum.
    void SendMessage(corvane::String* methodName, SendMessageOptions options)
    {
        SendMessage(methodName, nullptr, options);
    }
    void SendMessageUpwards(corvane::String* methodName, corvane::Object* value = nullptr,
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(corvane::String* methodName, SendMessageOptions options)
    {
        SendMessageUpwards(methodName, nullptr, options);
    }
    // There is no shorthand with name and options here: to pass options, give the value too, null
    // if there is none.
    void BroadcastMessage(corvane::String* methodName, corvane::Object* value = nullptr,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Uses the fast path, so neither Owner nor its exception is involved. The plain cast is enough
    // because the type searched for is T itself.
    template<class T>
    T* GetComponent()
    {
        return static_cast<T*>(GetComponentFastPath(TypeOf<T>()));
    }
    template<class T>
    T* GetComponentInChildren(bool includeInactive = false)
    {
        // The search returns the base type, so the result is brought to T through StrictCast
        // rather than the unchecked cast used on the fast path.
        return StrictCast<T>(GetComponentInChildren(TypeOf<T>(), includeInactive));
    }
    template<class T>
    T* GetComponentInParent()
    {
        return StrictCast<T>(GetComponentInParent(TypeOf<T>()));
    }
    template<class T>
    corvane::Array<T*>* GetComponents()
    {
        // The game object's template supplies the array typed by T; an array of base components
        // could not simply be cast to it.
        return Owner()->GetComponents<T>();
    }
    template<class T>
    corvane::Array<T*>* GetComponentsInChildren(bool includeInactive = false)
    {
        return Owner()->GetComponentsInChildren<T>(includeInactive);
    }
    template<class T>
    corvane::Array<T*>* GetComponentsInParent(bool includeInactive = false)
    {
        return Owner()->GetComponentsInParent<T>(includeInactive);
    }
    // The list-filling searches (GameObject's); the own-object form searches inactive ones too.
    template<class T>
    void GetComponents(System::Collections::Generic::List<T*>* results)
    {
        // The type searched for and the list's element type both come from T, so the two cannot
        // disagree.
        GetComponentsForListInternal(TypeOf<T>(), results);
    }
    template<class T>
    void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        Owner()->GetComponentsInChildren<T>(includeInactive, results);
    }
    template<class T>
    void GetComponentsInChildren(System::Collections::Generic::List<T*>* results)
    {
        // Leaves inactive objects out, matching the default of the array form.
        GetComponentsInChildren<T>(false, results);
    }
    template<class T>
    void GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        Owner()->GetComponentsInParent<T>(includeInactive, results);
    }

private:
    // The owning game object; null raises the null-reference exception.
    GameObject* Owner();
};

// A component that can be switched on and off. Its own flag and the combined active-and-enabled
// state are separate engine queries, so setting the first does not by itself tell the second.
class Behaviour : public Component
{
    CORVANE_CLASS(Behaviour, Component)
    bool get_enabled();
    void set_enabled(bool enabled);
    bool get_isActiveAndEnabled();
};
}
