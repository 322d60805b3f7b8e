/*
 * Checks the camera image effects, the blit helper and the quad drawing without drawing real
 * frames: shaders run on a test device, while blits and immediate drawing calls land in fakes that
 * write them down. The base fixture swaps in the device and a known set of capabilities, builds a
 * host object with a camera, and puts the global state back afterwards. A typical case sets the
 * capabilities, adds an effect to the host, calls its render entry point and then reads the
 * recorded blits, the material's properties and the log. Tests about blits must register the fakes
 * before the effect renders. The derived fixture adds records of vertices and matrix calls for the
 * drawing routines.
 */
#include "Game/Model/Presentation/ImageEffectUtil.h"
#include "Game/Views/Presentation/CameraEffectBase.h"
#include "Game/Views/Presentation/EffectQuadDrawer.h"
#include "Game/Views/Presentation/OptimizedBlurEffect.h"
#include "Game/Views/Presentation/ScreenOverlayEffect.h"
#include "Game/Views/Presentation/SimpleImageEffectBase.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/RenderTexture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace camera_effects_tests
{
using KestrumEngine::GameObject;
using ScriptMaterial = KestrumEngine::Material;
using ScriptRenderTexture = KestrumEngine::RenderTexture;
using ScriptShader = KestrumEngine::Shader;
using ScriptTexture = KestrumEngine::Texture;

// A shader text of the name with the number of passes; a broken one does not run on the device.
std::string EffectShaderText(const char* name, int passes, bool broken)
{
    // The result has a single SubShader holding one Pass block per requested pass, so 2 gives two
    // blocks and 0 gives an empty SubShader, which the test of a material without passes depends
    // on.
    std::string text =
        std::string("Shader \"") + name + "\" { Properties { _MainTex (\"Frame\", 2D) = \"white\" { } } SubShader { ";
    // Only the vertex program carries the "broken" text. The fragment program stays "ok", so one
    // bad program per pass is what makes the shader fail.
    for (int i = 0; i < passes; ++i)
        text += std::string("Pass { Program \"vp\" { SubProgram { \"") + (broken ? "broken" : "ok") +
                "\" } } Program \"fp\" { SubProgram { \"ok\" } } } ";
    return text + "} }";
}

// One blit as a fake saw it. The flag is needed besides the pass, because a material blit can also
// carry pass -1, meaning all its passes.
struct BlitRecord
{
    bool withMaterial;
    int32_t pass;
    // The destination's width (0 for the screen) and the pool's textures in use at the time.
    int32_t width;
    // Sampled inside the fake, while the effect still holds its textures. A count taken after the
    // effect returns could not show the peak.
    size_t inUse;
};

// Camera effects on a camera over a device that runs every shader but the broken ones; the
// device's capabilities are set per case and restored after.
class CameraEffectsTest : public kestrum::test::GameFixture
{
protected:
    // The previous device and a copy of the capabilities are saved before either is replaced. The
    // camera is created last, so it already lives under the test device.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_PreviousDevice = GetGfxDevice();
        m_PreviousCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
        SetCaps(true, true, true, 45, false);
        m_Host = GameObject::New(corvane::String::New("Effect Camera"));
        m_Camera = m_Host->AddComponent<KestrumEngine::Camera>();
    }
    // Undoes SetUp in reverse: shaders and host go while the test device is still current, then
    // capabilities and device return, and the base fixture closes last. Restoring the device
    // earlier would have these objects destroyed under a device other than the one they were made
    // on.
    void TearDown() override
    {
        for (::Shader* shader : m_Shaders)
            DeleteObjectImmediately(shader);
        // The check skips a host that was never created or that a test has already destroyed.
        if (KestrumEngine::Object::op_Implicit(m_Host))
            KestrumEngine::Object::DestroyImmediate(m_Host);
        GetGraphicsCaps() = m_PreviousCaps;
        SetGfxDevice(m_PreviousDevice);
        GameFixture::TearDown();
    }
    // Writes straight into the global capabilities, so the values hold until the next call or
    // TearDown. Fields not listed here keep what they had before.
    static void SetCaps(bool imageEffects, bool halfFloat, bool depth, int32_t shaderLevel, bool compute)
    {
        GraphicsCapabilities& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.maxRenderTextureSize = caps.maxTextureSize = 4096;
        caps.npotSupport = caps.npotRenderTargets = 2;
        // Image effects have no flag of their own here; level 0 is how a case takes them away.
        caps.renderTextureLevel = imageEffects ? 1 : 0;
        // Format 0 stays supported in all cases, so a failed support check comes from the depth
        // format, the half-float format or the missing image effects.
        caps.supportsRenderTextureFormat[0] = true;
        caps.supportsRenderTextureFormat[CameraEffectBase::kDepthFormat] = depth;
        caps.supportsRenderTextureFormat[CameraEffectBase::kHalfFloatFormat] = halfFloat;
        caps.shaderCaps = shaderLevel;
        caps.hasComputeShaders = compute;
    }
    // Builds the native shader, parses the generated text into it and hands out its scripting
    // wrapper. The fixture keeps the native object and deletes it in TearDown, so callers must not
    // destroy it and may share it between effects.
    ScriptShader* NewShader(const char* name, int passes, bool broken = false)
    {
        auto* shader = static_cast<::Shader*>(
            ClassRegistry::Produce(::Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        shader->SetScript(CoreString(EffectShaderText(name, passes, broken).c_str()));
        m_Shaders.push_back(shader);
        return static_cast<ScriptShader*>(GetScriptingWrapper(shader));
    }
    // The mode is a set of flags. Comparing it as a number lets a combination such as 2 | 1 = 3 be
    // written directly in a table.
    static int32_t DepthMode(KestrumEngine::Camera* camera)
    {
        return static_cast<int32_t>(camera->get_depthTextureMode());
    }
    // The pool is global, so tests compare against a count taken beforehand instead of expecting
    // zero.
    static size_t TemporariesInUse() { return GetTempRenderTexturePool().GetInUseCount(); }
    // Blits reach these fakes instead of the device.
    void RecordBlits(kestrum::test::FakeNatives& fakes)
    {
        // A plain blit is stored with width 0 whatever its destination, so the width means
        // something only for records with a material.
        fakes.Add<void(ScriptTexture*, ScriptRenderTexture*)>("KestrumEngine.Graphics::Blit",
                                                              [this](ScriptTexture*, ScriptRenderTexture*) {
                                                                  m_Blits.push_back({false, -1, 0, TemporariesInUse()});
                                                              });
        // The destination's width is read during the call because a temporary may be given back to
        // the pool right after it. A null destination is the screen and is stored as 0.
        fakes.Add<void(ScriptTexture*, ScriptRenderTexture*, ScriptMaterial*, int32_t,
                       bool)>("KestrumEngine.Graphics::Internal_BlitMaterial", [this](ScriptTexture*,
                                                                                      ScriptRenderTexture* destination,
                                                                                      ScriptMaterial*, int32_t pass,
                                                                                      bool) {
            m_Blits.push_back({true, pass, destination != nullptr ? destination->get_width() : 0, TemporariesInUse()});
        });
    }
    // Keeps the order in which the blits came, so a test can compare the whole sequence, such as
    // 0, 1, 2, 1, 2, and not just which passes ran.
    std::vector<int32_t> MaterialPasses() const
    {
        std::vector<int32_t> passes;
        for (const BlitRecord& blit : m_Blits)
            if (blit.withMaterial)
                passes.push_back(blit.pass);
        return passes;
    }
    // Counts the copies made without a material: the blur's last step, or the fallback when an
    // effect cannot run.
    size_t PlainBlits() const
    {
        size_t count = 0;
        for (const BlitRecord& blit : m_Blits)
            count += blit.withMaterial ? 0 : 1;
        return count;
    }

    // The global device points at this member while a test runs, so TearDown has to put the old
    // one back before the fixture is destroyed.
    kestrum::test::ShaderTestDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    GraphicsCapabilities m_PreviousCaps;
    // Native objects, not wrappers, since deletion works on the native side.
    std::vector<::Shader*> m_Shaders;
    std::vector<BlitRecord> m_Blits;
    GameObject* m_Host = nullptr;
    KestrumEngine::Camera* m_Camera = nullptr;
};

// Each row pairs device capabilities and the effect's needs with the expected outcome. Missing
// half-float support is reported in hdrSupported even when the effect does not need it, but only a
// real need makes the check fail. Compute support takes both level 50 and the compute flag; either
// alone is not enough.
TEST_F(CameraEffectsTest, SupportChecksFollowTheDeviceAndTheEffectsNeeds)
{
    const struct
    {
        const char* name;
        bool imageEffects, halfFloat, depth;
        int32_t shaderLevel;
        bool compute;
        // What the effect asks of VerifySupport, as opposed to the fields above, which describe
        // what the device offers.
        bool needDepth, needHdr;
        bool answer, enabled, supported, hdrSupported, computeSupported;
        // The camera starts each row at 2. A granted depth request adds flag 1 and gives 2 | 1 =
        // 3, while a refused one must leave 2 untouched.
        int32_t depthModeAfter;
    } cases[] = {
        {"plain", true, true, true, 45, true, false, false, true, true, true, true, false, 2},
        {"no half-float, no need of it", true, false, true, 45, false, false, false, true, true, true, false, false, 2},
        {"no half-float, needed", true, false, true, 45, false, false, true, false, false, false, false, false, 2},
        {"depth needed: flag 1 joins the others", true, true, true, 45, false, true, false, true, true, true, true,
         false, 3},
        {"depth needed, none on the device", true, true, false, 45, false, true, false, false, false, false, true,
         false, 2},
        {"no image effects", false, true, true, 45, false, false, false, false, false, false, true, false, 2},
        {"level 50 with compute", true, true, true, 50, true, false, false, true, true, true, true, true, 2},
        {"level 50 without compute", true, true, true, 50, false, false, false, true, true, true, true, false, 2},
        {"level 45 with compute", true, true, true, 45, true, false, false, true, true, true, true, false, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetCaps(c.imageEffects, c.halfFloat, c.depth, c.shaderLevel, c.compute);
        // A new effect per row, because a failed check leaves its effect disabled and unsupported,
        // which would carry over into the next row.
        auto* effect = m_Host->AddComponent<ScreenOverlayEffect>();
        // Resets the camera, which all rows share. Without this the 3 left by the row that gains
        // the depth flag would spoil the later rows that expect 2.
        m_Camera->set_depthTextureMode(KestrumEngine::DepthTextureMode::DepthNormals);
        EXPECT_EQ(effect->VerifySupport(c.needDepth, c.needHdr), c.answer);
        EXPECT_EQ(effect->get_enabled(), c.enabled);
        EXPECT_EQ(effect->effectSupported, c.supported);
        EXPECT_EQ(effect->hdrTexturesSupported, c.hdrSupported);
        EXPECT_EQ(effect->ComputeLevelSupported(), c.computeSupported);
        EXPECT_EQ(DepthMode(m_Camera), c.depthModeAfter);
        KestrumEngine::Object::DestroyImmediate(effect);
    }
    // Checked once after the loop, so it covers the failing rows and the passing ones alike.
    EXPECT_EQ(EntriesContaining("Camera effect"), 0) << "a failing check switches off without a word";
}

// The steps build on each other: one effect is used throughout and log entries add up, so the
// expected counts are running totals, and moving a step changes the numbers after it.
TEST_F(CameraEffectsTest, MaterialsOfAShaderAreMadeOnceHiddenAndRefusedForMissingOrUnsupportedShaders)
{
    auto* effect = m_Host->AddComponent<ScreenOverlayEffect>();
    ScriptShader* shader = NewShader("Tests/Effect", 1);
    ScriptMaterial* material = effect->MaterialForShader(shader, nullptr);
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(material));
    EXPECT_EQ(static_cast<int32_t>(material->get_hideFlags()), CameraEffectBase::kMaterialHideFlags);
    EXPECT_EQ(effect->MaterialForShader(shader, material), material) << "the same shader keeps its material";
    // The material passed in belongs to the first shader, so it cannot be reused for this one.
    ScriptMaterial* other = effect->MaterialForShader(NewShader("Tests/Other", 1), material);
    EXPECT_NE(other, material) << "another shader gets a new one";
    EXPECT_TRUE(effect->get_enabled());

    // Quiet: nothing switched off, a missing shader still named.
    EXPECT_EQ(effect->MaterialForShaderQuiet(NewShader("Tests/Broken", 1, true), nullptr), nullptr);
    EXPECT_EQ(effect->MaterialForShaderQuiet(nullptr, nullptr), nullptr);
    EXPECT_TRUE(effect->get_enabled());
    EXPECT_TRUE(effect->effectSupported);
    // Two quiet calls have failed by now, but only the one with a null shader logs this text,
    // hence 1. The broken shader was turned down without it.
    EXPECT_EQ(EntriesContaining(CameraEffectBase::kMissingShader), 1);

    // A missing shader switches the effect off but leaves it supported.
    EXPECT_EQ(effect->MaterialForShader(nullptr, material), nullptr);
    // The quiet variant left the effect on after the same failure; this is the difference between
    // the two. An existing material does not help either, as null comes back all the same.
    EXPECT_FALSE(effect->get_enabled());
    EXPECT_TRUE(effect->effectSupported);
    EXPECT_EQ(EntriesContaining(CameraEffectBase::kMissingShader), 2);

    // An unsupported one switches it off as unsupported and names shader and effect.
    effect->set_enabled(true);
    // The shader has a name of its own because the log is searched for contained text.
    // "Tests/Broken Too" cannot match an entry that names only the "Tests/Broken" of the quiet
    // call.
    EXPECT_EQ(effect->MaterialForShader(NewShader("Tests/Broken Too", 1, true), material), nullptr);
    EXPECT_FALSE(effect->get_enabled());
    EXPECT_FALSE(effect->effectSupported);
    EXPECT_EQ(EntriesContaining(CameraEffectBase::kShaderUnsupported), 1);
    EXPECT_EQ(EntriesContaining("Tests/Broken Too"), 1);

    // Enabling again makes it supported until the next check says otherwise.
    effect->set_enabled(true);
    EXPECT_TRUE(effect->effectSupported);
    // The call returns false and logs the legacy text even for a shader that runs. What the
    // shader's support decides is whether the effect stays supported.
    EXPECT_FALSE(effect->LogLegacyShader(shader));
    EXPECT_TRUE(effect->effectSupported) << "a shader that runs keeps the effect";
    EXPECT_EQ(EntriesContaining(CameraEffectBase::kShaderLegacy), 1);
}

// Expected values follow from the settings. Pass 0 shrinks the frame, then each iteration draws a
// pair of passes, 1 and 2 for set 0 or 3 and 4 for set 1. The working width is 64 >> shrinkBits,
// so 1 gives 32 and 2 gives 16. With zero or negative iterations only pass 0 and the final copy
// remain.
TEST_F(CameraEffectsTest, TheBlurDrawsItsPassesOverAtMostTwoTemporariesAndGivesThemAllBack)
{
    const struct
    {
        const char* name;
        int32_t shrinkBits, iterations, passSet;
        std::vector<int32_t> passes;
        // The blur size of 3 is the component's default, scaled by 1 / 2^shrinkBits, plus 1 for
        // each iteration after the first. The defaults end at 3 * 0.5 + 1 = 2.5, and two shrink
        // bits at 3 * 0.25 + 1 = 1.75. With no iterations the value set for pass 0 remains, 3 *
        // 0.5 = 1.5.
        float spreadAfter;
        int32_t workingWidth;
    } cases[] = {
        {"the defaults", 1, 2, 0, {0, 1, 2, 1, 2}, 3.0f * 0.5f + 1.0f, 32},
        {"full size", 0, 1, 0, {0, 1, 2}, 3.0f, 64},
        {"the other pass pair", 2, 2, 1, {0, 3, 4, 3, 4}, 3.0f * 0.25f + 1.0f, 16},
        {"no iterations", 1, 0, 0, {0}, 1.5f, 32},
        {"negative iterations", 1, -3, 0, {0}, 1.5f, 32},
    };
    kestrum::test::FakeNatives fakes;
    RecordBlits(fakes);
    // Five passes, because the second pass pair reaches index 4.
    ScriptShader* shader = NewShader("Tests/Blur", 5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Blits.clear();
        auto* blur = m_Host->AddComponent<OptimizedBlurEffect>();
        // The shader has to be in place before OnRenderImage, which obtains the material from it.
        // Without one the effect switches itself off and copies the frame.
        blur->effectShader = shader;
        blur->shrinkBits = c.shrinkBits;
        blur->iterations = c.iterations;
        blur->passSet = c.passSet;
        ScriptRenderTexture* source =
            ScriptRenderTexture::GetTemporary(64, 48, 0, KestrumEngine::RenderTextureFormat::ARGB32);
        ASSERT_NE(source, nullptr);
        // Taken after the source is acquired, so the source is part of the baseline and the
        // comparisons below see only what the blur itself takes.
        const size_t before = TemporariesInUse();
        blur->OnRenderImage(source, nullptr);
        EXPECT_EQ(TemporariesInUse(), before) << "every temporary given back";
        EXPECT_EQ(MaterialPasses(), c.passes);
        EXPECT_EQ(PlainBlits(), 1u) << "the final copy";
        // The material keeps the last value written, so reading it after rendering shows the
        // spread of the final iteration. Red holds it as it is and green holds it negated.
        const KestrumEngine::Color parameter =
            blur->effectMaterial->GetColor(corvane::String::New(OptimizedBlurEffect::kParameterProperty));
        EXPECT_FLOAT_EQ(parameter.r, c.spreadAfter);
        EXPECT_FLOAT_EQ(parameter.g, -c.spreadAfter);
        for (const BlitRecord& blit : m_Blits)
        {
            if (blit.withMaterial)
            {
                EXPECT_EQ(blit.width, c.workingWidth) << "every pass draws at the working size";
            }
            // One temporary is read while the next is written, so two at once are needed. More
            // would mean that an old one is not given back before the following step.
            EXPECT_LE(blit.inUse, before + 2) << "at most two temporaries held";
        }
        ScriptRenderTexture::ReleaseTemporary(source);
        KestrumEngine::Object::DestroyImmediate(blur);
    }
    EXPECT_EQ(ErrorsContaining(""), 0);
}

// Two ways to fail are covered, a missing shader and a device without image effects. Both must
// still pass the frame on, since the destination would otherwise get no picture from the effect.
TEST_F(CameraEffectsTest, AnEffectWithoutAMaterialOrSupportCopiesTheFrameUnchanged)
{
    kestrum::test::FakeNatives fakes;
    RecordBlits(fakes);
    ScriptRenderTexture* source =
        ScriptRenderTexture::GetTemporary(64, 48, 0, KestrumEngine::RenderTextureFormat::ARGB32);
    const size_t before = TemporariesInUse();

    // The shader found missing: switched off, still supported, no material.
    auto* blur = m_Host->AddComponent<OptimizedBlurEffect>();
    // No effectShader was assigned, so this call is where the missing shader is discovered.
    blur->OnRenderImage(source, nullptr);
    EXPECT_FALSE(blur->get_enabled());
    EXPECT_TRUE(blur->effectSupported);
    auto* overlay = m_Host->AddComponent<ScreenOverlayEffect>();
    overlay->OnRenderImage(source, nullptr);
    // One copy from the blur and one from the overlay, both without a shader.
    EXPECT_EQ(PlainBlits(), 2u);
    EXPECT_TRUE(MaterialPasses().empty()) << "never a blit through a null material";
    EXPECT_EQ(TemporariesInUse(), before);

    // A device without image effects: the auto-disable warning, and the copy.
    m_Blits.clear();
    SetCaps(false, true, true, 45, false);
    auto* unsupported = m_Host->AddComponent<OptimizedBlurEffect>();
    // This effect does get a working shader, so the missing image effects are the only thing that
    // can stop it.
    unsupported->effectShader = NewShader("Tests/Blur", 5);
    unsupported->OnRenderImage(source, nullptr);
    EXPECT_FALSE(unsupported->effectSupported);
    // The total for the whole test is 1, so the two effects above, switched off for a missing
    // shader, did not log this warning.
    EXPECT_EQ(EntriesContaining(CameraEffectBase::kAutoDisabledAfter), 1);
    EXPECT_EQ(PlainBlits(), 1u);
    EXPECT_TRUE(MaterialPasses().empty());
    EXPECT_EQ(TemporariesInUse(), before);
    ScriptRenderTexture::ReleaseTemporary(source);
}

// The blend mode is used directly as the pass index, so the shader needs a pass for each mode
// tried: five passes reach mode 4.
TEST_F(CameraEffectsTest, TheOverlayBlitsWithItsBlendModeAsThePass)
{
    kestrum::test::FakeNatives fakes;
    RecordBlits(fakes);
    ScriptShader* shader = NewShader("Tests/Overlay", 5);
    for (int32_t mode : {3, 0, 4})
    {
        SCOPED_TRACE(mode);
        m_Blits.clear();
        auto* overlay = m_Host->AddComponent<ScreenOverlayEffect>();
        // Read before the mode is overwritten. It holds in each round because the overlay is
        // created anew.
        EXPECT_EQ(overlay->blendMode, 3) << "the default";
        overlay->blendMode = mode;
        overlay->strength = 0.25f;
        overlay->effectShader = shader;
        // Null textures are enough here, as the blit ends in a fake that never looks at the source
        // and stores a null destination as width 0.
        overlay->OnRenderImage(nullptr, nullptr);
        EXPECT_EQ(MaterialPasses(), std::vector<int32_t>{mode});
        EXPECT_FLOAT_EQ(
            overlay->effectMaterial->GetColor(corvane::String::New(ScreenOverlayEffect::kUvTransformProperty)).a, 1.0f);
        KestrumEngine::Object::DestroyImmediate(overlay);
    }
}

TEST_F(CameraEffectsTest, TheRotationBlitMirrorsAngleAndCentreForAFlippedSource)
{
    kestrum::test::FakeNatives fakes;
    RecordBlits(fakes);
    // The fake below captures this by reference, so assigning it inside the loop changes the texel
    // size reported for the next call.
    float texelHeight = 1.0f / 48.0f;
    fakes.Add<void(ScriptTexture*, KestrumEngine::Vector2*)>(
        "KestrumEngine.Texture::INTERNAL_get_texelSize", [&texelHeight](ScriptTexture*, KestrumEngine::Vector2* size) {
            *size = {1.0f / 64.0f, texelHeight};
        });
    ScriptMaterial* material = ScriptMaterial::New(NewShader("Tests/Twirl", 1));
    auto* source = static_cast<ScriptRenderTexture*>(corvane::NewObject(corvane::ClassOf<ScriptRenderTexture>()));
    const struct
    {
        float texelHeight;
        float centreY;
        float angle;
    } cases[] = {{1.0f / 48.0f, 0.25f, 30.0f}, {-1.0f / 48.0f, 0.75f, -30.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.texelHeight);
        m_Blits.clear();
        texelHeight = c.texelHeight;
        ImageEffectUtil::RenderRotation(material, source, nullptr, 30.0f, {0.4f, 0.25f}, {0.3f, 0.2f});
        const KestrumEngine::Color centre =
            material->GetColor(corvane::String::New(ImageEffectUtil::kCentreRadiusProperty));
        EXPECT_FLOAT_EQ(centre.r, 0.4f);
        EXPECT_FLOAT_EQ(centre.g, c.centreY);
        EXPECT_FLOAT_EQ(centre.b, 0.3f);
        EXPECT_FLOAT_EQ(centre.a, 0.2f);
        // The angle is read from the native material through the property's ID, and is expected in
        // radians although RenderRotation takes degrees.
        auto* engineMaterial = static_cast<::Material*>(material->GetNativePointer());
        const int32_t angleID = ScriptShader::PropertyToID(corvane::String::New(ImageEffectUtil::kAngleProperty));
        EXPECT_FLOAT_EQ(engineMaterial->GetFloat(FastPropertyName(angleID)),
                        c.angle * ImageEffectUtil::kDegreesToRadians);
        // Pass -1 on a blit with a material, which PlainBlits does not count.
        EXPECT_EQ(MaterialPasses(), std::vector<int32_t>{-1}) << "every pass";
    }
    // The records of the last case are still there, but they hold only a material blit, so the
    // single plain blit comes from this call.
    ImageEffectUtil::RenderRotation(nullptr, source, nullptr, 30.0f, {0.5f, 0.5f}, {0.1f, 0.1f});
    EXPECT_EQ(PlainBlits(), 1u) << "no material: the frame as it is";
}

using GLCall = std::vector<float>;

// The immediate drawing of the routines reaches these fakes: vertices (x, y, z, then u, v of the
// texture coordinate set before) and a count of each other call.
class EffectDrawingTest : public CameraEffectsTest
{
protected:
    // Works like immediate mode: a texture coordinate stays current until the next one is set, and
    // each vertex is stored with the coordinate current at that moment. A routine that set the
    // coordinate after its vertex would show up here with the wrong u and v.
    void RecordDrawing(kestrum::test::FakeNatives& fakes)
    {
        fakes.Add<void(float, float)>("KestrumEngine.GL::TexCoord2", [this](float u, float v) { m_UV = {u, v}; });
        fakes.Add<void(float, float, float)>("KestrumEngine.GL::Vertex3", [this](float x, float y, float z) {
            m_Vertices.push_back({x, y, z, m_UV[0], m_UV[1]});
        });
        fakes.Add<void(int32_t)>("KestrumEngine.GL::Begin", [this](int32_t mode) {
            EXPECT_EQ(mode, 7);
            ++m_Begins;
        });
        fakes.Add<void()>("KestrumEngine.GL::End", [this] { ++m_Ends; });
        fakes.Add<void()>("KestrumEngine.GL::PushMatrix", [this] { ++m_Pushes; });
        fakes.Add<void()>("KestrumEngine.GL::PopMatrix", [this] { ++m_Pops; });
        fakes.Add<void()>("KestrumEngine.GL::LoadOrtho", [] {});
        // Swallowed, so the routines can select a target without changing the one that is really
        // active.
        fakes.Add<void(ScriptRenderTexture*)>("KestrumEngine.RenderTexture::set_active", [](ScriptRenderTexture*) {});
    }
    std::vector<GLCall> m_Vertices;
    // Starts with two values so that a vertex sent before the first texture coordinate can still
    // be recorded.
    std::vector<float> m_UV = {0.0f, 0.0f};
    int m_Begins = 0;
    int m_Ends = 0;
    // Pushes and pops are counted apart, so a matrix left on the stack shows as a difference
    // between them.
    int m_Pushes = 0;
    int m_Pops = 0;
};

// A strip is one pixel thick, which on a 1 x 1 target is 1 / 1 = 1, the full area, so the four
// strips coincide. Two passes of four strips with four corners each make 32 vertices.
TEST_F(EffectDrawingTest, BorderLinesOnAOnePixelTargetAreFourStripsCoveringItWithEveryPass)
{
    kestrum::test::FakeNatives fakes;
    RecordDrawing(fakes);
    ScriptMaterial* material = ScriptMaterial::New(NewShader("Tests/Border", 2));
    ScriptRenderTexture* target =
        ScriptRenderTexture::GetTemporary(1, 1, 0, KestrumEngine::RenderTextureFormat::ARGB32);
    CameraEffectBase::DrawBorderLines(target, material);
    EXPECT_EQ(m_Begins, 2) << "one quad batch per pass";
    EXPECT_EQ(m_Ends, 2);
    EXPECT_EQ(m_Pushes, 1);
    EXPECT_EQ(m_Pops, 1);
    ASSERT_EQ(m_Vertices.size(), 32u);
    // Each strip: (0,0) (1,0) (1,1) (0,1) at z 0.1 with v running against y.
    const GLCall corners[] = {{0, 0, 0.1f, 0, 1}, {1, 0, 0.1f, 1, 1}, {1, 1, 0.1f, 1, 0}, {0, 1, 0.1f, 0, 0}};
    // Because the strips coincide, one table of four corners serves them all through i % 4.
    for (size_t i = 0; i < m_Vertices.size(); ++i)
        for (size_t k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(m_Vertices[i][k], corners[i % 4][k]) << "vertex " << i << ", value " << k;

    // On 4 x 4 the left strip is a quarter wide.
    m_Vertices.clear();
    kestrum::test::FakeNatives wider;
    RecordDrawing(wider);
    ScriptRenderTexture* wide = ScriptRenderTexture::GetTemporary(4, 4, 0, KestrumEngine::RenderTextureFormat::ARGB32);
    EffectQuadDrawer::DrawBorderLines(wide, material);
    ScriptRenderTexture::ReleaseTemporary(wide);
    ScriptRenderTexture::ReleaseTemporary(target);
    // Two passes again. Only the vertices were cleared, so the begin, end and matrix counters
    // still include the first drawing.
    ASSERT_EQ(m_Vertices.size(), 32u);
    // Vertex 1 is the second corner of the left strip, at x = 1 / 4. Vertex 4 opens the right
    // strip at 1 - 1 / 4 = 0.75.
    EXPECT_FLOAT_EQ(m_Vertices[1][0], 0.25f);
    EXPECT_FLOAT_EQ(m_Vertices[4][0], 0.75f) << "the right strip starts a pixel in";
}

TEST_F(EffectDrawingTest, AMaterialWithoutPassesDrawsNothingBetweenItsPushAndPop)
{
    kestrum::test::FakeNatives fakes;
    RecordDrawing(fakes);
    ScriptMaterial* material = ScriptMaterial::New(NewShader("Tests/Empty", 0));
    ASSERT_EQ(material->get_passCount(), 0);
    ScriptRenderTexture* target =
        ScriptRenderTexture::GetTemporary(8, 8, 0, KestrumEngine::RenderTextureFormat::ARGB32);
    EffectQuadDrawer::DrawQuad(0.1f, 0.9f, 0.2f, 0.8f, target, target, material);
    CameraEffectBase::DrawBorderLines(target, material);
    EXPECT_EQ(m_Begins, 0);
    EXPECT_TRUE(m_Vertices.empty());
    // One pair from DrawQuad and one from DrawBorderLines: the matrix is saved and restored even
    // when the loop over the passes never runs.
    EXPECT_EQ(m_Pushes, 2);
    EXPECT_EQ(m_Pops, 2);

    ScriptMaterial* onePass = ScriptMaterial::New(NewShader("Tests/Quad", 1));
    // The arguments are x from and to, then y from and to. Vertex 2 is the corner opposite the
    // first, so it carries both end values, 0.9 and 0.8.
    EffectQuadDrawer::DrawQuad(0.1f, 0.9f, 0.2f, 0.8f, target, target, onePass);
    // The calls with the empty material added no vertices, so these four belong to this one pass
    // without a clear in between.
    ASSERT_EQ(m_Vertices.size(), 4u);
    EXPECT_FLOAT_EQ(m_Vertices[0][1], 0.2f);
    EXPECT_FLOAT_EQ(m_Vertices[0][4], 1.0f) << "v is 1 at the first y";
    EXPECT_FLOAT_EQ(m_Vertices[2][0], 0.9f);
    EXPECT_FLOAT_EQ(m_Vertices[2][1], 0.8f);
    ScriptRenderTexture::ReleaseTemporary(target);
}

// The material is made when first asked for, kept while the effect is on, and destroyed when it is
// switched off. A caller must therefore not hold on to it across a disable.
TEST_F(CameraEffectsTest, TheSimpleEffectBaseMakesItsHiddenMaterialOnceAndAgainAfterItsDestruction)
{
    auto* effect = m_Host->AddComponent<SimpleImageEffectBase>();
    effect->shader = NewShader("Tests/Simple", 1);
    ScriptMaterial* material = effect->get_EffectMaterial();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(material));
    EXPECT_EQ(static_cast<int32_t>(material->get_hideFlags()), SimpleImageEffectBase::kMaterialHideFlags);
    EXPECT_EQ(effect->get_EffectMaterial(), material);
    effect->set_enabled(false);
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(material)) << "destroyed when the effect is switched off";
    // The effect is still disabled here, so asking for the material builds a new one regardless of
    // the enabled state.
    ScriptMaterial* again = effect->get_EffectMaterial();
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(again));
    EXPECT_NE(again, material);

    // At its start an effect whose shader does not run here switches itself off, silently.
    auto* broken = m_Host->AddComponent<SimpleImageEffectBase>();
    // Assigned before the frame runs, because the check at the effect's start looks at the shader
    // it has by then.
    broken->shader = NewShader("Tests/Simple Broken", 1, true);
    m_Loop->RunFrame();
    EXPECT_FALSE(broken->get_enabled());
    EXPECT_EQ(ErrorsContaining(""), 0);
}

// Reads only class metadata, so it needs no device, camera or fixture. The number picks the method
// by its parameter count, and "none" is the answer for a method without an obsolete text.
TEST(ImageEffectUtilTest, TheOldBlitsCarryTheirObsoleteTexts)
{
    const corvane::Class& klass = corvane::ClassOf<ImageEffectUtil>();
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(klass, "CopyBlit", 2), ImageEffectUtil::kCopyBlitObsolete);
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(klass, "MaterialBlit", 3), ImageEffectUtil::kMaterialBlitObsolete);
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(klass, "RenderRotation", 6), "none");
}
}
