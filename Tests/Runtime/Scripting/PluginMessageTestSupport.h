#pragma once

#include "Tests/Runtime/Scripting/ScriptManagerTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace Kestrum
{
class GameObject;
}

// A script manager with the full fixture API, the scene graph started, and a message receiver
// installed that records "Object.Method(argument)" for every delivery. Method "NoReceiver" is
// refused; a hook runs inside each delivery.
class PluginMessageTest : public ScriptManagerTest
{
public:
    static std::vector<std::string>& Deliveries();
    static std::function<void(const std::string& delivery)>& OnDelivery();

protected:
    void SetUp() override;
    void TearDown() override;

    Kestrum::GameObject* MakeObject(const char* name, Kestrum::GameObject* parent = nullptr, bool active = true);

    std::vector<Kestrum::GameObject*> m_Roots;
};
