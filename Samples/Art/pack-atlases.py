#!/usr/bin/env python3
"""Packs the drawings of each atlas into one SVG sheet (Atlases/<Atlas>.svg), each drawing nested at
its place with its ids made its own, so the game loads a few textures instead of one per sprite.
Writes the atlases' textures and each drawing's sprite, its rectangle counted from the sheet's
lower left as sprites are, into GameArt.json, the shared asset file the game's descriptions list
under "assetFiles", with the art that is no atlas cell: the map's repeating ground, the boot
screen's backdrop and the zone node's looks (the animator that shows its locked, open or completed
drawing)."""
import glob
import json
import math
import os
import re
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Atlas: (sheet width, [(sprite folder, drawing glob, pixels per unit, tight mesh, scale)]). A cell
# holds its drawing at the size the game shows it: the icons, the coin and the gem are drawn on 64 px
# canvases and shown up to 128 px tall (the HUD's counters, quest rows, offers), so their cells
# render them at twice their canvas, with twice the pixels per unit.
ATLASES = {
    "Heroes": (1024, [("Heroes", "Heroes/*.svg", 64, True, 1)]),
    "Icons": (1024, [("Icons", "Icons/*.svg", 128, False, 2), ("Effects", "Effects/*.svg", 168, False, 1),
                     ("Frames", "Frames/*.svg", 100, False, 1), ("", "Coin.svg", 128, True, 2),
                     ("", "Gem.svg", 128, True, 2), ("", "HudSigil.svg", 64, False, 1),
                     ("", "HudItems.svg", 64, False, 1), ("", "HudHeroOffer.svg", 64, False, 1),
                     ("", "DefaultAvatar.svg", 64, False, 1)]),
    "Map": (512, [("Map", "Map/[!M]*.svg", 100, False, 1), ("Boot", "Boot/Emblem.svg", 100, False, 1)]),
    "Enemies": (1024, [("", "Slime.svg", 64, True, 1), ("", "SlimeKing.svg", 64, True, 1),
                       ("Enemies", "Enemies/*.svg", 64, True, 1)]),
}
# Drawings under an atlas's folders that are a texture of their own: the crab's bone pieces (its
# material is written by Game/crab-body.py).
OWN_TEXTURES = {"Enemies/CrabBody.svg"}
# The frames that stretch: their nine-slice border, the same on each side.
BORDERS = {"Dialog": 16, "Panel": 12, "Button": 14}
SIZE = re.compile(r'<svg[^>]*\bwidth="(\d+)"[^>]*\bheight="(\d+)"')


def read(path):
    with open(path) as source:
        text = source.read()
    width, height = (int(v) for v in SIZE.search(text).groups())
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    return width, height, inner


def own_ids(inner, prefix):
    inner = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}-{m.group(1)}"', inner)
    return re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{prefix}-{m.group(1)})', inner)


def power_of_two(value):
    size = 1
    while size < value:
        size *= 2
    return size


def pack(name, sheet_width, groups):
    drawings = []
    for folder, pattern, ppu, tight, scale in groups:
        for path in sorted(glob.glob(os.path.join(HERE, pattern))):
            if os.path.relpath(path, HERE) in OWN_TEXTURES:
                continue
            stem = os.path.splitext(os.path.basename(path))[0]
            width, height, inner = read(path)
            drawings.append((folder, stem, width * scale, height * scale, f"0 0 {width} {height}", inner, ppu, tight))
    # Shelves, tallest first; the order within a height is the folders' and names', so the sheet is stable.
    drawings.sort(key=lambda d: -d[3])
    x = y = shelf = 0
    placed = []
    for drawing in drawings:
        width, height = drawing[2], drawing[3]
        if x + width > sheet_width:
            x, y, shelf = 0, y + shelf, 0
        placed.append((drawing, x, y))
        x += width
        shelf = max(shelf, height)
    sheet_height = power_of_two(y + shelf)
    body = ""
    sprites = {}
    for (folder, stem, width, height, view, inner, ppu, tight), px, py in placed:
        prefix = f"{folder}-{stem}" if folder else stem
        body += (f'  <svg x="{px}" y="{py}" width="{width}" height="{height}" viewBox="{view}">'
                 f'{own_ids(inner, prefix)}</svg>\n')
        sprite = {"class": "Sprite", "texture": {"asset": f"Textures/{name}Atlas"},
                  "rect": [px, sheet_height - py - height, width, height], "pivot": [0.5, 0.5], "pixelsPerUnit": ppu}
        if tight:
            sprite["meshType"] = "tight"
        if folder == "Frames" and stem in BORDERS:
            sprite["border"] = [BORDERS[stem]] * 4
        sprites["Sprites/" + (f"{folder}/{stem}" if folder else stem)] = sprite
    with open(os.path.join(HERE, "Atlases", f"{name}.svg"), "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{sheet_width}" height="{sheet_height}" '
                  f'viewBox="0 0 {sheet_width} {sheet_height}">\n  <!-- Made by pack-atlases.py from the drawings '
                  f'it names; change those, then pack again. -->\n{body}</svg>\n')
    return sprites, sheet_height


def fog_bank_mesh(sprite, sheet_width, sheet_height):
    """The fog bank's quad over the map's last zone: its drawing's cell of the map atlas, 2:1 like
    the drawing, tilted back as the map's sprites are so it faces the map's camera, with the vertex
    colour its fog shader tints and draws toward the map's fog colour."""
    x, y, width, height = sprite["rect"]
    u0, u1 = x / sheet_width, (x + width) / sheet_width
    v0, v1 = y / sheet_height, (y + height) / sheet_height
    half_width, half_height = 2.8, 1.4
    up, back = math.cos(math.radians(55)), math.sin(math.radians(55))

    def corner(across, along):
        return [round(across * half_width, 4), round(along * half_height * up, 4), round(along * half_height * back, 4)]

    colour = [0.78, 0.82, 0.86, 1]
    return {"class": "Mesh", "vertices": [corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)],
            "uv": [[u0, v0], [u0, v1], [u1, v1], [u1, v0]], "colors": [colour] * 4, "triangles": [0, 1, 2, 0, 2, 3]}


def crc(text):
    return zlib.crc32(text.encode())


# The zone node's looks: its animator shows one of its Locked, Open and Completed children, as the
# node's Locked and Completed flags say.
LOOKS = ["Locked", "Open", "Completed"]
IS_ACTIVE, GAME_OBJECT = crc("m_IsActive"), 1


def look_clip(shown):
    values = [1.0 if look == shown else 0.0 for look in LOOKS]
    return {"class": "AnimationClip", "m_Name": f"MapZone{shown}", "m_SampleRate": 30, "m_MuscleClipSize": 4096,
            "m_MuscleClip": {"m_StartTime": 0, "m_StopTime": 0.0333, "m_LoopTime": False, "m_Clip": {"data": {
                "m_DenseClip": {"m_FrameCount": 2, "m_CurveCount": len(LOOKS), "m_SampleRate": 30, "m_BeginTime": 0,
                                "m_SampleArray": values + values}}}},
            "m_ClipBindingConstant": {"genericBindings": [
                {"path": crc(look), "attribute": IS_ACTIVE, "classID": GAME_OBJECT} for look in LOOKS]},
            "m_Events": []}


def look_controller():
    IF, IF_NOT, BOOL, TRIGGER = 1, 2, 4, 9
    conditions = {"Locked": [(IF, "Locked")], "Completed": [(IF, "Completed")],
                  "Open": [(IF_NOT, "Locked"), (IF_NOT, "Completed")]}
    states, transitions = [], []
    for index, look in enumerate(LOOKS):
        states.append({"data": {"m_BlendTreeConstantIndexArray": [0], "m_BlendTreeConstantArray": [{"data": {
            "m_NodeArray": [{"data": {"m_ClipID": index, "m_Duration": 0.0333, "m_BlendEventID": 4294967295,
                                      "m_BlendEventYID": 4294967295}}]}}],
            "m_NameID": crc(look), "m_PathID": crc("Base." + look), "m_FullPathID": crc("Base." + look),
            "m_SpeedParamID": 0, "m_Speed": 1, "m_WriteDefaultValues": True, "m_Loop": False}})
        transitions.append({"data": {"m_ConditionConstantArray": [
            {"data": {"m_ConditionMode": mode, "m_EventID": crc(name), "m_EventThreshold": 0, "m_ExitTime": 0}}
            for mode, name in conditions[look]],
            "m_DestinationState": index, "m_FullPathID": crc("Base." + look), "m_ID": crc(look), "m_UserID": 0,
            "m_TransitionDuration": 0, "m_TransitionOffset": 0, "m_ExitTime": 0, "m_HasExitTime": False,
            "m_HasFixedDuration": True, "m_InterruptionSource": 0, "m_OrderedInterruption": True,
            "m_CanTransitionToSelf": False}})
    # The node also sets these triggers when it shows a state at once; the flags alone lead here.
    parameters = [("Locked", BOOL), ("Completed", BOOL), ("Selected", BOOL), ("ShowLocked", TRIGGER),
                  ("ShowCompleted", TRIGGER), ("ShowCurrent", TRIGGER)]
    return {"class": "AnimatorController", "m_Name": "MapZoneNode", "m_ControllerSize": 4096, "m_Controller": {
        "m_LayerArray": [{"data": {"m_Binding": crc("Base"), "m_DefaultWeight": 1,
                                   "m_BodyMask": {"word0": 4294967295, "word1": 4294967295, "word2": 3}}}],
        "m_StateMachineArray": [{"data": {"m_StateConstantArray": states, "m_AnyStateTransitionConstantArray": transitions,
                                          "m_DefaultState": 0, "m_MotionSetCount": 1}}],
        "m_Values": {"data": {"m_ValueArray": [{"m_ID": crc(name), "m_TypeID": 0, "m_Type": kind, "m_Index": i}
                                               for i, (name, kind) in enumerate(parameters)]}},
        "m_DefaultValues": {"data": {"m_BoolValues": [False] * len(parameters)}}},
        "m_TOS": [{"first": crc("Base." + look), "second": "Base." + look} for look in LOOKS] +
                 [{"first": crc(name), "second": name} for name, _ in parameters],
        "m_AnimationClips": [{"asset": f"Animation/MapZone{look}"} for look in LOOKS]}


if __name__ == "__main__":
    os.makedirs(os.path.join(HERE, "Atlases"), exist_ok=True)
    lines = []
    for atlas, (width, groups) in ATLASES.items():
        texture = {"class": "Texture2D", "image": f"Atlases/{atlas}.svg", "mipmaps": False,
                   "m_TextureSettings": {"m_FilterMode": 1, "m_WrapMode": 1}}
        lines.append(f'    "Textures/{atlas}Atlas": {json.dumps(texture)}')
        sprites, height = pack(atlas, width, groups)
        for path, sprite in sprites.items():
            lines.append(f'    "{path}": {json.dumps(sprite)}')
        if atlas == "Map":
            fog = fog_bank_mesh(sprites["Sprites/Map/FogBank"], width, height)
            lines.append(f'    "Meshes/MapFogBank": {json.dumps(fog)}')
    # The coin burst's particles each show the whole coin: a texture of its own.
    lines.append('    "Textures/CoinBurst": {"class": "Texture2D", "image": "Coin.svg", "mipmaps": false, '
                 '"m_TextureSettings": {"m_FilterMode": 1}}')
    # The map's ground repeats its own tile over a wide quad, so it is a texture of its own.
    lines.append('    "Textures/MapMeadow": {"class": "Texture2D", "image": "Map/Meadow.svg", "m_TextureSettings": '
                 '{"m_FilterMode": 1, "m_WrapMode": 0}}')
    lines.append('    "Materials/MapGround": {"class": "Material", "shader": "Sprites/Default", '
                 '"properties": {"_MainTex": {"asset": "Textures/MapMeadow"}}}')
    tile = 4.0
    corners = [(-20, -12), (40, -12), (40, 40), (-20, 40)]
    ground = {"class": "Mesh", "vertices": [[x, 0, z] for x, z in corners],
              "uv": [[x / tile, z / tile] for x, z in corners], "triangles": [0, 2, 1, 0, 3, 2]}
    lines.append(f'    "Meshes/MapGround": {json.dumps(ground)}')
    # The boot screen's backdrop stretches over the whole screen: a texture of its own too.
    lines.append('    "Textures/BootBackdrop": {"class": "Texture2D", "image": "Boot/Backdrop.svg", "m_TextureSettings": '
                 '{"m_FilterMode": 1, "m_WrapMode": 1}}')
    lines.append('    "Sprites/Boot/Backdrop": {"class": "Sprite", "texture": {"asset": "Textures/BootBackdrop"}, '
                 '"rect": [0, 0, 256, 192], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}')
    for look in LOOKS:
        lines.append(f'    "Animation/MapZone{look}": {json.dumps(look_clip(look))}')
    lines.append(f'    "Animation/MapZoneNode": {json.dumps(look_controller())}')
    with open(os.path.join(HERE, "GameArt.json"), "w") as out:
        out.write('{\n  "assets": {\n' + ",\n".join(lines) + "\n  }\n}\n")
    sys.exit(0)
