#pragma once

// Builders of runtime shaders for tests (passes with light-mode tags and usable stage programs) and
// the fixture that gives each test fresh shader registries, a test device and its own capabilities.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderSubProgram.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace kestrum::test
{
class ShaderRuntimeTest : public ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        SetCurrentThreadAsMainThread();
        ShaderTagRegistry::Cleanup();
        ShaderTagRegistry::Initialize();
        Vellumor::ResetCurrentShaderName();
        InitGlobalMaximumLOD();
        Vellumor::SetCurrentShaderName("Test/Shader");
        SetGfxDevice(&m_Device);
        m_SavedCaps = GetGraphicsCaps();
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        Vellumor::ResetCurrentShaderName();
        GetGraphicsCaps() = m_SavedCaps;
    }

    ShaderTestDevice m_Device;
    GraphicsCapabilities m_SavedCaps;
};

// The runtime fixture plus engine objects made for the test, destroyed last first after it.
class ShaderObjectsTest : public ShaderRuntimeTest
{
protected:
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObjectImmediately(*it);
        m_Objects.clear();
        ShaderRuntimeTest::TearDown();
    }

    template<class T>
    T* Make()
    {
        Object* object = ClassRegistry::Produce(T::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return static_cast<T*>(object);
    }

    // A shader given the text.
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = Make<Shader>();
        shader->SetScript(CoreString(text.c_str()));
        return shader;
    }

    // Destroys an object made here before the test ends.
    void Destroy(Object* object)
    {
        m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
        DeleteObjectImmediately(object);
    }

    std::vector<Object*> m_Objects;
};

// A program of the stage with one variant per source (compiled for no keywords, then keyword 20,
// 21...).
inline Vellumor::Program* MakeStageProgram(int32_t stage, std::initializer_list<const char*> sources = {"ok"})
{
    Vellumor::Program* program = KS_NEW(Vellumor::Program, MemoryLabel::Shader)(0, stage);
    int keyword = 19;
    for (const char* source : sources)
    {
        Vellumor::SubProgram* subProgram =
            KS_NEW(Vellumor::SubProgram, MemoryLabel::Shader)(0, source, std::strlen(source), nullptr);
        ShaderKeywordMask mask;
        if (keyword >= 20)
            mask.Enable(keyword);
        ++keyword;
        subProgram->SetKeywordMask(mask);
        program->AddSubProgram(subProgram);
    }
    return program;
}

inline void InstallProgram(Vellumor::Pass& pass, int32_t stage, Vellumor::Program* program)
{
    pass.state.SetProgram(stage, program);
    program->Release();
}

// A normal pass with the light-mode tag (none for null) and vertex and fragment programs.
inline Vellumor::Pass* MakePass(const char* lightMode, bool withFragment = true, const char* name = "")
{
    Vellumor::Pass* pass = KS_NEW(Vellumor::Pass, MemoryLabel::Shader)(Vellumor::kPassNormal);
    pass->name = name;
    if (lightMode != nullptr)
        pass->tags[ShaderTagRegistry::kLightMode] = ShaderTagRegistry::GetTagID(lightMode);
    InstallProgram(*pass, kShaderStageVertex, MakeStageProgram(kShaderStageVertex));
    if (withFragment)
        InstallProgram(*pass, kShaderStageFragment, MakeStageProgram(kShaderStageFragment));
    return pass;
}

inline Vellumor::SubShader* MakeSubShader(std::initializer_list<const char*> lightModes, int32_t lod = 0)
{
    Vellumor::SubShader* subShader = KS_NEW(Vellumor::SubShader, MemoryLabel::Shader)();
    subShader->lod = lod;
    for (const char* lightMode : lightModes)
        subShader->AddPass(MakePass(lightMode));
    return subShader;
}

inline void SetTag(Vellumor::TagMap& tags, const char* key, const char* value)
{
    tags[ShaderTagRegistry::GetTagID(key)] = ShaderTagRegistry::GetTagID(value);
}
}
