#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstddef>
#include <cstdint>

namespace KestrumEngine::Experimental::Director
{
// How a node of the playable graph plays.
enum class PlayState : int32_t
{
    Paused = 0,
    Playing = 1,
};
}
CORVANE_DECLARE_ENUM(KestrumEngine::Experimental::Director::PlayState)

namespace KestrumEngine::Experimental::Director
{

// What the director hands a script playable's frame callbacks: the frame's number, the graph's
// time now and at the previous frame (seconds), and the time scale.
struct FrameData
{
    CORVANE_VALUE_TYPE(FrameData)
    uint32_t frameId;
    double time;
    double previousTime;
    float timeScale;
};
static_assert(offsetof(FrameData, time) == 8 && offsetof(FrameData, previousTime) == 16 &&
                  offsetof(FrameData, timeScale) == 24 && sizeof(FrameData) == 32,
              "the director's layout");

// A script node of the engine's playable graph: the object owns one native playable from its
// construction until Dispose (or its finaliser) releases it. Inputs carry weights; indices are
// checked here before they reach the engine. A released playable equals null and every other
// released one; two live objects are equal when they stand for the same native playable. A
// subclass overrides the frame callbacks it wants, which the director then calls.
class Playable : public corvane::Object
{
    CORVANE_CLASS(Playable, corvane::Object)

    using PlayableList = System::Collections::Generic::List<Playable*>;

    // A playable with its native half.
    static Playable* New();
    // The constructors, for subclasses and for the runtime.
    void Construct() { Construct(true); }
    void Construct(bool createNative);

    void Dispose();
    void Finalize() override;

    static int32_t GenerateUniqueId();
    // The native playable's address as a number: what identifies it while it lives.
    intptr_t GetUniqueIDInternal();

    static bool Connect(Playable* source, Playable* target);
    // Port -1 accepts any port; other ports are checked against the node's inputs.
    static bool Connect(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void Disconnect(Playable* target, int32_t inputPort);

    float GetInputWeight(int32_t inputIndex);
    void SetInputWeight(int32_t inputIndex, float weight);
    double get_time();
    void set_time(double time);
    PlayState get_state();
    void set_state(PlayState state);
    Playable* GetInput(int32_t inputPort);
    Playable* GetOutput(int32_t outputPort);
    corvane::Array<Playable*>* GetInputs();
    corvane::Array<Playable*>* GetOutputs();
    // Clears the list and fills it with the current inputs (outputs), reusing its array when it is
    // long enough.
    void GetInputs(PlayableList* inputList);
    void GetOutputs(PlayableList* outputList);
    int32_t get_inputCount();
    int32_t get_outputCount();
    void ClearInputs();

    bool Equals(corvane::Object* other) override;
    int32_t GetHashCode() override { return m_UniqueId; }
    static bool op_Equality(Playable* first, Playable* second) { return CompareIntPtr(first, second); }
    static bool op_Inequality(Playable* first, Playable* second) { return !CompareIntPtr(first, second); }
    static bool op_Implicit(Playable* playable) { return !CompareIntPtr(playable, nullptr); }
    // Whether both are null-like (null or released), or both alive over the same native playable.
    static bool CompareIntPtr(Playable* first, Playable* second);
    // A null playable raises the null-reference exception.
    static bool IsNativePlayableAlive(Playable* playable);
    // A null-like playable raises the null-reference exception naming the parameter.
    static bool CheckPlayableValidity(Playable* playable, const char* name);
    bool CheckInputBounds(int32_t inputIndex) { return CheckInputBounds(inputIndex, false); }
    bool CheckInputBounds(int32_t inputIndex, bool acceptAny);

    // The director's callbacks; a subclass overrides (and declares) the ones it wants.
    virtual void PrepareFrame(FrameData /*info*/) {}
    virtual void ProcessFrame(FrameData /*info*/, corvane::Object* /*playerData*/) {}
    virtual void OnSetTime(float /*localTime*/) {}
    virtual void OnSetPlayState(PlayState /*newState*/) {}

    static constexpr char kSourceParameter[] = "source";
    static constexpr char kTargetParameter[] = "target";

    // The native playable; must stay the first field.
    void* m_Ptr = nullptr;
    int32_t m_UniqueId = 0;

protected:
    void InstantiateEnginePlayable();

private:
    void ReleaseEnginePlayable();
    void Release();
    void SetInputWeightInternal(int32_t inputIndex, float weight);
    float GetInputWeightInternal(int32_t inputIndex);
    static bool ConnectInternal(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void DisconnectInternal(Playable* target, int32_t inputPort);
};
}
