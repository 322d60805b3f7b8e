#pragma once

#include "Platform/Corvane/Exceptions.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kestrum::test
{
// Script API tests that make script objects and reach the engine's natives.
class ScriptMathTest : public CorvaneTest
{
protected:
    void SetUp() override;
};

// The class name of the script exception the call raises, "" when it raises none.
std::string RaisedExceptionName(const std::function<void()>& call);
}
