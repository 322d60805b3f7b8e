/*
 * Builds the records that gesture events carry. Each factory allocates its object through
 * NewRecord and fills in the fields; one-finger taps and holds also get one-element arrays, so a
 * handler can read Positions and FingerIds the same way for one finger or several. What is worked
 * out here, not passed in, is the centroid of a multi-finger tap, the finger count of a
 * multi-finger hold, and the angle, duration and speed of a swipe. The factories share no state,
 * though a swipe reads the engine's clock.
 */
#include "Game/Model/Presentation/GestureRecords.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/GestureMath.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Vector2;

namespace
{
// The class to allocate comes from T itself, so the object made and the pointer type it is cast to
// agree.
template<class T>
T* NewRecord()
{
    return static_cast<T*>(corvane::NewObject(T::CorvaneStaticClass()));
}

// Makes a new array on each call, so a handler that changes one record's array leaves other
// records alone.
corvane::Array<Vector2>* OnePosition(Vector2 position)
{
    auto* positions = corvane::Array<Vector2>::New(1);
    (*positions)[0] = position;
    return positions;
}

// The counterpart of OnePosition: entry 0 here is the finger at entry 0 there.
corvane::Array<int32_t>* OneFingerId(int32_t fingerId)
{
    auto* ids = corvane::Array<int32_t>::New(1);
    (*ids)[0] = fingerId;
    return ids;
}
}

// The shorter one-finger overloads in the header all end here, so a change to how a tap is filled
// in belongs in this body.
TapGesture* TapGesture::New(int32_t tapCount, int32_t fingerId, bool fromMouse, Vector2 startPosition, Vector2 position)
{
    auto* tap = NewRecord<TapGesture>();
    tap->TapCount = tapCount;
    tap->FingerId = fingerId;
    tap->FromMouse = fromMouse;
    tap->StartPosition = startPosition;
    tap->Position = position;
    tap->FingerCount = 1;
    // The array holds where the tap is, not where it started; StartPosition is the one place the
    // start is kept.
    tap->Positions = OnePosition(position);
    tap->FingerIds = OneFingerId(fingerId);
    return tap;
}

TapGesture* TapGesture::NewMultiFinger(int32_t tapCount, int32_t fingerCount, corvane::Array<Vector2>* positions,
                                       corvane::Array<int32_t>* fingerIds)
{
    auto* tap = NewRecord<TapGesture>();
    tap->TapCount = tapCount;
    // The count is stored as given and not compared with the array lengths, so the caller has to
    // keep the three in step. HoldGesture::NewMultiFinger takes its count from the ids instead.
    tap->FingerCount = fingerCount;
    // The arrays are kept by pointer, not copied. A caller that went on writing to them would
    // change a record a handler may have kept.
    tap->Positions = positions;
    tap->FingerIds = fingerIds;
    // The centroid; no positions leaves it at zero rather than dividing by zero.
    const int32_t count = positions != nullptr ? positions->get_Length() : 0;
    Vector2 sum{0.0f, 0.0f};
    for (int32_t i = 0; i < count; ++i)
        sum = sum + (*positions)[static_cast<size_t>(i)];
    // Positions (0, 0), (10, 0) and (5, 30) sum to (15, 30), and dividing by 3 gives (5, 10).
    tap->Position = count > 0 ? sum / static_cast<float>(count) : sum;
    return tap;
}

HoldGesture* HoldGesture::New(int32_t fingerId, bool fromMouse, Vector2 position, float progress)
{
    auto* hold = NewRecord<HoldGesture>();
    hold->FingerId = fingerId;
    hold->FromMouse = fromMouse;
    hold->Position = position;
    // Progress is stored as passed, with no clamping, so keeping it between 0 and 1 is up to the
    // caller.
    hold->Progress = progress;
    hold->FingerCount = 1;
    hold->Positions = OnePosition(position);
    hold->FingerIds = OneFingerId(fingerId);
    return hold;
}

// Position comes from the caller here, whereas TapGesture::NewMultiFinger works out the mean
// itself. FingerId and FromMouse are not set, as no single finger stands for the group.
HoldGesture* HoldGesture::NewMultiFinger(corvane::Array<Vector2>* positions, corvane::Array<int32_t>* fingerIds,
                                         Vector2 position, float progress)
{
    auto* hold = NewRecord<HoldGesture>();
    hold->Positions = positions;
    hold->FingerIds = fingerIds;
    // Three ids give 3 and a null array gives 0. The length of positions plays no part.
    hold->FingerCount = fingerIds != nullptr ? fingerIds->get_Length() : 0;
    hold->Position = position;
    hold->Progress = progress;
    return hold;
}

// This class derives from corvane::Object and not from HoldGesture, so it cannot be passed where a
// HoldGesture is expected, and a change to the common fields has to be made in both factories.
HoldGestureWithExtras* HoldGestureWithExtras::New(int32_t fingerId, bool fromMouse, Vector2 position, float progress,
                                                  float first, float second, float third, float fourth)
{
    auto* hold = NewRecord<HoldGestureWithExtras>();
    hold->FingerId = fingerId;
    hold->FromMouse = fromMouse;
    hold->Position = position;
    hold->Progress = progress;
    hold->FingerCount = 1;
    hold->Positions = OnePosition(position);
    hold->FingerIds = OneFingerId(fingerId);
    hold->Extra1 = first;
    hold->Extra2 = second;
    hold->Extra3 = third;
    hold->Extra4 = fourth;
    return hold;
}

// The overloads in the header differ in what their last bool means: after the finger count alone
// it is quickRelease, after a finger id it is fromMouse. An integer given as the fourth and last
// argument would convert to quickRelease and not be taken as a finger id.
DragGesture* DragGesture::New(Vector2 position, Vector2 delta, int32_t fingerCount, int32_t fingerId, bool quickRelease,
                              bool fromMouse)
{
    auto* drag = NewRecord<DragGesture>();
    drag->Position = position;
    // The caller works out the delta, because only it knows whether this is a start, a step or an
    // end. Drags carry no per-finger arrays.
    drag->Delta = delta;
    drag->FingerCount = fingerCount;
    drag->FingerId = fingerId;
    drag->QuickRelease = quickRelease;
    drag->FromMouse = fromMouse;
    return drag;
}

// The vector is passed beside start and end and is not checked against them. Angle and speed
// follow the vector, not the two positions.
SwipeGesture* SwipeGesture::New(int32_t fingerId, bool fromMouse, Vector2 start, Vector2 end, Vector2 vector,
                                float startTime)
{
    auto* swipe = NewRecord<SwipeGesture>();
    swipe->FingerId = fingerId;
    swipe->FromMouse = fromMouse;
    swipe->StartPosition = start;
    swipe->EndPosition = end;
    swipe->Vector = vector;
    swipe->Angle = GestureMath::VectorAngle(vector);
    // startTime must come from this same clock, or the difference means nothing. Duration has to
    // be set before Speed, which divides by it: a start at 10.0, a clock at 10.5 and a vector of
    // (30, 40), 50 long, give 0.5 seconds and a speed of 100.
    swipe->Duration = KestrumEngine::Time::get_realtimeSinceStartup() - startTime;
    // Float division: a zero duration gives an infinite (or, for no movement, not-a-number) speed,
    // as the managed language computes it.
    swipe->Speed = vector.get_magnitude() / swipe->Duration;
    return swipe;
}

// The amount is stored as passed and not derived from the two positions: fingers that went from
// 200 to 180 pixels apart are reported with 20.
PinchGesture* PinchGesture::New(float amount, Vector2 firstPosition, Vector2 secondPosition)
{
    auto* pinch = NewRecord<PinchGesture>();
    pinch->Amount = amount;
    pinch->FirstPosition = firstPosition;
    pinch->SecondPosition = secondPosition;
    return pinch;
}

// The angle is taken as given too, without wrapping it into a range.
TwistGesture* TwistGesture::New(float angle, Vector2 firstPosition, Vector2 secondPosition)
{
    auto* twist = NewRecord<TwistGesture>();
    twist->Angle = angle;
    twist->FirstPosition = firstPosition;
    twist->SecondPosition = secondPosition;
    return twist;
}

// These lists name the fields by hand, so a renamed field has to be renamed here as well.
// HoldGestureWithExtras repeats the seven fields of HoldGesture before its own four because it
// does not inherit them.
CORVANE_DEFINE_CLASS(TapGesture, GameAssembly, "", "TapGesture", corvane::kClassPublic,
                     CORVANE_FIELD(StartPosition, corvane::kFieldPublic),
                     CORVANE_FIELD(Position, corvane::kFieldPublic), CORVANE_FIELD(TapCount, corvane::kFieldPublic),
                     CORVANE_FIELD(FingerCount, corvane::kFieldPublic), CORVANE_FIELD(Positions, corvane::kFieldPublic),
                     CORVANE_FIELD(FromMouse, corvane::kFieldPublic), CORVANE_FIELD(FingerId, corvane::kFieldPublic),
                     CORVANE_FIELD(FingerIds, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HoldGesture, GameAssembly, "", "HoldGesture", corvane::kClassPublic,
                     CORVANE_FIELD(Progress, corvane::kFieldPublic), CORVANE_FIELD(Position, corvane::kFieldPublic),
                     CORVANE_FIELD(FingerCount, corvane::kFieldPublic), CORVANE_FIELD(Positions, corvane::kFieldPublic),
                     CORVANE_FIELD(FromMouse, corvane::kFieldPublic), CORVANE_FIELD(FingerId, corvane::kFieldPublic),
                     CORVANE_FIELD(FingerIds, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HoldGestureWithExtras, GameAssembly, "", "HoldGestureWithExtras", corvane::kClassPublic,
                     CORVANE_FIELD(Progress, corvane::kFieldPublic), CORVANE_FIELD(Position, corvane::kFieldPublic),
                     CORVANE_FIELD(FingerCount, corvane::kFieldPublic), CORVANE_FIELD(Positions, corvane::kFieldPublic),
                     CORVANE_FIELD(FromMouse, corvane::kFieldPublic), CORVANE_FIELD(FingerId, corvane::kFieldPublic),
                     CORVANE_FIELD(FingerIds, corvane::kFieldPublic), CORVANE_FIELD(Extra1, corvane::kFieldPublic),
                     CORVANE_FIELD(Extra2, corvane::kFieldPublic), CORVANE_FIELD(Extra3, corvane::kFieldPublic),
                     CORVANE_FIELD(Extra4, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(DragGesture, GameAssembly, "", "DragGesture", corvane::kClassPublic,
                     CORVANE_FIELD(Position, corvane::kFieldPublic), CORVANE_FIELD(Delta, corvane::kFieldPublic),
                     CORVANE_FIELD(FingerCount, corvane::kFieldPublic),
                     CORVANE_FIELD(QuickRelease, corvane::kFieldPublic),
                     CORVANE_FIELD(FromMouse, corvane::kFieldPublic), CORVANE_FIELD(FingerId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SwipeGesture, GameAssembly, "", "SwipeGesture", corvane::kClassPublic,
                     CORVANE_FIELD(StartPosition, corvane::kFieldPublic),
                     CORVANE_FIELD(EndPosition, corvane::kFieldPublic), CORVANE_FIELD(Vector, corvane::kFieldPublic),
                     CORVANE_FIELD(Angle, corvane::kFieldPublic), CORVANE_FIELD(Duration, corvane::kFieldPublic),
                     CORVANE_FIELD(Speed, corvane::kFieldPublic), CORVANE_FIELD(FingerId, corvane::kFieldPublic),
                     CORVANE_FIELD(FromMouse, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PinchGesture, GameAssembly, "", "PinchGesture", corvane::kClassPublic,
                     CORVANE_FIELD(Amount, corvane::kFieldPublic), CORVANE_FIELD(FirstPosition, corvane::kFieldPublic),
                     CORVANE_FIELD(SecondPosition, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TwistGesture, GameAssembly, "", "TwistGesture", corvane::kClassPublic,
                     CORVANE_FIELD(Angle, corvane::kFieldPublic), CORVANE_FIELD(FirstPosition, corvane::kFieldPublic),
                     CORVANE_FIELD(SecondPosition, corvane::kFieldPublic))
