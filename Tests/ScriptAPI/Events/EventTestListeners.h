#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Events/ScriptEvent.h"
#include "ScriptAPI/Objects/Object.h"

#include <string>
#include <vector>

namespace EventTestListeners
{
// Every listener call of the event tests, as "tag:what".
std::vector<std::string>& CallLog();

// A base whose private method derived targets still offer to stored listeners.
class ListenerBase : public KestrumEngine::Object
{
    CORVANE_CLASS(ListenerBase, KestrumEngine::Object)
    int32_t m_Tag = 0;
    void Record(const std::string& what) { CallLog().push_back(std::to_string(m_Tag) + ":" + what); }
    void PrivateHello() { Record("private hello"); } // registered as private
};

// An engine object that a fixed-object listener may receive.
class Thing : public KestrumEngine::Object
{
    CORVANE_CLASS(Thing, KestrumEngine::Object)
};

class Listener : public ListenerBase
{
    CORVANE_CLASS(Listener, ListenerBase)
    void OnNothing() { Record("nothing"); }
    void OnInt(int32_t value) { Record("int " + std::to_string(value)); }
    void OnFloat(float value) { Record("float " + std::to_string(value)); }
    void OnText(corvane::String* value) { Record("text " + (value != nullptr ? value->ToUtf8() : "null")); }
    void OnFlag(bool value) { Record(value ? "flag true" : "flag false"); }
    void OnEngineObject(KestrumEngine::Object* value)
    {
        Record("object " + (value != nullptr ? std::to_string(value->m_InstanceID) : "null"));
    }
    void OnThing(Thing* value) { Record("thing " + (value != nullptr ? std::to_string(value->m_InstanceID) : "null")); }
    void TakesAnything(corvane::Object*) { Record("anything"); }
};

// A listener that changes the event it listens to while it is raised. The event and callback
// live in static data, which the collector scans.
class Meddler : public ListenerBase
{
    CORVANE_CLASS(Meddler, ListenerBase)
    void RemoveLater()
    {
        Record("remove later");
        s_Event->RemoveListener(s_Callback->get_Target(), s_Callback->GetMethod());
    }
    void AddAnother()
    {
        Record("add another");
        s_Event->AddListener(s_Callback);
    }
    void RaiseNested()
    {
        Record("raise nested");
        if (s_Depth++ > 0)
            return;
        s_Event->AddListener(s_Callback);
        s_Event->Invoke();
    }

    static inline KestrumEngine::ScriptEvent<>* s_Event = nullptr;
    static inline KestrumEngine::ScriptEventCallback<>* s_Callback = nullptr;
    static inline int s_Depth = 0;
};

// A twin as the engine leaves it: alive, or destroyed.
template<class T>
T* MakeTwin(int32_t instanceID, bool alive = true)
{
    static int engineObjectStandIn = 0;
    auto* twin = static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
    twin->m_InstanceID = instanceID;
    twin->m_CachedPtr = alive ? &engineObjectStandIn : nullptr;
    return twin;
}
}
