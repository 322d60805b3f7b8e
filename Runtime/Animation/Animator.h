#pragma once

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Playables/GraphPlayer.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <set>
#include <string>

// How a parameter operation ended; several controllers would combine their codes bitwise.
enum class AnimatorParameterStatus : uint32_t
{
    kDone = 1,
    kTypeMismatch = 2,
    kMissing = 4,
    kDrivenByCurve = 16,
    kNoControllerPlayable = 64,
};

enum class AnimatorParameterType : int32_t
{
    kFloat = 1,
    kInt = 3,
    kBool = 4,
    kTrigger = 9,
};

// One controller parameter by name hash. A trigger keeps its state in the boolean.
struct AnimatorParameter
{
    int32_t nameHash;
    AnimatorParameterType type;
    union
    {
        float floatValue;
        int32_t intValue;
        bool boolValue;
    };
};

// The state machine animator. Until controllers drive it, it keeps what script code asks of it: a
// parameter table by name hash (a parameter is made by its first setter and keeps that type) and
// the state each layer was last told to play. It evaluates nothing; nothing consumes its triggers.
class Animator : public GraphPlayer
{
public:
    typedef GraphPlayer Super;
    static constexpr int32_t kClassID = 95;
    static constexpr char kClassName[] = "Animator";

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;
    int32_t GetDynamicClassID() const override;

    // A null text and the empty text give 0; otherwise the CRC-32 of the UTF-8 bytes as a signed value.
    static int32_t StringToHash(const char* utf8, size_t length);

    AnimatorParameterStatus SetFloat(int32_t hash, float value);
    AnimatorParameterStatus SetInteger(int32_t hash, int32_t value);
    AnimatorParameterStatus SetBool(int32_t hash, bool value);
    AnimatorParameterStatus SetTrigger(int32_t hash);
    AnimatorParameterStatus ResetTrigger(int32_t hash);
    // The parameter of that hash, or null.
    const AnimatorParameter* FindParameter(int32_t hash) const;
    // Why a parameter could not be set, for the codes that have a text (missing, another type, driven
    // by a curve); empty for the others.
    static std::string ParameterErrorText(AnimatorParameterStatus status, const char* parameter);
    // A failed set would otherwise look like success: its text is logged as a warning, once per
    // parameter text and animator.
    void ReportParameterError(AnimatorParameterStatus status, const char* parameter);

    // Layer -1 is the first layer. A normalized time of negative infinity keeps the time of the
    // state the layer plays already and starts another state at 0. Nothing while the animator is
    // not active and enabled.
    void Play(int32_t stateHash, int32_t layer, float normalizedTime);
    // The graph player's Play stays callable beside the state form.
    using GraphPlayer::Play;
    // The layer's state (its hash in the three name hashes, its time); all zero before any Play.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    // False: without a controller no layer has states.
    bool HasState(int32_t layer, int32_t stateHash) const;

    // Values above 0 are kept; 0, negative values and NaN give 0.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    // The animator has nothing to bind yet: it counts as bound while it is active and enabled.
    bool IsInitialized() const { return IsInManager(); }
    // Bindings and evaluation come with the controllers; until then both change nothing. Update
    // advances by a given delta time, beside the per-frame update it inherits.
    void Rebind() {}
    using Super::Update;
    void Update(float) {}

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    struct LayerState
    {
        int32_t layer;
        int32_t stateHash;
        float normalizedTime;
    };

    AnimatorParameter* FindMutableParameter(int32_t hash);
    // The parameter of that hash and type, made when missing; null when it has another type.
    AnimatorParameter* ParameterOfType(int32_t hash, AnimatorParameterType type, bool makeMissing);

    dynamic_array<AnimatorParameter> m_Parameters;
    dynamic_array<LayerState> m_Layers;
    float m_Speed = 1.0f;
    std::set<std::string> m_ReportedParameters;

public:
    // The stored settings, as a new animator has them until its data is read.
    PPtr<Object> GetAvatar() const { return m_Avatar; }
    // The controller asset, or null when none is set or it no longer exists.
    Object* GetRuntimeAnimatorController() const { return m_Controller.Deref(); }
    void SetRuntimeAnimatorController(PPtr<Object> controller) { m_Controller = controller; }
    int32_t GetCullingMode() const { return m_CullingMode; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    bool GetLinearVelocityBlending() const { return m_LinearVelocityBlending; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    int32_t GetRecorderMode() const { return m_RecorderMode; }

private:
    // The avatar and controller assets are referenced by instance ID until their classes load them.
    PPtr<Object> m_Avatar;
    PPtr<Object> m_Controller;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;
    int32_t m_RecorderMode = 0;
};
