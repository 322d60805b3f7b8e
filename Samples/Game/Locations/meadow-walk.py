#!/usr/bin/env python3
# Writes MeadowWalk.json, the meadow location's animator and its clips: the stage's enemies wait
# off screen to the right at their spawn markers and walk in one at a time to the spot where they
# are fought. Each walk begins with the cue that makes its enemy the stage's current one and ends
# with the loop-end cue that the location counts; the stage lets the next walk play once the enemy
# before has fallen. The last state ends with the stop cue, which ends the stage's run. After the
# first walker the location's wave comes instead of the other two: a pair walks in together, the
# one in front to the spot and the other a step behind it, which steps up once the first has fallen.
import json
import math
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 30
MARKERS = ["spawn_first", "spawn_second", "spawn_third"]
WAVE_MARKERS = ["wave_front", "wave_behind"]
# Where an enemy is fought, and where it waits before its walk (past the camera's right edge).
SPOT_X, WAIT_X, GROUND_Y = 0.0, 6.6, -1.8
# Where the second of the wave's pair waits its turn, behind the spot.
BEHIND_X = 1.5
WALK_SECONDS, HOP_HEIGHT, HOPS = 0.65, 0.1, 3


def crc(text):
    return zlib.crc32(text.encode())


def walking(t, to_x=SPOT_X):
    """The walker's offset along x and up after t of the walk's time in [0, 1]: slowing as it
    arrives at to_x, hopping as it goes."""
    ease = 1.0 - (1.0 - t) ** 2
    return WAIT_X + (to_x - WAIT_X) * ease, HOP_HEIGHT * abs(math.sin(math.pi * HOPS * t)) * (1.0 - t)


def clip(name, seconds, poses, events, loop=False):
    """A clip over the markers' local positions; poses(t) gives each marker's (x, y) at t in [0, 1],
    the stage's walkers first, then the wave's pair."""
    frames = max(2, round(seconds * RATE) + 1)
    samples = []
    for frame in range(frames):
        for x, y in poses(frame / (frames - 1)):
            samples += [round(x, 4), round(GROUND_Y + y, 4), 0.0]
    return {"class": "AnimationClip", "m_Name": name, "m_SampleRate": RATE, "m_MuscleClipSize": 4096,
            "m_MuscleClip": {"m_StartTime": 0, "m_StopTime": seconds, "m_LoopTime": loop, "m_Clip": {"data": {
                "m_DenseClip": {"m_FrameCount": frames, "m_CurveCount": 3 * len(ALL_MARKERS), "m_SampleRate": RATE,
                                "m_BeginTime": 0, "m_SampleArray": samples}}}},
            "m_ClipBindingConstant": {"genericBindings": [
                {"path": crc(marker), "attribute": 1, "classID": 4} for marker in ALL_MARKERS]},
            "m_Events": [{"time": round(at * seconds, 4), "functionName": event} for at, event in events]}


ALL_MARKERS = MARKERS + WAVE_MARKERS
WAIT, SPOT = (WAIT_X, 0.0), (SPOT_X, 0.0)
PAIR_WAITS = [WAIT] * len(WAVE_MARKERS)


def walk_in(index):
    """The marker at the index walks in after the lead-in; those before it stand at the spot, those
    after it wait."""
    def poses(t):
        walked = max(0.0, (t - LEAD_IN) / (1.0 - LEAD_IN))
        return [SPOT if i < index else walking(walked) if i == index else WAIT
                for i in range(len(MARKERS))] + PAIR_WAITS
    return poses


def standing(count):
    """The first count markers stand at the spot, the others wait."""
    return lambda t: [SPOT if i < count else WAIT for i in range(len(MARKERS))] + PAIR_WAITS


def after_lead_in(t):
    return max(0.0, (t - LEAD_IN) / (1.0 - LEAD_IN))


# The first walker stays where it fell; the other two never left.
FALLEN = [SPOT, WAIT, WAIT]


def pair_walks_in(t):
    """The pair walks in together after the lead-in, the first to the spot, the second behind it."""
    walked = after_lead_in(t)
    return FALLEN + [walking(walked), walking(walked, BEHIND_X)]


def second_steps_up(t):
    """The second of the pair steps up from behind to the spot after the lead-in."""
    ease = 1.0 - (1.0 - after_lead_in(t)) ** 2
    return FALLEN + [SPOT, (BEHIND_X + (SPOT_X - BEHIND_X) * ease, 0.0)]


def pair_stands(t):
    return FALLEN + [SPOT, SPOT]


# A walk's cues: as the walker sets off, the stage takes on the enemy that walks in (so taps hit it
# on its way); at its end, the loop is done and the location waits for the next fall. The animator
# moves on to the next state in the frame the loop ends and stops a frame's time into it: the
# lead-in, a share of the time standing still, keeps the next walk's first cue past that point.
LEAD_IN = 0.3
WALK_CUES = [(LEAD_IN, "OnCue"), (1.0, "OnLoopEnd")]
# (state, seconds, poses, cues as (share of the time, handler), looping, the state that follows)
STATES = [
    ("Idle", 1.0, standing(0), [], True, None),
    ("Enter", WALK_SECONDS, walk_in(0), WALK_CUES, False, "Walk2"),
    ("Resume", 0.5, standing(1), WALK_CUES, False, "Walk2"),
    ("Walk2", WALK_SECONDS, walk_in(1), WALK_CUES, False, "Walk3"),
    ("Walk3", WALK_SECONDS, walk_in(2), WALK_CUES, False, "Leave"),
    # The wave, whose state the location's scene names: its pair walks in and the left one is
    # fought, then the right one, and the stage leaves.
    ("Pair", WALK_SECONDS, pair_walks_in, WALK_CUES, False, "PairSecond"),
    ("PairSecond", 0.5, second_steps_up, WALK_CUES, False, "PairLeave"),
    # As Leave, the walkers the wave stood in for still waiting out of sight.
    ("PairLeave", 0.5, pair_stands, [(0.5, "OnCue"), (1.0, "OnStopCue")], False, None),
    ("Leave", 0.5, standing(3), [(0.5, "OnCue"), (1.0, "OnStopCue")], False, None),
    ("BossStage", 0.65, standing(0), WALK_CUES, False, "Leave"),
    ("EndlessA", 1.0, standing(1), [], True, None),
]


def controller():
    names = [state[0] for state in STATES]
    states = []
    for index, (name, seconds, _, _, loop, after) in enumerate(STATES):
        transitions = [] if after is None else [{"data": {
            "m_ConditionConstantArray": [], "m_DestinationState": names.index(after), "m_FullPathID": 0, "m_ID": 0,
            "m_UserID": 0, "m_TransitionDuration": 0, "m_TransitionOffset": 0, "m_ExitTime": 1,
            "m_HasExitTime": True, "m_HasFixedDuration": True, "m_InterruptionSource": 0,
            "m_OrderedInterruption": True, "m_CanTransitionToSelf": False}}]
        states.append({"data": {
            "m_TransitionConstantArray": transitions, "m_BlendTreeConstantIndexArray": [0],
            "m_BlendTreeConstantArray": [{"data": {"m_NodeArray": [{"data": {
                "m_ClipID": index, "m_Duration": seconds, "m_BlendEventID": 4294967295,
                "m_BlendEventYID": 4294967295}}]}}],
            "m_NameID": crc(name), "m_PathID": crc("Base." + name), "m_FullPathID": crc("Base." + name),
            "m_SpeedParamID": 0, "m_Speed": 1, "m_WriteDefaultValues": True, "m_Loop": loop}})
    return {"class": "AnimatorController", "m_Name": "MeadowWalk", "m_ControllerSize": 4096, "m_Controller": {
        "m_LayerArray": [{"data": {"m_Binding": crc("Base"), "m_DefaultWeight": 1,
                                   "m_BodyMask": {"word0": 4294967295, "word1": 4294967295, "word2": 3}}}],
        "m_StateMachineArray": [{"data": {"m_StateConstantArray": states, "m_AnyStateTransitionConstantArray": [],
                                          "m_DefaultState": 0, "m_MotionSetCount": 1}}],
        "m_Values": {"data": {"m_ValueArray": []}}, "m_DefaultValues": {"data": {"m_BoolValues": []}}},
        "m_TOS": [{"first": crc("Base." + name), "second": "Base." + name} for name in names],
        "m_AnimationClips": [{"asset": "Animation/MeadowWalk" + name} for name in names]}


if __name__ == "__main__":
    assets = {"Animation/MeadowWalk" + name: clip("MeadowWalk" + name, seconds, poses, cues, loop)
              for name, seconds, poses, cues, loop, _ in STATES}
    assets["Animation/MeadowWalk"] = controller()
    with open(os.path.join(HERE, "MeadowWalk.json"), "w") as out:
        out.write('{"assets": {\n')
        out.write(",\n".join(f"  {json.dumps(key)}: {json.dumps(value)}" for key, value in assets.items()))
        out.write("\n}}\n")
