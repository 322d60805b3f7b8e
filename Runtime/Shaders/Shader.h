#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/Shaders/ShaderClassID.h"

#include <cstddef>
#include <cstdint>

namespace Vellumor
{
class Pass;
class RuntimeShader;
}

// The shader asset: its text (or baked form) in the text asset's script, and the runtime shader
// built from it. A text that yields nothing usable leaves the shader on the shared runtime shader
// of the built-in error shader, so that every material can still draw. Main thread, except the
// threaded awake, which only marks the shader for parsing.
class Shader : public TextAsset
{
public:
    typedef TextAsset Super;
    static constexpr int32_t kClassID = 48;
    static constexpr char kClassName[] = "Shader";

    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    void AwakeFromLoadThreaded() override;
    // The name the shader text declares.
    const char* GetName() const override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Replaces the text and parses it at once; whether the result is supported.
    bool SetScript(const CoreString& text) override;
    const CoreString& GetScriptTitle() const override { return m_ParsedName; }
    const CoreString& GetParsedName() const { return m_ParsedName; }

    // Never null once the error shader is loaded: an unsupported shader answers the error shader's.
    Vellumor::RuntimeShader* GetRuntimeShader() const;
    // False while the shader draws with the error shader's runtime shader (or with none).
    bool IsSupported() const;
    int32_t GetActiveSubShaderIndex() const;
    // The first shadow-caster pass of any subshader, and its index within its subshader.
    Vellumor::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int32_t GetShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
    // The shadow-caster pass of one subshader (null and index 0 when it has none).
    Vellumor::Pass* GetShadowCasterPass(int32_t subShaderIndex, int32_t& passIndex) const;
    // The first subshader whose tags map the tag to the value, or -1.
    int32_t FindSubShaderWithTagValue(int32_t tagID, int32_t valueID) const;
    bool IsBatchingDisabled(bool lodFadingActive) const;
    // Entry index of the compiled sub-program blob; false (null, 0) when there is no such entry
    // or it does not lie inside the blob.
    bool GetSubProgramData(int32_t index, const uint8_t*& data, size_t& size) const;
    // Replaces the blob with the decompressed bytes; a size above the limit, a failed or short
    // decompression leave the blob empty with one error. False then.
    bool DecompressSubProgramBlob(const uint8_t* compressed, size_t compressedSize, uint32_t decompressedSize);
    size_t GetSubProgramBlobSize() const { return m_SubProgramBlob.size(); }
    const dynamic_array<PPtr<Shader>>& GetDependencies() const { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }

    // Parses the text when it is marked for parsing (or nothing was built yet); never again while its
    // own parse is in progress (a shader it names, directly or through others, naming it back).
    void ParseIfNeeded();
    bool IsBeingParsed() const { return m_BeingParsed; }

    static int32_t GetGlobalMaximumLOD();
    // Queue the shader (0 for null) to lose its unusable subshaders, or to move to the error
    // shader, at the next ApplyScheduledChanges.
    static void ScheduleRefresh(const Shader* shader);
    static void ScheduleUnsupported(const Shader* shader);
    // Works the refresh list, then the unsupported list, then clears every material's pass caches.
    static void ApplyScheduledChanges();

    // Installs the error shader for passes that cannot draw; the class's start-up.
    static void InitializeClass();
    // Destroys the shared error runtime shader and the pending lists; the class's clean-up.
    static void CleanupClass();

    // The largest compiled sub-program blob a shader may hold.
    static constexpr uint32_t kMaxSubProgramBlobSize = 256u * 1024u * 1024u;

private:
    void Parse();
    void InitShadowCasterPass();
    void ClearShadowCasterPass();
    // Destroys an own runtime shader (never the shared one) and forgets the script's last result.
    void DestroyRuntimeShader();
    bool UsesSharedErrorRuntimeShader() const;
    // The blob as it is stored (LZ4), with its size before compression; empty and 0 without one.
    void CompressSubProgramBlob(dynamic_array<uint8_t>& compressed, uint32_t& decompressedSize) const;

    friend Shader* GetErrorShader();

    Vellumor::RuntimeShader* m_RuntimeShader;
    Vellumor::Pass* m_ShadowCasterPass = nullptr;
    int32_t m_ShadowCasterPassIndex = 0;
    CoreString m_ParsedName;
    dynamic_array<uint8_t> m_SubProgramBlob;
    dynamic_array<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;
    bool m_BeingParsed = false;
};

// The built-in "Internal-ErrorShader.shader", loaded on first use; its runtime shader becomes the
// shared error runtime shader. Null while it cannot be loaded (tried again next time).
Shader* GetErrorShader();
// The built-in "Internal-Clear.shader", loaded on first use; null while it cannot be loaded.
Shader* GetClearShader();
