#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Material;
class RenderTexture;
class Shader;
}

// The base of the full-screen effects placed on a camera: before an effect draws it checks that
// the device runs image effects with what the effect needs (a depth texture, half-float targets)
// and that its shader runs; when not, the effect switches itself off and the camera renders
// without it. It also makes the effect's material from its shader, never saved with the scene.
class CameraEffectBase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CameraEffectBase, KestrumEngine::CorvaneBehaviour)

public:
    // The render texture formats asked about.
    static constexpr int32_t kDepthFormat = 1;
    static constexpr int32_t kHalfFloatFormat = 2;
    // The graphics shader level from which compute shaders are asked about.
    static constexpr int32_t kComputeShaderLevel = 50;
    // The camera's depth-texture flag an effect that needs depth adds.
    static constexpr int32_t kDepthTextureFlag = 1;
    // Hidden flags of the materials made here: not saved with the scene.
    static constexpr int32_t kMaterialHideFlags = 52;
    // Immediate drawing of quadrilaterals.
    static constexpr int32_t kQuadMode = 7;

    // The parts of the log lines, around the effect's (and the shader's) text form.
    static constexpr char kUnpreparedBefore[] = "Camera effect ";
    static constexpr char kUnpreparedAfter[] = " does not prepare its own resources.";
    static constexpr char kAutoDisabledBefore[] = "Camera effect ";
    static constexpr char kAutoDisabledAfter[] = " is switched off: this device or its shader cannot run it.";
    static constexpr char kMissingShader[] = "Camera effect without a shader: ";
    static constexpr char kShaderBefore[] = "The shader ";
    static constexpr char kShaderOn[] = " of the camera effect ";
    static constexpr char kShaderUnsupported[] = " does not run on this device; the effect is switched off.";
    static constexpr char kShaderLegacy[] = " is of an older form; the effect runs only where the shader does.";

    // Checks support and makes the effect's material; every effect has its own. This one only
    // says that it was not replaced.
    virtual bool PrepareResources();

    bool VerifySupport() { return VerifySupport(false); }
    bool VerifySupport(bool needDepth);
    bool VerifySupport(bool needDepth, bool needHdr);
    // The current material while it is of the shader; else a new one, or null when the shader is
    // missing (the effect is switched off) or does not run here (switched off and unsupported).
    KestrumEngine::Material* MaterialForShader(KestrumEngine::Shader* shader, KestrumEngine::Material* current);
    // The same, but never switching the effect off.
    KestrumEngine::Material* MaterialForShaderQuiet(KestrumEngine::Shader* shader, KestrumEngine::Material* current);
    void MarkUnsupported();
    void LogAutoDisabled();
    // Always false; an unsupported shader marks the effect unsupported.
    bool LogLegacyShader(KestrumEngine::Shader* shader);
    bool ComputeLevelSupported() { return computeLevelSupported; }
    // Four strips one pixel wide along the destination's edges (the screen's without one), with
    // every pass of the material.
    static void DrawBorderLines(KestrumEngine::RenderTexture* destination, KestrumEngine::Material* material);

    void OnEnable() { effectSupported = true; }
    void Start() { PrepareResources(); }

    bool hdrTexturesSupported = true;
    bool computeLevelSupported = false;
    bool effectSupported = true;

private:
    void LogShaderLine(KestrumEngine::Shader* shader, const char* ending);
    KestrumEngine::Material* NewMaterial(KestrumEngine::Shader* shader);
};
