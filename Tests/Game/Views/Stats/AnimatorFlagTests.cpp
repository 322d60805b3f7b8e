#include "Game/Views/Stats/AnimatorFlag.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using KestrumEngine::GameObject;

// The animator's calls as the flag makes them, over an animator that is set up or not.
std::vector<std::string> s_AnimatorCalls;
bool s_AnimatorInitialized = false;

bool StandInIsInitialized(KestrumEngine::Animator*)
{
    return s_AnimatorInitialized;
}

// Also flips the state that StandInIsInitialized reports, so that a later SetFlag finds an
// animator already set up and has no reason to bind it again.
void StandInRebind(KestrumEngine::Animator*)
{
    s_AnimatorCalls.push_back("Rebind");
    s_AnimatorInitialized = true;
}

// Name and value go into one entry, such as "SetBool Flag true", so a wrong parameter name fails
// the comparison just as a wrong order does.
void StandInSetBool(KestrumEngine::Animator*, corvane::String* name, bool value)
{
    s_AnimatorCalls.push_back("SetBool " + name->ToUtf8() + (value ? " true" : " false"));
}

class AnimatorFlagTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Animator::get_isInitialized()",
                                              reinterpret_cast<const void*>(&StandInIsInitialized));
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Animator::Rebind()",
                                              reinterpret_cast<const void*>(&StandInRebind));
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Animator::SetBoolString(System.String,System.Boolean)",
                                              reinterpret_cast<const void*>(&StandInSetBool));
        // A wrapper bound by an earlier test must bind these stand-ins.
        KestrumEngine::ForgetBoundInternalCalls();
        // The record and the state are file-wide and outlive a test, so both start afresh here.
        s_AnimatorCalls.clear();
        s_AnimatorInitialized = false;
        m_Host = GameObject::New(corvane::String::New("Hint"));
        m_Flag = m_Host->AddComponent<AnimatorFlag>();
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        GameFixture::TearDown();
    }
    GameObject* m_Host = nullptr;
    AnimatorFlag* m_Flag = nullptr;
};

TEST_F(AnimatorFlagTest, AnAnimatorNotSetUpIsBoundOnceBeforeItsFlagIsSet)
{
    m_Flag->animator = m_Host->AddComponent<KestrumEngine::Animator>();
    m_Flag->SetFlag(true);
    m_Flag->SetFlag(false);
    EXPECT_EQ(s_AnimatorCalls, (std::vector<std::string>{"Rebind", "SetBool Flag true", "SetBool Flag false"}));
}

// The animator field is left null. The exception has to come before any animator call is made,
// which the empty record confirms.
TEST_F(AnimatorFlagTest, WithoutAnAnimatorItRaisesTheNullReferenceException)
{
    EXPECT_EQ(kestrum::test::RaisedExceptionName([this] { m_Flag->SetFlag(true); }), "NullReferenceException");
    EXPECT_TRUE(s_AnimatorCalls.empty());
}
}
