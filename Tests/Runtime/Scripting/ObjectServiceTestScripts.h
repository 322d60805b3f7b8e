#pragma once

#include "EngineApiFixture.h"

#include <functional>
#include <string>
#include <vector>

// Script classes of the object-service and object-model native tests, in "ScriptingTests.dll".
// Each received call is recorded as "<game object>.<Class>.<Method>(<argument>)".
namespace ObjectServiceTestScripts
{
std::vector<std::string>& Calls();
// Runs inside the next received Hello, once.
std::function<void()>& OnHello();

struct IGreeter
{
    CORVANE_INTERFACE(IGreeter)
};

// Implements IGreeter; Hello records its argument, Tick records nothing else.
class Greeter : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Greeter, EngineApiFixture::CorvaneBehaviour)
    void Hello(corvane::Object* value);
    void Tick();
};

class LoudGreeter : public Greeter
{
    CORVANE_CLASS(LoudGreeter, Greeter)
};

// Receives nothing.
class Silent : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Silent, EngineApiFixture::CorvaneBehaviour)
};

// A behaviour class that shares an engine class's name.
class Camera : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Camera, EngineApiFixture::CorvaneBehaviour)
};
}
