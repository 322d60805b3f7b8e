#!/usr/bin/env python3
# Writes the locations that lay their own art over the location prefab (Prefabs/Location in
# Game.json, drawn as the meadow): each one's scene, <Name>Location.json, an instance of the prefab
# with its own sprites and bands, and LocationAssets.json, their assets. For each, the textures
# of its backdrop band, sky sheet and prop sheet (Art/<Name>Location.svg, <Name>Sky.svg,
# <Name>Props.svg), the sprites cut from the sheets' cells (the meadow's cells, so each sprite
# stands where the meadow's does) and its sky-and-soil band mesh. The bands take their colours
# from the backdrop drawing's "sky" and "ground" gradients at the rows where the band meets the
# drawing, so that the two join without a seam; the soil below the ground is the location's own.
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..", "..", "Art")
# Image paths as the data builder reads them: from beside this file's output.
ART_SEEN = "../../Art/"

# The band mesh: the drawing is 1024 x 768 at 100 pixels a unit, centred on the origin; rows of
# the drawing and heights of the world are row = 384 - 100 * y.
LEFT, RIGHT = -5.12, 5.12
SKY_TOP, SKY_FOOT = 3.84, 0.56
GROUND_TOP, GROUND_FOOT = -1.6, -2.48
SOIL_FOOT, BOTTOM = -2.62, -3.84

# The cells of the sky and prop sheets (512 x 128; rect x, y from the foot, width, height), each
# sprite's pivot and the prefab's objects that show it, by role. A location names its prop of each
# role; its sky's sprites are named by the role.
SKY_CELLS = {"Sun": ([0, 8, 120, 120], ["Sun"]), "Cloud": ([128, 56, 224, 72], ["Cloud"]),
             "SmallCloud": ([128, 0, 164, 52], ["Small Cloud"])}
PROP_CELLS = {"thicket": ([2, 4, 92, 68], [0.5, 0], ["Left Thicket/Bush", "Right Thicket/Bush"]),
              "stone": ([100, 4, 58, 40], [0.5, 0], ["Left Thicket/Rock", "Right Thicket/Rock"]),
              "left flowers": ([168, 2, 78, 54], [0.5, 0], ["Violet Flowers"]),
              "right flowers": ([264, 2, 76, 52], [0.5, 0], ["Blue Flowers"]),
              "patch": ([352, 2, 62, 44], [0.5, 0], ["Right Thicket/Mushrooms", "Mushroom Patch"]),
              "spinner": ([430, 2, 52, 52], [0.5, 0.5], ["Cornflower"])}

# Each location: its props' sprite names by role, and the colours of its two strips of soil.
LOCATIONS = {
    "Woods": {"props": {"thicket": "Fern", "stone": "Stump", "left flowers": "Bluebells",
                        "right flowers": "GlowingCaps", "patch": "Toadstools", "spinner": "Leaf"},
              "soil": "#4a3322", "deep soil": "#2c1f16"},
    "Hills": {"props": {"thicket": "Boulder", "stone": "Pebbles", "left flowers": "Heather",
                        "right flowers": "DryGrass", "patch": "Cairn", "spinner": "Edelweiss"},
              "soil": "#6b5a3e", "deep soil": "#4a3e2c"},
    "Marsh": {"props": {"thicket": "Reeds", "stone": "Log", "left flowers": "Cattails",
                        "right flowers": "Pond", "patch": "Sedge", "spinner": "WaterLily"},
              "soil": "#4e4430", "deep soil": "#332c20"},
    "Caves": {"props": {"thicket": "Crystals", "stone": "Rubble", "left flowers": "Stalagmites",
                        "right flowers": "GlowingCaps", "patch": "SmallCrystals", "spinner": "Cobweb"},
              "soil": "#3a3542", "deep soil": "#221f28"},
    "Desert": {"props": {"thicket": "Cactus", "stone": "Sandstone", "left flowers": "DryBrush",
                         "right flowers": "LittleCacti", "patch": "Skull", "spinner": "Tumbleweed"},
               "soil": "#a8773e", "deep soil": "#7e5630"},
    "Glacier": {"props": {"thicket": "Snowdrift", "stone": "IceBlock", "left flowers": "IceSpikes",
                          "right flowers": "FrostedGrass", "patch": "SnowStones", "spinner": "Snowflake"},
                "soil": "#9ab8cc", "deep soil": "#6f8ea6"},
}


def rgb(hex_colour):
    return [round(int(hex_colour[i:i + 2], 16) / 255, 5) for i in (1, 3, 5)]


def gradient(svg, name):
    """The drawing's vertical gradient of that id, in user space: (top row, foot row, top colour,
    foot colour)."""
    found = re.search(r'<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="([\d.]+)" x2="0" '
                      r'y2="([\d.]+)">\s*<stop offset="0" stop-color="(#[0-9a-f]{6})"/>\s*'
                      r'<stop offset="1" stop-color="(#[0-9a-f]{6})"/>' % name, svg)
    if found is None:
        raise SystemExit("the drawing has no vertical user-space gradient \"%s\" of two stops" % name)
    return float(found.group(1)), float(found.group(2)), rgb(found.group(3)), rgb(found.group(4))


def colour_at(stops, y):
    top, foot, top_colour, foot_colour = stops
    t = min(1.0, max(0.0, (384 - 100 * y - top) / (foot - top)))
    return [round(a + (b - a) * t, 5) for a, b in zip(top_colour, foot_colour)] + [1]


def band_mesh(sky, ground, soil, deep_soil):
    bands = [(SKY_TOP, SKY_FOOT, colour_at(sky, SKY_TOP), colour_at(sky, SKY_FOOT)),
             (GROUND_TOP, GROUND_FOOT, colour_at(ground, GROUND_TOP), colour_at(ground, GROUND_FOOT)),
             (GROUND_FOOT, SOIL_FOOT, soil, soil), (SOIL_FOOT, BOTTOM, deep_soil, deep_soil)]
    vertices, colours, triangles = [], [], []
    for top, foot, top_colour, foot_colour in bands:
        first = len(vertices)
        vertices += [[LEFT, top, 0], [RIGHT, top, 0], [RIGHT, foot, 0], [LEFT, foot, 0]]
        colours += [top_colour, top_colour, foot_colour, foot_colour]
        triangles += [first, first + 1, first + 2, first, first + 2, first + 3]
    return {"class": "Mesh", "vertices": vertices, "colors": colours, "triangles": triangles}


def texture(image):
    return {"class": "Texture2D", "image": ART_SEEN + image, "m_TextureSettings": {"m_FilterMode": 1}}


def sprite(texture_path, rect, pivot):
    return {"class": "Sprite", "texture": {"asset": texture_path}, "rect": rect, "pivot": pivot,
            "pixelsPerUnit": 100, "meshType": "tight"}


def location_assets(name, location):
    with open(os.path.join(ART, name + "Location.svg")) as drawing:
        svg = drawing.read()
    assets = {"Textures/%sLocation" % name: texture(name + "Location.svg"),
              "Sprites/%sLocation" % name: {"class": "Sprite", "texture": {"asset": "Textures/%sLocation" % name},
                                            "rect": [0, 0, 1024, 216], "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
                                            "border": [0, 0, 0, 0]},
              "Textures/%sSky" % name: texture(name + "Sky.svg"),
              "Textures/%sProps" % name: texture(name + "Props.svg")}
    for role, (rect, _) in SKY_CELLS.items():
        assets["Sprites/%s%s" % (name, role)] = sprite("Textures/%sSky" % name, rect, [0.5, 0.5])
    for role, prop in location["props"].items():
        rect, pivot, _ = PROP_CELLS[role]
        assets["Sprites/%s%s" % (name, prop)] = sprite("Textures/%sProps" % name, rect, pivot)
    assets["Meshes/%sBands" % name] = band_mesh(gradient(svg, "sky"), gradient(svg, "ground"),
                                                rgb(location["soil"]) + [1], rgb(location["deep soil"]) + [1])
    return assets


def shown(sprite_path):
    return {"components": [{"class": "SpriteRenderer", "m_Sprite": {"asset": sprite_path}}]}


def write_scene(name, location):
    """The location's scene: the prefab, renamed, with the location's bands and sprites."""
    overrides = [("Sky and Soil", {"components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Meshes/%sBands" % name}}]}),
                 ("Backdrop", shown("Sprites/%sLocation" % name))]
    for role, (_, objects) in SKY_CELLS.items():
        overrides += [(path, shown("Sprites/%s%s" % (name, role))) for path in objects]
    for role, prop in location["props"].items():
        overrides += [(path, shown("Sprites/%s%s" % (name, prop))) for path in PROP_CELLS[role][2]]
    lines = ['     "%s": %s' % (path, json.dumps(members)) for path, members in overrides]
    with open(os.path.join(HERE, name + "Location.json"), "w") as out:
        out.write('{"objects": [\n  {"prefab": "Prefabs/Location", "name": "%s Location",\n'
                  '   "components": [{"script": "LocationView", "sceneName": "%sLocation"}],\n'
                  '   "overrides": {\n%s}}\n]}\n' % (name, name, ",\n".join(lines)))


def main():
    assets = {}
    for name, location in LOCATIONS.items():
        assets.update(location_assets(name, location))
        write_scene(name, location)
    lines = ['  "%s": %s' % (path, json.dumps(asset)) for path, asset in assets.items()]
    with open(os.path.join(HERE, "LocationAssets.json"), "w") as out:
        out.write('{"assets": {\n' + ",\n".join(lines) + "\n}}\n")


main()
