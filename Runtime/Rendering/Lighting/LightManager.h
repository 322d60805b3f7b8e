#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"

class Light;

// Every light that is enabled on an active game object, in the order they joined.
class LightManager
{
public:
    // Appends the light, moving it to the end when it is in the list already.
    void AddLight(ListNode<Light>& node) { m_Lights.push_back(node); }
    void RemoveLight(ListNode<Light>& node) { node.RemoveFromList(); }
    List<Light>& GetAllLights() { return m_Lights; }

private:
    List<Light> m_Lights;
};

// Null before CreateLightManager and after DestroyLightManager.
LightManager* GetLightManager();
void CreateLightManager();
// Lights still in the list are unlinked.
void DestroyLightManager();
