/*
 * Turns shader text and precompiled programs into a runtime shader and swaps in the error shader's
 * one when that fails. Loading or setting the text marks the shader for parsing; ParseIfNeeded
 * builds it, keeps the dependencies found, drops the program blob and looks up the shadow caster
 * pass. Unsupported shaders share one error runtime shader, which CleanupClass alone deletes, so
 * code that frees or changes a runtime shader first checks for it. Failures noticed while drawing
 * are queued as instance IDs and settled later by ApplyScheduledChanges.
 */
#include "Runtime/Shaders/Shader.h"

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Compression/Compressors.h"
#include "Runtime/FileSystems/Compression/IDecompressor.h"
#include "Runtime/FileSystems/Compression/Lz4Compressor.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Shaders/Building/ShaderAssetView.h"
#include "Runtime/Shaders/Building/ShaderBuilder.h"
#include "Runtime/Shaders/MaterialSetPassRecord.h"
#include "Runtime/Shaders/PassApplication.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderChangeCallbacks.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"

#include <memory>

namespace
{
constexpr const char* kErrorShaderName = "Internal-ErrorShader.shader";
constexpr const char* kClearShaderName = "Internal-Clear.shader";
// LZ4 blocks, as the compiled sub-programs are stored.
constexpr uint32_t kSubProgramBlobCompression = 3;
// This value and the next have to match what RuntimeShader::PostLoad writes to batchingMode.
constexpr int32_t kBatchingDisabled = 1;
constexpr int32_t kBatchingDisabledWhileLodFading = 2;

// Cached by the getters below and reset by the destructor, so the getter fetches the resource
// again after its shader is gone.
Shader* s_ErrorShader = nullptr;
Shader* s_ClearShader = nullptr;
// Every unsupported shader points at it; none of them destroys it.
Vellumor::RuntimeShader* s_SharedErrorRuntimeShader = nullptr;

dynamic_array<int32_t>& PendingRefresh()
{
    // Holds instance IDs rather than pointers, since a shader may be destroyed between being
    // queued and being settled.
    static dynamic_array<int32_t> ids(MemoryLabel::Shader);
    return ids;
}

dynamic_array<int32_t>& PendingUnsupported()
{
    static dynamic_array<int32_t> ids(MemoryLabel::Shader);
    return ids;
}

void FreeIDs(dynamic_array<int32_t>& ids)
{
    ids = dynamic_array<int32_t>(MemoryLabel::Shader);
}

Shader* FindLiveShader(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    // The exact class check makes the cast valid and turns an ID of some other object into null.
    return object != nullptr && object->GetClassID() == Shader::kClassID ? static_cast<Shader*>(object) : nullptr;
}

const Vellumor::RuntimeShader* ErrorRuntimeShaderForPasses()
{
    // Called for its side effect: the first successful call sets the shared runtime shader
    // returned next, which stays null while the resource cannot be loaded.
    GetErrorShader();
    return s_SharedErrorRuntimeShader;
}

// The shader asset drawing with the runtime shader, or null (the error shader's own passes, and
// runtime shaders no asset owns).
Shader* FindShaderOfRuntimeShader(const Vellumor::RuntimeShader* runtime)
{
    // The shared one belongs to many shaders at once, so a search for its owner would return an
    // arbitrary one of them.
    if (runtime == nullptr || runtime == s_SharedErrorRuntimeShader)
        return nullptr;
    dynamic_array<Object*> shaders(MemoryLabel::TempAlloc);
    FindObjectsOfClass(Shader::kClassID, shaders, FoundObjectOrder::kUnsorted);
    for (Object* object : shaders)
    {
        Shader* shader = static_cast<Shader*>(object);
        if (shader->GetRuntimeShader() == runtime)
            return shader;
    }
    return nullptr;
}

// Rare: only passes whose programs cannot run get here.
void SchedulePassFallback(const Vellumor::RuntimeShader* runtime, bool rebuiltVariants)
{
    Shader* shader = FindShaderOfRuntimeShader(runtime);
    if (shader == nullptr)
        return;
    // Only queues the change. The pass that reports the fallback belongs to this runtime shader,
    // which therefore must not be trimmed or deleted here.
    if (rebuiltVariants)
        Shader::ScheduleRefresh(shader);
    else
        Shader::ScheduleUnsupported(shader);
}

int32_t CurrentRendererType()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
}
}

Shader::Shader(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode),
      m_RuntimeShader(nullptr),
      m_SubProgramBlob(MemoryLabel::DynamicArray),
      m_Dependencies(MemoryLabel::Shader)
{
    // PostLoad compares subshaders against the global maximum LOD, so the limit is set up before a
    // runtime shader is evaluated.
    if (s_SharedErrorRuntimeShader == nullptr)
        InitGlobalMaximumLOD();
    m_RuntimeShader = s_SharedErrorRuntimeShader;
    // InitShadowCasterPass runs PostLoad, which writes to the shared runtime shader; that must not
    // happen from a loading thread.
    if (mode != kCreateObjectFromNonMainThread)
        InitShadowCasterPass();
}

Shader::~Shader()
{
    DestroyRuntimeShader();
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
}

int32_t Shader::GetDynamicClassID() const
{
    return kClassID;
}

const char* Shader::GetName() const
{
    return m_ParsedName.c_str();
}

bool Shader::UsesSharedErrorRuntimeShader() const
{
    // Also true when both pointers are null, which is why IsSupported and DestroyRuntimeShader
    // test for null separately.
    return m_RuntimeShader == s_SharedErrorRuntimeShader;
}

void Shader::DestroyRuntimeShader()
{
    ForgetMaterialSetPassOfShader(GetInstanceID());
    if (m_RuntimeShader != nullptr && !UsesSharedErrorRuntimeShader())
        KS_DELETE(m_RuntimeShader, MemoryLabel::Shader);
    // Leaving null here makes a second call harmless, as when CleanupBeforeDelete is followed by
    // the destructor. The shadow caster pass pointed into the runtime shader and has to go with
    // it.
    m_RuntimeShader = nullptr;
    ClearShadowCasterPass();
}

void Shader::CleanupBeforeDelete()
{
    DestroyRuntimeShader();
    // Callbacks run after the runtime shader is gone, so one that asks this shader for it gets the
    // shared error one.
    GetShaderChangeCallbacks().Invoke();
    Super::CleanupBeforeDelete();
}

void Shader::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    // A newly created shader still holds the constructor's placeholder; it is dropped and the
    // build is left to AwakeFromLoad.
    if (UsesSharedErrorRuntimeShader())
    {
        m_RuntimeShader = nullptr;
        ClearShadowCasterPass();
        m_NeedsParsing = true;
    }
}

void Shader::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    ParseIfNeeded();
}

bool Shader::SetScript(const CoreString& text)
{
    // Invoked while the old runtime shader is still alive; Parse frees it further down.
    GetShaderChangeCallbacks().Invoke();
    SetScriptText(text);
    m_NeedsParsing = true;
    ClearShadowCasterPass();
    ParseIfNeeded();
    return IsSupported();
}

void Shader::ParseIfNeeded()
{
    // The first test stops recursion when a nested build names this shader again. The second lets
    // an unmarked shader through if it has no runtime shader at all.
    if (m_BeingParsed || (!m_NeedsParsing && m_RuntimeShader != nullptr))
        return;
    Parse();
    InitShadowCasterPass();
}

void Shader::Parse()
{
    m_NeedsParsing = false;
    // The shared runtime shader is merely overwritten below; one of this shader's own has to be
    // freed before the pointer is replaced.
    if (!UsesSharedErrorRuntimeShader())
        DestroyRuntimeShader();

    ShaderAssetView view;
    // Build messages name the asset by its stored name; one without takes the name its text gave
    // it, which the first parse of the text has not set yet.
    const char* storedName = NamedObject::GetName();
    view.name = storedName[0] != '\0' ? storedName : GetName();
    view.instanceID = GetInstanceID();
    view.persistent = IsPersistent();
    // The view only borrows the blob, so the blob must stay untouched until the build returns.
    view.compiledBlob = m_SubProgramBlob.data();
    view.compiledBlobSize = m_SubProgramBlob.size();

    // The build works on plain instance IDs and may append shaders it finds by name, so the list
    // is copied out here and written back whole afterwards.
    dynamic_array<int32_t> dependencies(MemoryLabel::TempAlloc);
    dependencies.resize_uninitialized(m_Dependencies.size());
    for (size_t i = 0; i < m_Dependencies.size(); ++i)
        dependencies[i] = m_Dependencies[i].GetInstanceID();
    std::unique_ptr<Vellumor::ParserShader> parsed;
    ShaderErrors errors;
    // LookUpShaderForBuild reads this flag to recognize a cycle, so it has to span the whole
    // build, nested ones included.
    m_BeingParsed = true;
    m_RuntimeShader = Vellumor::CreateShaderFromData(m_Script.data(), m_Script.size(), dependencies,
                                                     m_ShaderIsBaked ? Vellumor::kShaderBuildBaked : 0, parsed, errors,
                                                     CurrentRendererType(), &view);
    m_BeingParsed = false;
    m_Dependencies.resize_uninitialized(dependencies.size());
    for (size_t i = 0; i < dependencies.size(); ++i)
        m_Dependencies[i] = PPtr<Shader>(dependencies[i]);

    // The blob served this build only.
    m_SubProgramBlob = dynamic_array<uint8_t>(MemoryLabel::DynamicArray);
    ClearShadowCasterPass();
    // The build leaves the name from the text as the current name. It has to be read before
    // EnsureShaderParsed puts the caller's name back.
    m_ParsedName = CoreString(Vellumor::GetCurrentShaderName().c_str());
    if (m_RuntimeShader == nullptr)
    {
        PrintConsole("WARNING: Shader ");
        PrintConsole("Unsupported: '%s' - Setting to default shader.\n", m_ParsedName.c_str());
        // This can still be null when the error shader has not been loaded; GetRuntimeShader makes
        // up for that later.
        m_RuntimeShader = s_SharedErrorRuntimeShader;
    }
}

void Shader::ClearShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    // Zero is only a filler here; the index has a meaning only while the pass pointer is not null.
    m_ShadowCasterPassIndex = 0;
}

void Shader::InitShadowCasterPass()
{
    ClearShadowCasterPass();
    if (m_RuntimeShader == nullptr)
        return;
    // This call also settles the active subshader, queue and batching mode, so the function
    // matters even for shaders that cast no shadows.
    m_RuntimeShader->PostLoad();
    for (int32_t s = 0; s < m_RuntimeShader->GetSubShaderCount(); ++s)
    {
        const Vellumor::SubShader& subShader = m_RuntimeShader->GetSubShader(s);
        const int32_t index = subShader.FindShadowCasterPass();
        if (index >= 0)
        {
            m_ShadowCasterPass = subShader.GetPass(index);
            m_ShadowCasterPassIndex = index;
            return;
        }
    }
}

Vellumor::RuntimeShader* Shader::GetRuntimeShader() const
{
    // A shader left with null picks up the error runtime shader once it is loaded, without being
    // parsed again.
    return m_RuntimeShader != nullptr ? m_RuntimeShader : s_SharedErrorRuntimeShader;
}

bool Shader::IsSupported() const
{
    // A shader built before the error shader existed may hold no runtime shader at all.
    return m_RuntimeShader != nullptr && !UsesSharedErrorRuntimeShader();
}

int32_t Shader::GetActiveSubShaderIndex() const
{
    const Vellumor::RuntimeShader* runtime = GetRuntimeShader();
    return runtime != nullptr ? runtime->activeSubShader : -1;
}

Vellumor::Pass* Shader::GetShadowCasterPass(int32_t subShaderIndex, int32_t& passIndex) const
{
    // Zero is also a valid pass index, so callers have to judge success by the returned pointer.
    passIndex = 0;
    const Vellumor::RuntimeShader* runtime = GetRuntimeShader();
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return nullptr;
    const Vellumor::SubShader& subShader = runtime->GetSubShader(subShaderIndex);
    if (subShader.shadowCasterPass >= 0 && subShader.shadowCasterPass < subShader.GetPassCount())
    {
        passIndex = subShader.shadowCasterPass;
        return subShader.GetPass(passIndex);
    }
    return nullptr;
}

int32_t Shader::FindSubShaderWithTagValue(int32_t tagID, int32_t valueID) const
{
    const Vellumor::RuntimeShader* runtime = GetRuntimeShader();
    if (runtime == nullptr)
        return -1;
    for (int32_t s = 0; s < runtime->GetSubShaderCount(); ++s)
    {
        // A missing tag reads as -1, so asking for the value -1 finds the first subshader without
        // the tag.
        if (runtime->GetSubShader(s).GetTag(tagID) == valueID)
            return s;
    }
    return -1;
}

bool Shader::IsBatchingDisabled(bool lodFadingActive) const
{
    const Vellumor::RuntimeShader* runtime = GetRuntimeShader();
    if (runtime == nullptr)
        return false;
    // Mode 2 with lodFadingActive false yields false, so such a shader still batches outside a LOD
    // fade.
    return runtime->batchingMode == kBatchingDisabled ||
           (runtime->batchingMode == kBatchingDisabledWhileLodFading && lodFadingActive);
}

bool Shader::GetSubProgramData(int32_t index, const uint8_t*& data, size_t& size) const
{
    ShaderAssetView view;
    view.compiledBlob = m_SubProgramBlob.data();
    view.compiledBlobSize = m_SubProgramBlob.size();
    // Parse empties the blob when it finishes, so entries are available only between loading and
    // parsing.
    if (GetCompiledSubProgramEntry(&view, index, data, size))
        return true;
    data = nullptr;
    size = 0;
    return false;
}

bool Shader::DecompressSubProgramBlob(const uint8_t* compressed, size_t compressedSize, uint32_t decompressedSize)
{
    m_SubProgramBlob.clear();
    // The size comes from the serialized data, so it is checked before it decides an allocation.
    KS_ERROR_RETURN_IF(decompressedSize > kMaxSubProgramBlobSize, false,
                       "Shader '%s': its compiled programs claim %u bytes, more than the %u allowed; they are dropped",
                       m_ParsedName.c_str(), decompressedSize, kMaxSubProgramBlobSize);
    IDecompressor* decompressor = CreateDecompressor(kSubProgramBlobCompression, MemoryLabel::TempAlloc);
    m_SubProgramBlob.resize_uninitialized(decompressedSize);
    // The decompressor takes 32-bit sizes. The clamp only keeps the conversion in range; a larger
    // input is refused below before Decompress is reached.
    uint32_t sourceSize = compressedSize > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(compressedSize);
    uint32_t madeSize = decompressedSize;
    const bool decompressed = decompressor != nullptr && compressedSize <= UINT32_MAX &&
                              decompressor->Decompress(compressed, sourceSize, m_SubProgramBlob.data(), madeSize) &&
                              madeSize == decompressedSize;
    KS_DELETE(decompressor, MemoryLabel::TempAlloc);
    if (decompressed)
        return true;
    m_SubProgramBlob.clear();
    ErrorStringF(GetInstanceID(), "Shader '%s': its compiled programs do not decompress to %u bytes; they are dropped",
                 m_ParsedName.c_str(), decompressedSize);
    return false;
}

void Shader::CompressSubProgramBlob(dynamic_array<uint8_t>& compressed, uint32_t& decompressedSize) const
{
    compressed.clear();
    // Stays 0 for an empty blob and after a failed compression; together with the empty array this
    // tells the reader to skip decompression.
    decompressedSize = 0;
    if (m_SubProgramBlob.empty())
        return;
    const Lz4Compressor compressor;
    const uint32_t size = static_cast<uint32_t>(m_SubProgramBlob.size());
    // Sized for the worst case first, then cut down to what the compressor reports.
    compressed.resize_uninitialized(compressor.GetMaxCompressedSize(size));
    uint32_t compressedSize = static_cast<uint32_t>(compressed.size());
    if (!compressor.Compress(m_SubProgramBlob.data(), size, compressed.data(), compressedSize, 0))
    {
        compressed.clear();
        ErrorStringF(GetInstanceID(), "Shader '%s': its compiled programs could not be compressed; none are written",
                     m_ParsedName.c_str());
        return;
    }
    compressed.resize_uninitialized(compressedSize);
    decompressedSize = size;
}

int32_t Shader::GetGlobalMaximumLOD()
{
    // The leading :: is needed; without it the name would resolve to this member and recurse
    // without end.
    return ::GetGlobalMaximumLOD();
}

void Shader::ScheduleRefresh(const Shader* shader)
{
    // A null shader is queued as 0, which still makes the queue non-empty and so gets the change
    // callbacks invoked.
    PendingRefresh().push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::ScheduleUnsupported(const Shader* shader)
{
    PendingUnsupported().push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::ApplyScheduledChanges()
{
    dynamic_array<int32_t>& refresh = PendingRefresh();
    dynamic_array<int32_t>& unsupported = PendingUnsupported();
    if (refresh.empty() && unsupported.empty())
        return;
    // Refreshes go first because a shader that loses its last subshader is appended to the
    // unsupported list, which the second loop then handles in the same call.
    for (const int32_t id : refresh)
    {
        Shader* shader = FindLiveShader(id);
        if (shader == nullptr || shader->UsesSharedErrorRuntimeShader() || shader->m_RuntimeShader == nullptr)
            continue;
        shader->m_RuntimeShader->RemoveUnsupportedSubShaders();
        if (shader->m_ShadowCasterPass != nullptr)
            shader->InitShadowCasterPass();
        if (shader->m_RuntimeShader->GetSubShaderCount() == 0)
            unsupported.push_back(id);
    }
    refresh.clear();
    for (const int32_t id : unsupported)
    {
        Shader* shader = FindLiveShader(id);
        // An ID queued twice is caught here: the first round has already moved the shader to the
        // shared error runtime shader.
        if (shader == nullptr || shader->UsesSharedErrorRuntimeShader())
            continue;
        shader->DestroyRuntimeShader();
        shader->m_RuntimeShader = s_SharedErrorRuntimeShader;
    }
    unsupported.clear();
    // Invoked once after both loops, so listeners see all shaders in their final state.
    GetShaderChangeCallbacks().Invoke();
}

void Shader::InitializeClass()
{
    Vellumor::SetErrorShaderLookup(&ErrorRuntimeShaderForPasses);
    Vellumor::SetPassFallbackObserver(&SchedulePassFallback);
    // Passes that fell back at draw time are settled once per frame (and before each camera renders).
    GetPlayerLoopHooks().applyDeferredShaderChanges = &Shader::ApplyScheduledChanges;
}

void Shader::CleanupClass()
{
    Vellumor::SetErrorShaderLookup(nullptr);
    Vellumor::SetPassFallbackObserver(nullptr);
    // The hook is cleared only if it is still this one, so a replacement installed by other code
    // stays in place.
    if (GetPlayerLoopHooks().applyDeferredShaderChanges == &Shader::ApplyScheduledChanges)
        GetPlayerLoopHooks().applyDeferredShaderChanges = nullptr;
    if (s_SharedErrorRuntimeShader != nullptr)
    {
        // Every shader that still points at it forgets it with it.
        dynamic_array<Object*> shaders(MemoryLabel::TempAlloc);
        FindObjectsOfClass(kClassID, shaders, FoundObjectOrder::kUnsorted);
        for (Object* object : shaders)
        {
            Shader* shader = static_cast<Shader*>(object);
            if (shader->m_RuntimeShader == s_SharedErrorRuntimeShader)
            {
                // A pointer left behind would no longer equal the shared one after it is nulled,
                // and the shader's destructor would delete it a second time. The error shader
                // itself is covered by this loop too.
                shader->m_RuntimeShader = nullptr;
                shader->ClearShadowCasterPass();
            }
        }
        KS_DELETE(s_SharedErrorRuntimeShader, MemoryLabel::Shader);
        s_SharedErrorRuntimeShader = nullptr;
    }
    s_ErrorShader = nullptr;
    s_ClearShader = nullptr;
    Vellumor::ResetCurrentShaderName();
    FreeIDs(PendingRefresh());
    FreeIDs(PendingUnsupported());
}

Shader* GetErrorShader()
{
    if (s_ErrorShader != nullptr)
        return s_ErrorShader;
    Object* resource = GetBuiltinResourceManager().GetResource(Shader::kClassID, kErrorShaderName);
    // A failed load is not remembered, so the next call tries again.
    if (resource == nullptr)
        return nullptr;
    s_ErrorShader = static_cast<Shader*>(resource);
    // Read from the member directly, because GetRuntimeShader could answer with the shared pointer
    // that is being set here.
    s_SharedErrorRuntimeShader = s_ErrorShader->m_RuntimeShader;
    return s_ErrorShader;
}

Shader* GetClearShader()
{
    if (s_ClearShader == nullptr)
        s_ClearShader =
            static_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::kClassID, kClearShaderName));
    return s_ClearShader;
}

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    // The programs are kept only until the shader is parsed, so what writes them is a shader not
    // parsed yet: one the data builder lays out; a parsed shader writes none.
    uint32_t decompressedSize = 0;
    dynamic_array<uint8_t> compressed(MemoryLabel::TempAlloc);
    if constexpr (!TransferFunction::kIsReading)
        CompressSubProgramBlob(compressed, decompressedSize);
    transfer.Transfer(decompressedSize, "decompressedSize");
    transfer.Transfer(compressed, "m_SubProgramBlob");
    if constexpr (TransferFunction::kIsReading)
    {
        // When either value is missing, the current blob is left as it is.
        if (!compressed.empty() && decompressedSize != 0)
            DecompressSubProgramBlob(compressed.data(), compressed.size(), decompressedSize);
    }
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    // Written data is always marked baked, through a local so that saving leaves the member alone.
    // When it is read back, Parse passes the baked flag and named shaders are searched only among
    // m_Dependencies.
    bool baked = TransferFunction::kIsReading ? m_ShaderIsBaked : true;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        m_ShaderIsBaked = baked;
}

IMPLEMENT_OBJECT_TRANSFER(Shader)
