#!/usr/bin/env python3
"""Draws the game's generated drawing families from the one palette of README.md: the heroes
(figure, attack pose and portrait per row of the hero table), the icons the game's table rows name,
the map's pieces, the frames, the default avatar, the tap burst, the boot screen's emblem and
backdrop, the coin, the gem and the enemies (those of the zones past the meadow in zone_enemies.py).
Writes each drawing as its own SVG beside this script; run pack-atlases.py afterwards to pack them
into the atlases the game loads."""
import math
import os
import sys

import zone_enemies

HERE = os.path.dirname(os.path.abspath(__file__))

INK = "#2B2233"
GOLD, GOLD_D, GOLD_L = "#F2B632", "#C9821E", "#FFE08A"
GEM, GEM_D, GEM_L = "#3FB7E8", "#1F6FB2", "#BDEFFF"
LEAF, LEAF_D, LEAF_L = "#6CC04A", "#3E8E36", "#B4E58C"
EMBER, EMBER_D, EMBER_L = "#E2573B", "#9E2B26", "#FFA27A"
VIOLET, VIOLET_D, VIOLET_L = "#8E5CC7", "#5B3A8E", "#C9A8F0"
STONE, STONE_D, STONE_L = "#B9AE94", "#7C7261", "#E4DCC6"
STEEL, STEEL_D, STEEL_L = "#C9D3DE", "#7D8A99", "#F2F6FA"
PARCH, PARCH_D = "#F4E4C1", "#D3B98A"
NIGHT, NIGHT_R, NIGHT_RIM = "#262A44", "#3A3F63", "#6A70A0"
BROWN, BROWN_D = "#8A5A34", "#5E3A20"
SKINS = ["#F2C9A0", "#D9A27A", "#A8714E", "#7A4E34"]
HAIRS = ["#5E3A20", "#2B2233", "#E8B64A", "#B0502C", "#D8D2C8", "#7A4E34"]

# Outline widths by canvas (README.md).
OUTLINE = {256: 6, 128: 4, 64: 3}


def svg(width, height, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n{body}</svg>\n')


def write(relative, text):
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)


def shape(tag, stroke=3, fill="none", extra=""):
    # The outline is ink unless extra names another stroke colour.
    colour = "" if ' stroke="' in extra else f' stroke="{INK}"'
    return f'  <{tag} fill="{fill}"{colour} stroke-width="{stroke}" stroke-linejoin="round" stroke-linecap="round"{extra}/>\n'


def circle(cx, cy, r, fill, stroke=3, extra=""):
    return shape(f'circle cx="{cx}" cy="{cy}" r="{r}"', stroke, fill, extra)


def ellipse(cx, cy, rx, ry, fill, stroke=3, extra=""):
    return shape(f'ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"', stroke, fill, extra)


def path(d, fill, stroke=3, extra=""):
    return shape(f'path d="{d}"', stroke, fill, extra)


def rect(x, y, w, h, fill, stroke=3, r=0, extra=""):
    return shape(f'rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}"', stroke, fill, extra)


def plain(tag, fill, opacity=1.0):
    return f'  <{tag} fill="{fill}" fill-opacity="{opacity}"/>\n'


def shadow(cx, cy, rx, ry):
    return plain(f'ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"', "#000000", 0.22)


def shine(cx, cy, rx, ry, angle=-30):
    return plain(f'ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" transform="rotate({angle} {cx} {cy})"',
                 "#FFFFFF", 0.45)


def star_points(cx, cy, outer, inner, points=5, turn=-90):
    out = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(turn + i * 180 / points)
        out.append(f"{cx + radius * math.cos(angle):.1f} {cy + radius * math.sin(angle):.1f}")
    return "M" + " L".join(out) + " Z"


# ---------------------------------------------------------------- currencies

def coin_body(cx, cy, r, stroke=3):
    body = circle(cx, cy, r, GOLD_D, stroke)
    body += plain(f'circle cx="{cx}" cy="{cy - r * 0.08:.1f}" r="{r * 0.9:.1f}"', GOLD)
    body += shape(f'circle cx="{cx}" cy="{cy}" r="{r * 0.64:.1f}"', stroke * 0.5, "none",
                  f' stroke-opacity="0.55"')
    body += path(star_points(cx, cy, r * 0.38, r * 0.17, 4, -90), GOLD_L, stroke * 0.5)
    body += shine(cx - r * 0.42, cy - r * 0.45, r * 0.26, r * 0.12)
    return body


def draw_currencies():
    write("Coin.svg", svg(64, 64, coin_body(32, 32, 29), "The coin: gold with a raised four-point star, no letter."))
    gem = path("M18 12 L46 12 L58 26 L32 58 L6 26 Z", GEM_D, 3)
    gem += plain('path d="M18 12 L46 12 L52 24 L12 24 Z"', GEM_L)
    gem += plain('path d="M12 26 L52 26 L32 52 Z"', GEM)
    gem += path("M6 26 L58 26 M18 12 L24 26 L32 58 L40 26 L46 12", "none", 1.5)
    gem += shine(22, 18, 6, 2.5)
    write("Gem.svg", svg(64, 64, gem, "The gem: a cut blue stone."))


# ---------------------------------------------------------------- heroes

HEROES = ["Aldric", "Brenna", "Corwin", "Dalia", "Edric", "Fenna", "Garrick", "Hilde", "Ivor", "Jessa",
          "Kael", "Lyra", "Magnus", "Nadia", "Osric", "Petra", "Quinn", "Rowan", "Sigrid", "Tobin"]
# Cloth, trim per hero: the kind (the row's place modulo 5) picks the calling, the row its colours.
CLOTHS = [("#4F7FD1", "#2F56A0"), ("#5FA84A", "#3E7A30"), ("#8E5CC7", "#5B3A8E"), ("#4A4F6A", "#2E3247"),
          ("#E8E0CC", "#B7A98A"), ("#D1694F", "#9E4430"), ("#3E9C9A", "#2A6E6C"), ("#C9A23A", "#8E6F1E"),
          ("#7A5CA8", "#4F3A75"), ("#B8485E", "#7E2E40")]


def hero_look(index):
    kind = index % 5
    cloth, trim = CLOTHS[(index + (index // 10) * 3) % len(CLOTHS)]
    return kind, cloth, trim, SKINS[(index * 7) % len(SKINS)], HAIRS[(index * 5 + 1) % len(HAIRS)]


def head(cx, cy, skin, hair, kind, trim, cloth):
    """A hero's head facing right, with the kind's headgear."""
    out = ""
    if kind == 0:  # knight: open helmet with a plume
        out += path(f"M{cx - 8} {cy - 20} C {cx - 20} {cy - 34}, {cx - 30} {cy - 30}, {cx - 26} {cy - 18}", EMBER, 3)
    if kind == 3:  # rogue: hair tail behind the hood
        out += path(f"M{cx - 18} {cy} C {cx - 30} {cy + 6}, {cx - 30} {cy + 18}, {cx - 22} {cy + 22}", hair, 3)
    out += circle(cx, cy, 20, skin, 4)
    if kind == 0:
        out += path(f"M{cx - 21} {cy + 2} C {cx - 22} {cy - 26}, {cx + 22} {cy - 26}, {cx + 21} {cy - 2} "
                    f"L {cx + 8} {cy - 4} L {cx + 4} {cy + 12} L {cx - 21} {cy + 12} Z", STEEL, 3)
        out += plain(f'path d="M{cx - 14} {cy - 14} C {cx - 8} {cy - 20}, {cx + 4} {cy - 21}, {cx + 10} {cy - 18}"',
                     "#FFFFFF", 0.5)
    elif kind == 1:  # ranger: hood
        out += path(f"M{cx - 22} {cy + 14} C {cx - 26} {cy - 20}, {cx + 8} {cy - 34}, {cx + 22} {cy - 8} "
                    f"C {cx + 10} {cy - 12}, {cx - 4} {cy - 8}, {cx - 6} {cy + 14} Z", cloth, 3)
    elif kind == 2:  # mage: pointed hat with a brim
        out += path(f"M{cx - 26} {cy - 10} L {cx + 26} {cy - 12} L {cx + 16} {cy - 18} "
                    f"L {cx + 12} {cy - 36} L {cx - 14} {cy - 18} L {cx - 22} {cy - 16} Z", cloth, 3)
        out += path(f"M{cx - 12} {cy - 20} L {cx + 16} {cy - 21}", "none", 3, f' stroke="{GOLD}"')
    elif kind == 3:  # rogue: hood and a scarf over the mouth
        out += path(f"M{cx - 21} {cy + 4} C {cx - 22} {cy - 26}, {cx + 20} {cy - 28}, {cx + 21} {cy - 4} "
                    f"L {cx - 2} {cy - 10} Z", trim, 3)
        out += path(f"M{cx - 6} {cy + 4} L {cx + 21} {cy + 2} C {cx + 18} {cy + 16}, {cx + 2} {cy + 22}, {cx - 8} {cy + 16} Z",
                    cloth, 3)
    else:  # cleric: hair under a round cap
        out += path(f"M{cx - 21} {cy + 2} C {cx - 24} {cy - 24}, {cx + 18} {cy - 28}, {cx + 20} {cy - 6} "
                    f"C {cx + 6} {cy - 12}, {cx - 6} {cy - 12}, {cx - 10} {cy + 6} Z", hair, 3)
        out += path(f"M{cx - 16} {cy - 14} C {cx - 10} {cy - 26}, {cx + 10} {cy - 26}, {cx + 16} {cy - 14} Z", GOLD, 3)
    eye_y = cy + 2
    out += plain(f'ellipse cx="{cx + 10}" cy="{eye_y}" rx="3" ry="4"', INK)
    if kind != 3:
        out += plain(f'ellipse cx="{cx - 1}" cy="{eye_y}" rx="3" ry="4"', INK)
        out += path(f"M{cx + 2} {cy + 12} Q {cx + 8} {cy + 15}, {cx + 13} {cy + 11}", "none", 2)
    else:
        out += plain(f'ellipse cx="{cx - 1}" cy="{eye_y}" rx="3" ry="4"', INK)
    return out


def weapon(kind, attack):
    """The kind's weapon in the right hand: at rest upright, striking swung forward."""
    if kind == 0:  # sword
        blade = path("M0 -4 L 6 -4 L 6 -54 L 3 -62 L 0 -54 Z", STEEL, 3) + rect(-5, -6, 16, 5, GOLD, 2, 2) + \
            rect(0, -1, 6, 12, BROWN, 2, 2)
    elif kind == 1:  # bow with its string
        blade = path("M2 -40 C 22 -28, 22 28, 2 40", "none", 5, f' stroke="{BROWN_D}"') + \
            path("M2 -40 C 22 -28, 22 28, 2 40", "none", 3, f' stroke="{BROWN}"') + path("M2 -40 L 2 40", "none", 1.5)
    elif kind == 2:  # staff with an orb
        blade = rect(-2, -40, 6, 60, BROWN, 2, 3) + circle(1, -46, 9, GEM, 3) + shine(-2, -50, 3, 2)
    elif kind == 3:  # dagger
        blade = path("M0 -2 L 5 -2 L 5 -30 L 2.5 -36 L 0 -30 Z", STEEL, 2) + rect(-4, -4, 13, 4, trim_dark(), 2, 1) + \
            rect(0, 0, 5, 9, BROWN, 2, 2)
    else:  # hammer
        blade = rect(-1, -40, 6, 52, BROWN, 2, 3) + rect(-12, -52, 28, 16, STEEL, 3, 3) + \
            plain('rect x="-9" y="-49" width="22" height="4"', "#FFFFFF", 0.5)
    return blade


def trim_dark():
    return STEEL_D


def hero_figure(index, attack):
    kind, cloth, trim, skin, hair = hero_look(index)
    body = shadow(60, 121, 34, 5)
    lean = 6 if attack else 0
    # legs
    body += rect(44 + lean // 2, 94, 13, 24, trim, 3, 5)
    body += rect(64 + lean, 94, 13, 24, trim, 3, 5) if not attack else rect(68, 92, 13, 25, trim, 3, 5)
    body += rect(40 + lean // 2, 112, 19, 8, BROWN_D, 3, 3) + rect(62 + (lean + 4 if attack else 0), 112, 19, 8, BROWN_D, 3, 3)
    # back arm
    body += path(f"M{44 + lean} 66 C {34 + lean} 74, {32 + lean} 86, {36 + lean} 92", "none", 9, f' stroke="{INK}"')
    body += path(f"M{44 + lean} 66 C {34 + lean} 74, {32 + lean} 86, {36 + lean} 92", "none", 5, f' stroke="{cloth}"')
    # torso (a robe for the mage and the cleric)
    if kind in (2, 4):
        body += path(f"M{40 + lean} 58 C {36 + lean} 76, {32 + lean} 96, {34 + lean} 104 L {88 + lean} 104 "
                     f"C {88 + lean} 96, {84 + lean} 76, {80 + lean} 58 Z", cloth, 4)
        body += path(f"M{60 + lean} 60 L {60 + lean} 104", "none", 3, f' stroke="{GOLD if kind == 4 else trim}"')
    else:
        body += path(f"M{40 + lean} 58 C {36 + lean} 70, {38 + lean} 92, {42 + lean} 98 L {80 + lean} 98 "
                     f"C {84 + lean} 92, {84 + lean} 70, {80 + lean} 58 Z", cloth, 4)
        body += rect(40 + lean, 82, 42, 7, BROWN, 2, 2) + rect(56 + lean, 81, 9, 9, GOLD, 2, 2)
        if kind == 0:
            body += path(f"M{44 + lean} 60 L {76 + lean} 60 L {74 + lean} 78 L {46 + lean} 78 Z", STEEL, 2)
    if kind == 0:  # shield on the back arm
        body += path(f"M{24 + lean} 70 L {44 + lean} 66 L {46 + lean} 90 C {44 + lean} 100, {32 + lean} 104, {26 + lean} 100 Z",
                     trim, 3)
        body += path(f"M{30 + lean} 74 L {40 + lean} 72 L {41 + lean} 88", "none", 2, f' stroke="{GOLD}"')
    body += head(62 + lean, 38, skin, hair, kind, trim, cloth)
    # front arm and weapon
    if attack:
        hand_x, hand_y, turn = 86, 60, 45 if kind != 1 else 0
        body += path(f"M{70 + lean} 64 L {hand_x} {hand_y}", "none", 10, f' stroke="{INK}"')
        body += path(f"M{70 + lean} 64 L {hand_x} {hand_y}", "none", 6, f' stroke="{cloth}"')
        if kind != 1:
            body += path("M84 10 C 108 12, 124 34, 122 66", "none", 5, f' stroke="#FFFFFF" stroke-opacity="0.8"')
            body += path("M94 8 C 112 12, 122 24, 124 40", "none", 2.5, f' stroke="#FFFFFF" stroke-opacity="0.6"')
        else:
            body += path("M88 60 L 122 60", "none", 3, f' stroke="{BROWN_D}"') + path("M116 54 L 124 60 L 116 66", "none", 2.5)
    else:
        hand_x, hand_y, turn = 84, 86, 0 if kind != 1 else 0
        body += path(f"M76 64 C 84 70, 86 78, {hand_x} {hand_y}", "none", 10, f' stroke="{INK}"')
        body += path(f"M76 64 C 84 70, 86 78, {hand_x} {hand_y}", "none", 6, f' stroke="{cloth}"')
    reach = 0.85 if attack else 1
    body += f'  <g transform="translate({hand_x} {hand_y}) rotate({turn}) scale({reach})">\n' + weapon(kind, attack) + '  </g>\n'
    body += circle(hand_x, hand_y, 5, skin, 2.5)
    return body


def hero_portrait(index):
    kind, cloth, trim, skin, hair = hero_look(index)
    body = circle(64, 64, 60, cloth, 4)
    body += plain('circle cx="64" cy="60" r="52"', "#FFFFFF", 0.16)
    body += f'  <clipPath id="c"><circle cx="64" cy="64" r="58"/></clipPath>\n  <g clip-path="url(#c)">\n'
    body += path("M24 132 C 26 102, 40 92, 64 92 C 88 92, 102 102, 104 132 Z", trim, 4)
    body += path("M50 94 L 64 110 L 78 94", "none", 3, f' stroke="{GOLD}"')
    body += '  <g transform="translate(64 66) scale(1.45) translate(-62 -38)">\n' + \
        head(62, 38, skin, hair, kind, trim, cloth) + '  </g>\n  </g>\n'
    body += shape('circle cx="64" cy="64" r="60"', 4, "none")
    return body


def party_portrait():
    """The portrait of a run's party where no one hero stands for it: three callings' heads."""
    body = circle(64, 64, 60, NIGHT_RIM, 4)
    body += plain('circle cx="64" cy="60" r="52"', "#FFFFFF", 0.16)
    body += '  <clipPath id="c"><circle cx="64" cy="64" r="58"/></clipPath>\n  <g clip-path="url(#c)">\n'
    for index, x, y, size in ((2, 34, 58, 0.9), (1, 94, 58, 0.9), (0, 64, 74, 1.15)):
        kind, cloth, trim, skin, hair = hero_look(index)
        body += path(f"M{x - 30 * size} 140 C {x - 28 * size} {y + 32 * size}, {x + 28 * size} {y + 32 * size}, "
                     f"{x + 30 * size} 140 Z", trim, 4)
        body += f'  <g transform="translate({x} {y}) scale({size}) translate(-62 -38)">\n' + \
            head(62, 38, skin, hair, kind, trim, cloth) + '  </g>\n'
    body += '  </g>\n' + shape('circle cx="64" cy="64" r="60"', 4, "none")
    return body


def draw_heroes():
    for index, hero in enumerate(HEROES):
        write(f"Heroes/{hero}.svg", svg(128, 128, hero_figure(index, False), f"{hero}, standing on the battle line-up."))
        write(f"Heroes/{hero}Attack.svg", svg(128, 128, hero_figure(index, True), f"{hero}, striking."))
        write(f"Heroes/{hero}Portrait.svg", svg(128, 128, hero_portrait(index), f"{hero}'s portrait."))
    write("Heroes/PartyPortrait.svg", svg(128, 128, party_portrait(), "The party: a knight before a mage and a ranger."))
    # The figure for scenes that tint one hero: the knight in light tones.
    write("Hero.svg", svg(128, 128, hero_figure(0, False).replace(CLOTHS[0][0], "#E8ECF2")
                          .replace(CLOTHS[0][1], "#B9C0CC"), "A hero in light tones, for scenes that tint it."))


# ---------------------------------------------------------------- icons

def medallion(fill, shade, glyph):
    body = circle(32, 32, 28, shade, 3)
    body += plain('circle cx="32" cy="30" r="24.5"', fill)
    body += shape('circle cx="32" cy="32" r="21"', 1.5, "none", ' stroke-opacity="0.5"')
    body += glyph
    body += shine(20, 16, 7, 3)
    return body


def flame(cx, cy, s, fill, inner):
    return path(f"M{cx} {cy - 16 * s} C {cx + 12 * s} {cy - 4 * s}, {cx + 12 * s} {cy + 12 * s}, {cx} {cy + 14 * s} "
                f"C {cx - 12 * s} {cy + 12 * s}, {cx - 12 * s} {cy}, {cx - 4 * s} {cy - 6 * s} "
                f"C {cx - 2 * s} {cy}, {cx} {cy - 2 * s}, {cx} {cy - 16 * s} Z", fill, 2) + \
        plain(f'path d="M{cx} {cy} C {cx + 6 * s} {cy + 6 * s}, {cx + 4 * s} {cy + 12 * s}, {cx} {cy + 12 * s} '
              f'C {cx - 5 * s} {cy + 12 * s}, {cx - 5 * s} {cy + 6 * s}, {cx} {cy} Z"', inner)


def snowflake(cx, cy, r, colour):
    out = ""
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = r * math.cos(a), r * math.sin(a)
        out += path(f"M{cx - dx:.1f} {cy - dy:.1f} L {cx + dx:.1f} {cy + dy:.1f}", "none", 3.5, f' stroke="{colour}"')
    out += circle(cx, cy, 3, colour, 1.5)
    return out


def bolt(fill):
    return path("M36 10 L 20 34 L 30 34 L 26 54 L 44 28 L 34 28 Z", fill, 2)


def swirl(colour):
    return path("M32 32 C 32 28, 38 28, 38 33 C 38 40, 26 40, 26 32 C 26 22, 44 22, 44 33 C 44 46, 20 46, 20 32",
                "none", 3.5, f' stroke="{colour}"')


def chest(lid, body_fill):
    return rect(10, 28, 44, 26, body_fill, 3, 3) + path("M10 30 C 10 14, 54 14, 54 30 Z", lid, 3) + \
        rect(8, 27, 48, 6, GOLD, 2, 2) + rect(28, 30, 8, 10, GOLD, 2, 2) + plain('circle cx="32" cy="36" r="1.8"', INK)


def gift():
    return rect(12, 28, 40, 26, EMBER, 3, 3) + rect(9, 20, 46, 10, EMBER_D, 3, 2) + \
        rect(28, 20, 8, 34, GOLD, 2, 0) + path("M32 20 C 22 6, 12 14, 24 20 M32 20 C 42 6, 52 14, 40 20", "none", 3,
                                                f' stroke="{GOLD_D}"')


def icons():
    sword = path("M44 8 L 56 8 L 56 20 L 28 46 L 18 36 Z", STEEL, 2.5) + \
        plain('path d="M46 11 L 53 11 L 26 38 L 23 35 Z"', STEEL_L) + \
        path("M14 32 L 32 50", "none", 5, f' stroke="{GOLD_D}"') + path("M14 32 L 32 50", "none", 2, f' stroke="{GOLD}"') + \
        path("M20 44 L 10 54", "none", 6, f' stroke="{BROWN}"') + circle(9, 55, 3.5, GOLD, 2)
    shield = path("M32 6 L 54 14 C 54 36, 46 50, 32 58 C 18 50, 10 36, 10 14 Z", STEEL_D, 3) + \
        plain('path d="M32 11 L 49 17 C 49 35, 43 46, 32 53 Z"', STEEL) + path("M32 6 L 32 58", "none", 2)
    armor = path("M18 10 L 26 14 C 28 18, 36 18, 38 14 L 46 10 L 56 20 L 48 28 L 48 54 L 16 54 L 16 28 L 8 20 Z",
                 STEEL, 3) + plain('path d="M20 28 L 44 28 L 44 34 L 20 34 Z"', STEEL_D, 0.7) + \
        path("M32 20 L 32 52", "none", 2) + shine(24, 22, 5, 2.5)
    hands = path("M16 54 L 14 30 C 14 26, 20 26, 20 30 L 20 22 C 20 18, 26 18, 26 22 L 26 18 C 26 14, 32 14, 32 18 "
                 "L 32 22 C 32 18, 38 18, 38 22 L 38 38 C 42 32, 50 32, 48 38 L 40 54 Z", BROWN, 3) + \
        rect(14, 48, 28, 8, BROWN_D, 2.5, 2) + path("M44 14 L 50 8 M50 20 L 58 18 M40 10 L 42 4", "none", 2.5,
                                                     f' stroke="{GOLD}"')
    flag = path("M18 56 L 18 8", "none", 4) + path("M18 10 L 48 16 L 38 24 L 48 32 L 18 30 Z", EMBER, 3) + \
        ellipse(20, 56, 12, 4, STONE, 2)
    arrow_up = path("M32 8 L 52 30 L 40 30 L 40 54 L 24 54 L 24 30 L 12 30 Z", LEAF, 3) + shine(28, 22, 5, 2.5, -50)
    flask = path("M26 8 L 38 8 L 38 22 L 50 46 C 54 54, 50 58, 44 58 L 20 58 C 14 58, 10 54, 14 46 L 26 22 Z", STEEL_L, 3) + \
        plain('path d="M19 40 L 45 40 L 49 48 C 51 53, 48 55, 44 55 L 20 55 C 16 55, 13 53, 15 48 Z"', VIOLET) + \
        rect(24, 4, 16, 6, BROWN, 2.5, 2)
    again = path("M46 22 A 17 17 0 1 0 48 40", "none", 6, f' stroke="{INK}"') + \
        path("M46 22 A 17 17 0 1 0 48 40", "none", 3.5, f' stroke="{GEM}"') + path("M38 22 L 50 24 L 50 12 Z", GEM, 2.5)
    anvil = path("M8 20 L 50 20 C 56 20, 58 26, 52 28 L 44 30 L 44 40 L 52 52 L 14 52 L 22 40 L 22 30 C 12 30, 8 26, 8 20 Z",
                 STEEL_D, 3) + plain('path d="M11 22 L 49 22 L 47 26 L 14 26 Z"', STEEL_L) + \
        path("M40 4 L 48 12", "none", 3, f' stroke="{GOLD}"') + path("M54 6 L 54 14 M58 10 L 50 10", "none", 2.5, f' stroke="{GOLD}"')
    rare = path(star_points(32, 32, 26, 11, 5), VIOLET_L, 3) + path(star_points(32, 33, 14, 6, 5), "#FFFFFF", 1.5)
    crown = path("M8 48 L 12 18 L 24 32 L 32 12 L 40 32 L 52 18 L 56 48 Z", GOLD, 3) + rect(8, 46, 48, 8, GOLD_D, 3, 2) + \
        circle(32, 38, 4, EMBER, 2) + circle(18, 40, 3, GEM, 1.5) + circle(46, 40, 3, GEM, 1.5)
    helmet_plus = path("M8 44 C 6 14, 46 10, 48 36 L 48 48 L 34 48 L 32 36 L 22 36 L 22 48 L 10 48 Z", STEEL, 3) + \
        plain('path d="M14 24 C 20 16, 34 14, 40 20"', "#FFFFFF", 0.5) + \
        circle(48, 16, 11, LEAF, 2.5) + path("M48 10 L 48 22 M42 16 L 54 16", "none", 3, f' stroke="#FFFFFF"')
    hourglass = rect(14, 6, 36, 6, BROWN, 2.5, 2) + rect(14, 52, 36, 6, BROWN, 2.5, 2) + \
        path("M18 12 L 46 12 C 46 24, 36 28, 34 32 C 36 36, 46 40, 46 52 L 18 52 C 18 40, 28 36, 30 32 C 28 28, 18 24, 18 12 Z",
             GEM_L, 3) + plain('path d="M24 48 L 40 48 C 40 44, 34 40, 32 38 C 30 40, 24 44, 24 48 Z"', GOLD) + \
        plain('path d="M24 18 L 40 18 C 38 22, 34 24, 32 26 C 30 24, 26 22, 24 18 Z"', GOLD)
    pile = ""
    for cx, cy in ((22, 42), (42, 42), (32, 26)):
        pile += coin_body(cx, cy, 14, 2.5)
    gems = ""
    for x, y, s in ((8, 26, 0.6), (30, 24, 0.6), (18, 6, 0.7)):
        gems += f'  <g transform="translate({x} {y}) scale({s})">\n' + \
            path("M18 12 L46 12 L58 26 L32 58 L6 26 Z", GEM_D, 4) + plain('path d="M18 12 L46 12 L52 24 L12 24 Z"', GEM_L) + \
            plain('path d="M12 26 L52 26 L32 52 Z"', GEM) + '  </g>\n'
    scroll = rect(14, 12, 36, 40, PARCH, 3, 2) + ellipse(14, 32, 6, 22, PARCH_D, 3) + ellipse(50, 32, 6, 22, PARCH_D, 3) + \
        path("M22 22 L 42 22 M22 30 L 42 30 M22 38 L 36 38", "none", 2, f' stroke="{BROWN}"') + circle(40, 46, 5, EMBER, 2)
    token = circle(32, 32, 27, VIOLET_D, 3) + plain('circle cx="32" cy="30" r="23.5"', VIOLET) + \
        path("M20 40 C 18 18, 46 18, 44 40 L 38 40 L 37 32 L 27 32 L 26 40 Z", STEEL, 2.5) + shine(20, 17, 7, 3)
    none = shape('circle cx="32" cy="32" r="24"', 3, "none", ' stroke-dasharray="6 5" stroke-opacity="0.6"')
    wheat = path("M32 58 L 32 14", "none", 3, f' stroke="{GOLD_D}"')
    for i in range(4):
        y = 16 + i * 9
        wheat += ellipse(26, y + 4, 5, 8, GOLD, 2, f' transform="rotate(-30 26 {y + 4})"')
        wheat += ellipse(38, y + 4, 5, 8, GOLD, 2, f' transform="rotate(30 38 {y + 4})"')
    wheat += ellipse(32, 10, 4.5, 7, GOLD_L, 2)
    sun = ""
    for i in range(8):
        a = math.radians(i * 45)
        sun += path(f"M{32 + 18 * math.cos(a):.1f} {32 + 18 * math.sin(a):.1f} L {32 + 28 * math.cos(a):.1f} "
                    f"{32 + 28 * math.sin(a):.1f}", "none", 4, f' stroke="{GOLD_D}"')
    sun += circle(32, 32, 15, GOLD, 3) + shine(27, 26, 5, 2.5)
    mountain = path("M14 44 L 26 22 L 34 32 L 40 24 L 50 44 Z", STONE_D, 2.5) + \
        plain('path d="M26 22 L 30 29 L 26 30 L 22 29 Z"', "#FFFFFF", 0.7)
    coins_small = coin_body(32, 33, 14, 2.5)
    return {
        "EmberSigil": medallion(EMBER, EMBER_D, flame(32, 33, 1.1, GOLD, GOLD_L)),
        "FrostSigil": medallion(GEM, GEM_D, snowflake(32, 32, 15, "#FFFFFF")),
        "StormSigil": medallion(VIOLET, VIOLET_D, bolt(GOLD_L)),
        "StoneSigil": medallion(STONE, STONE_D, mountain),
        "GoldSigil": medallion(GOLD, GOLD_D, coins_small),
        "SpiritSigil": medallion(LEAF, LEAF_D, swirl("#FFFFFF")),
        "SharpBlade": sword,
        "HeavyArmor": armor,
        "QuickHands": hands,
        "QuestReachStage": flag,
        "QuestRaiseHero": arrow_up,
        "QuestUseBoost": flask,
        "QuestStartOver": again,
        "QuestOpenChest": chest(BROWN, BROWN_D),
        "QuestCollectGift": gift(),
        "QuestUpgradeItem": anvil,
        "QuestDefeatRare": rare,
        "QuestDefeatBosses": crown,
        "QuestHireHero": helmet_plus,
        "QuestPlayMinutes": hourglass,
        "icon_none": none,
        "icon_coins": pile,
        "icon_gems": gems,
        "icon_scroll": scroll,
        "icon_token": token,
        "icon_harvest": wheat,
        "icon_frost": snowflake(32, 32, 24, GEM_D) + snowflake(32, 32, 24, GEM_L).replace('stroke-width="3.5"', 'stroke-width="1.5"'),
        "icon_sun": sun,
        "WoodenShield": shield,
        # The item categories' badges, by the category's number.
        "ItemCategory0": circle(32, 32, 22, STONE, 3) + circle(32, 32, 8, STONE_D, 2),
        "ItemCategory1": circle(32, 32, 22, LEAF, 3) + path("M32 16 L 46 42 L 18 42 Z", "#FFFFFF", 2),
        "ItemCategory2": circle(32, 32, 22, STEEL_D, 3) + path("M22 44 L 42 20 M24 20 L 44 44", "none", 5, ' stroke="#FFFFFF"'),
        "ItemCategory3": circle(32, 32, 22, VIOLET, 3) + path(star_points(32, 33, 14, 6, 5), "#FFFFFF", 2),
        "ItemCategory4": circle(32, 32, 22, EMBER, 3) + path("M36 14 L 24 34 L 31 34 L 28 50 L 40 28 L 33 28 Z", GOLD_L, 2),
    }


def draw_icons():
    for key, body in icons().items():
        write(f"Icons/{key}.svg", svg(64, 64, body, f"The icon {key}."))


# ---------------------------------------------------------------- map, frames, effects, boot

def platform(top, side, extra):
    body = shadow(64, 112, 50, 8)
    body += path("M14 70 L 14 92 C 14 104, 114 104, 114 92 L 114 70 Z", side, 4)
    body += ellipse(64, 70, 50, 22, top, 4)
    body += plain('ellipse cx="56" cy="64" rx="30" ry="9"', "#FFFFFF", 0.25)
    return body + extra


def draw_map():
    lock = rect(50, 34, 28, 24, GOLD, 3, 4) + path("M55 34 L 55 26 C 55 16, 73 16, 73 26 L 73 34", "none", 4) + \
        circle(64, 44, 3, INK, 0) + rect(63, 44, 2, 7, INK, 0)
    write("Map/ZoneLocked.svg", svg(128, 128, platform(STONE, STONE_D, lock), "A locked zone: grey stone with a padlock."))
    banner = path("M62 66 L 62 18", "none", 4) + path("M64 20 L 92 26 L 84 34 L 92 42 L 64 40 Z", EMBER, 3) + \
        path("M30 64 L 36 54 L 40 62 M88 70 L 92 60 L 98 68", "none", 3, f' stroke="{LEAF_D}"')
    write("Map/ZoneOpen.svg", svg(128, 128, platform(LEAF, LEAF_D, banner), "An open zone: a green meadow with a banner."))
    starred = path(star_points(64, 40, 26, 11, 5), GOLD, 4) + shine(56, 30, 5, 2.5)
    write("Map/ZoneCompleted.svg", svg(128, 128, platform(GOLD_L, GOLD_D, starred), "A completed zone: gold with a star."))
    write("Map/PathStone.svg", svg(32, 32, shadow(16, 22, 12, 4) + ellipse(16, 16, 12, 7, STONE, 3) +
                                   plain('ellipse cx="13" cy="14" rx="6" ry="2"', "#FFFFFF", 0.4),
                                   "One flat stone of the path between zones."))
    marker = shadow(64, 120, 22, 5) + path("M64 120 L 44 70 C 34 44, 50 20, 64 20 C 78 20, 94 44, 84 70 Z", EMBER, 4) + \
        circle(64, 50, 18, "#FFFFFF", 3) + \
        path("M52 56 C 50 36, 78 36, 76 56 L 70 56 L 69 50 L 59 50 L 58 56 Z", STEEL, 2.5) + shine(54, 34, 6, 3)
    write("Map/PlayerMarker.svg", svg(128, 128, marker, "The player's marker: a red pin with a helmet."))
    arrow = path("M40 8 L 88 8 L 88 52 L 108 52 L 64 100 L 20 52 L 40 52 Z", GOLD, 4) + \
        plain('path d="M46 14 L 58 14 L 58 56 L 46 56 Z"', "#FFFFFF", 0.4)
    meadow = plain('rect x="0" y="0" width="256" height="256"', "#4E9A45")
    for x, y, r, c in ((40, 50, 34, "#57A64C"), (180, 70, 46, "#468F3E"), (110, 180, 40, "#57A64C"), (220, 210, 30, "#468F3E"),
                       (20, 220, 26, "#468F3E")):
        meadow += plain(f'circle cx="{x}" cy="{y}" r="{r}"', c)
    for x, y in ((30, 30), (150, 40), (90, 110), (210, 140), (60, 200), (170, 230), (240, 30), (120, 250)):
        meadow += path(f"M{x - 5} {y + 4} L {x - 2} {y - 5} M{x} {y + 4} L {x + 1} {y - 7} M{x + 5} {y + 4} L {x + 4} {y - 4}",
                       "none", 2, f' stroke="{LEAF_D}"')
    for x, y, c in ((70, 70, "#FFFFFF"), (200, 100, GOLD_L), (130, 210, "#FFFFFF"), (30, 150, GOLD_L), (240, 240, "#FFFFFF")):
        meadow += plain(f'circle cx="{x}" cy="{y}" r="3"', c, 0.9)
    write("Map/Meadow.svg", svg(256, 256, meadow, "The world map's ground: a meadow tile that repeats."))
    write("Map/CurrentArrow.svg", svg(128, 128, arrow, "The arrow over the zone being played."))
    play = rect(4, 6, 248, 84, LEAF_D, 4, 22) + plain('rect x="8" y="8" width="240" height="72" rx="18"', LEAF) + \
        plain('rect x="18" y="12" width="220" height="22" rx="11"', "#FFFFFF", 0.3) + \
        path("M28 30 L 52 48 L 28 66 Z", "#FFFFFF", 3)
    write("Map/PlayButton.svg", svg(256, 96, play, "The Play button's face: its label is the game's text, right of the arrow."))
    write("Map/ResetPortal.svg", svg(128, 128, reset_portal(), "The reset portal: a stone arch round a violet swirl."))
    write("Map/FogBank.svg", svg(256, 128, fog_bank(), "The fog bank over the far zones, near white so its colour tints it."))


def reset_portal():
    body = shadow(64, 114, 48, 7)
    body += path("M16 98 L 16 106 C 16 118, 112 118, 112 106 L 112 98 Z", STONE_D, 4)
    body += ellipse(64, 98, 48, 12, STONE, 4) + plain('ellipse cx="58" cy="95" rx="28" ry="4"', "#FFFFFF", 0.3)
    inside = "M40 100 L 40 58 C 40 42, 50 32, 64 32 C 78 32, 88 42, 88 58 L 88 100 Z"
    body += path(inside, VIOLET_D, 4)
    body += plain('ellipse cx="64" cy="70" rx="19" ry="28"', VIOLET)
    body += path("M64 70 C 64 64, 72 64, 72 71 C 72 80, 56 80, 56 70 C 56 56, 80 56, 80 71 C 80 88, 50 90, 48 70",
                 "none", 3, f' stroke="{VIOLET_L}"')
    for x, y, r in ((52, 48, 2), (78, 86, 2.5), (70, 44, 1.5)):
        body += plain(f'path d="{star_points(x, y, r * 2.2, r * 0.7, 4)}"', GOLD_L)
    arch = ("M22 100 L 22 56 C 22 28, 40 12, 64 12 C 88 12, 106 28, 106 56 L 106 100 L 88 100 L 88 58 "
            "C 88 42, 78 32, 64 32 C 50 32, 40 42, 40 58 L 40 100 Z")
    body += path(arch, STONE, 4)
    body += plain('path d="M26 96 L 26 56 C 26 34, 40 18, 60 16 C 44 22, 34 36, 34 56 L 34 96 Z"', STONE_L, 0.8)
    body += path("M22 78 L 40 78 M88 78 L 106 78 M24 50 L 41 54 M104 50 L 87 54 M42 22 L 50 36 M86 22 L 78 36",
                 "none", 2, f' stroke="{STONE_D}"')
    body += rect(55, 8, 18, 20, STONE_L, 4, 3) + circle(64, 18, 4, VIOLET_L, 2)
    return body


def fog_bank():
    # Overlapping puffs: their outlines first, then their shade, then their lit upper parts, so only
    # the outline of the whole bank shows.
    puffs = ((34, 92, 24), (72, 72, 34), (122, 56, 42), (170, 66, 36), (212, 84, 28), (236, 100, 12),
             (18, 104, 10), (102, 96, 24), (150, 94, 26))
    floor = (18, 88, 220, 28, 14)
    # One group at a soft opacity, so where outlines overlap they do not darken.
    body = '  <g opacity="0.5">\n'
    for cx, cy, r in puffs:
        body += circle(cx, cy, r, INK, 10)
    body += rect(*floor[:4], INK, 10, floor[4]) + '  </g>\n'
    for cx, cy, r in puffs:
        body += plain(f'circle cx="{cx}" cy="{cy}" r="{r}"', "#D5DAE6")
    body += plain(f'rect x="{floor[0]}" y="{floor[1]}" width="{floor[2]}" height="{floor[3]}" rx="{floor[4]}"', "#D5DAE6")
    for cx, cy, r in puffs:
        body += plain(f'circle cx="{cx}" cy="{cy - 5}" r="{r - 4}"', "#FFFFFF")
    for cx, cy, rx in ((108, 34, 14), (62, 56, 9), (160, 46, 10)):
        body += shine(cx, cy, rx, rx * 0.4, -20)
    return body


def draw_frames():
    dialog = rect(3, 3, 58, 58, NIGHT, 3, 10) + plain('rect x="6" y="6" width="52" height="52" rx="7"', NIGHT_R, 0.35) + \
        shape('rect x="7" y="7" width="50" height="50" rx="7"', 2, "none", f' stroke="{GOLD}" stroke-opacity="0.8"')
    for x, y in ((9, 9), (55, 9), (9, 55), (55, 55)):
        dialog += circle(x, y, 2.5, GOLD_L, 1)
    write("Frames/Dialog.svg", svg(64, 64, dialog, "A dialog's frame: night with a gold rim, nine-sliced at 16."))
    panel = rect(2, 2, 60, 60, "#F2F4F8", 2, 8) + plain('rect x="4" y="36" width="56" height="24" rx="6"', "#C8CCD6", 0.6) + \
        plain('rect x="6" y="5" width="52" height="10" rx="5"', "#FFFFFF", 0.7)
    write("Frames/Panel.svg", svg(64, 64, panel, "A panel inside a dialog, near white so its image's colour tints it."))
    button = rect(2, 2, 60, 58, "#B8BCC6", 2.5, 12) + plain('rect x="4" y="4" width="56" height="48" rx="10"', "#F4F6FA") + \
        plain('rect x="10" y="7" width="44" height="12" rx="6"', "#FFFFFF", 0.8)
    write("Frames/Button.svg", svg(64, 64, button, "A button's face with its lip, tinted by its image's colour."))
    close = circle(32, 32, 27, EMBER_D, 3) + plain('circle cx="32" cy="30" r="23"', EMBER) + \
        shine(22, 18, 6, 2.5)
    star = path(star_points(32, 33, 27, 12, 5), "#F4F6FA", 3) + \
        plain(f'path d="{star_points(32, 35, 16, 7, 5)}"', "#C8CCD6", 0.6) + shine(26, 22, 5, 2.5)
    write("Frames/Star.svg", svg(64, 64, star, "A star marking something new or ready to claim, tinted by its image."))
    write("Frames/Close.svg", svg(64, 64, close, "A dialog's close control: a red disc under its text cross."))
    pointer = path("M32 6 L 58 56 L 32 46 L 6 56 Z", "#F4F6FA", 3) + plain('path d="M32 14 L 50 50 L 32 42 Z"', "#C8CCD6", 0.6)
    write("Frames/Pointer.svg", svg(64, 64, pointer, "An arrowhead pointing up, at what a button off the screen leads to."))
    # Drawn on a small canvas: it is shown 14 px wide, where a 64 px drawing's outline would blur away.
    pip = circle(16, 16, 13, "#F4F6FA", 2.5) + plain('path d="M5.5 18 A 10.5 10.5 0 0 0 26.5 18 A 10.5 7 0 0 1 5.5 18 Z"', "#C8CCD6", 0.7) + \
        shine(12, 10.5, 4, 2)
    write("Frames/Pip.svg", svg(32, 32, pip, "A pip marking a stage on the stage bar, tinted by its image."))


def draw_avatar():
    # Head and shoulders on a disc, cut by the disc's lower arc; a row shows it for a player whose
    # own picture has not come.
    body = circle(32, 32, 27, NIGHT_RIM, 3) + circle(32, 25, 10, STEEL, 3) + \
        path("M14.5 49.5 Q 32 33 49.5 49.5 A 25 25 0 0 1 14.5 49.5 Z", STEEL, 3) + \
        shine(22, 18, 6, 2.5) + shine(28, 20, 3, 1.5)
    write("DefaultAvatar.svg", svg(64, 64, body, "A player without a picture of their own: head and shoulders on a disc."))


def draw_effects():
    burst = path(star_points(32, 32, 30, 8, 4, -90), "#FFFFFF", 0, ' stroke="none"') + \
        plain(f'path d="{star_points(32, 32, 20, 6, 4, -45)}"', "#FFFFFF") + plain('circle cx="32" cy="32" r="7"', "#FFFFFF")
    write("Effects/TapBurst.svg", svg(64, 64, burst, "The tap burst's particle: a white spark its particles tint."))


def draw_boot():
    emblem = path("M64 6 L 116 24 C 116 70, 98 104, 64 122 C 30 104, 12 70, 12 24 Z", NIGHT_R, 4) + \
        path("M64 14 L 108 29 C 108 68, 92 96, 64 112 Z", NIGHT, 0) + \
        path("M28 70 C 40 44, 60 36, 96 34 C 84 44, 74 50, 70 58 C 80 56, 90 58, 98 62 C 84 64, 72 70, 64 82 Z", GOLD, 3) + \
        circle(80, 44, 2.5, INK, 0) + coin_body(44, 88, 12, 2.5)
    write("Boot/Emblem.svg", svg(128, 128, emblem, "The game's emblem: a gold bird's wing over a coin on a shield."))
    backdrop = '  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#151A2E"/>' \
        f'<stop offset="1" stop-color="{NIGHT_R}"/></linearGradient></defs>\n' + \
        plain('rect x="0" y="0" width="256" height="192"', "url(#sky)").replace('fill="url(#sky)"', 'fill="url(#sky)"')
    for x, y, r in ((30, 24, 1.5), (80, 40, 1), (140, 18, 1.5), (200, 50, 1), (230, 20, 1.5), (110, 70, 1), (170, 84, 1)):
        backdrop += plain(f'circle cx="{x}" cy="{y}" r="{r}"', GOLD_L, 0.8)
    backdrop += plain('path d="M0 150 C 50 120, 100 130, 140 146 C 180 130, 220 122, 256 138 L 256 192 L 0 192 Z"', "#1E3A2E")
    backdrop += plain('path d="M0 168 C 60 150, 120 160, 170 170 C 210 158, 240 156, 256 162 L 256 192 L 0 192 Z"', "#16291F")
    write("Boot/Backdrop.svg", svg(256, 192, backdrop, "The boot and loading screens' backdrop: night over the hills."))


# ---------------------------------------------------------------- enemies

def eyes(cx, cy, gap, r, angry=False):
    out = ellipse(cx - gap, cy, r, r * 1.3, "#FFFFFF", 3) + ellipse(cx + gap, cy, r, r * 1.3, "#FFFFFF", 3)
    out += plain(f'circle cx="{cx - gap + 3}" cy="{cy + 4}" r="{r * 0.5}"', INK)
    out += plain(f'circle cx="{cx + gap - 3}" cy="{cy + 4}" r="{r * 0.5}"', INK)
    if angry:
        out += path(f"M{cx - gap - r} {cy - r * 1.5} L {cx - gap + r} {cy - r * 0.9} M{cx + gap + r} {cy - r * 1.5} "
                    f"L {cx + gap - r} {cy - r * 0.9}", "none", 6)
    return out


def slime(fill, shade, light, crown=False):
    body = shadow(128, 232, 96, 14)
    body += path("M28 220 C 20 150, 60 52, 128 44 C 196 52, 236 150, 228 220 Z", shade, 6)
    body += plain('path d="M40 206 C 34 150, 68 64, 128 58 C 188 64, 222 150, 216 206 Z"', fill)
    body += plain('path d="M60 120 C 70 84, 96 66, 128 62 C 110 76, 92 96, 84 124 Z"', light, 0.6)
    body += eyes(128, 134, 32, 18, angry=crown)
    body += path("M100 182 Q 128 200, 156 182", "none", 6)
    body += shine(86, 86, 16, 8)
    if crown:
        body += path("M80 62 L 84 18 L 104 40 L 128 8 L 152 40 L 172 18 L 176 62 Z", GOLD, 6)
        body += circle(128, 44, 8, EMBER, 3) + circle(100, 52, 5, GEM, 3) + circle(156, 52, 5, GEM, 3)
    return body


def toad():
    body = shadow(128, 232, 100, 12)
    body += ellipse(58, 212, 30, 16, LEAF_D, 6) + ellipse(198, 212, 30, 16, LEAF_D, 6)
    body += path("M36 206 C 30 130, 70 90, 128 90 C 186 90, 226 130, 220 206 Z", "#4FA37A", 6)
    body += plain('path d="M60 200 C 64 160, 90 150, 128 150 C 166 150, 192 160, 196 200 Z"', "#D8E8A8")
    body += circle(82, 92, 30, "#4FA37A", 6) + circle(174, 92, 30, "#4FA37A", 6)
    body += circle(84, 90, 16, "#FFFFFF", 4) + circle(172, 90, 16, "#FFFFFF", 4)
    body += plain('circle cx="88" cy="94" r="8"', INK) + plain('circle cx="168" cy="94" r="8"', INK)
    body += path("M88 136 Q 128 158, 168 136", "none", 6)
    body += plain('circle cx="70" cy="140" r="6"', "#2F7A55", 0.8) + plain('circle cx="190" cy="128" r="5"', "#2F7A55", 0.8)
    return body


def boar():
    body = shadow(128, 236, 100, 12)
    for x in (70, 100, 160, 190):
        body += rect(x - 12, 180, 24, 48, BROWN_D, 6, 8)
    body += path("M30 190 C 20 120, 70 70, 140 74 C 200 78, 236 120, 226 180 C 220 204, 60 214, 30 190 Z", BROWN, 6)
    body += path("M40 110 L 50 80 L 70 104 L 86 72 L 104 98 L 122 70 L 136 96", BROWN_D, 6)
    body += ellipse(196, 148, 34, 26, "#D99A88", 6)
    body += plain('ellipse cx="186" cy="148" rx="5" ry="8"', INK) + plain('ellipse cx="206" cy="148" rx="5" ry="8"', INK)
    body += path("M170 176 C 176 194, 186 196, 192 188", "#FFFFFF", 5) + path("M214 174 C 222 190, 214 196, 206 190", "#FFFFFF", 5)
    body += circle(150, 112, 10, "#FFFFFF", 4) + plain('circle cx="153" cy="114" r="5"', INK)
    body += path("M138 96 L 162 104", "none", 6)
    body += path("M120 76 L 132 44 L 146 78 Z", BROWN, 6)
    return body


def moth():
    body = shadow(128, 236, 70, 10)
    body += path("M120 120 C 60 40, 10 60, 24 120 C 34 160, 90 160, 120 140 Z", VIOLET_L, 6)
    body += path("M136 120 C 196 40, 246 60, 232 120 C 222 160, 166 160, 136 140 Z", VIOLET_L, 6)
    body += path("M118 146 C 70 160, 50 210, 90 214 C 110 214, 122 180, 124 156 Z", VIOLET, 6)
    body += path("M138 146 C 186 160, 206 210, 166 214 C 146 214, 134 180, 132 156 Z", VIOLET, 6)
    body += circle(66, 104, 16, GOLD, 4) + circle(190, 104, 16, GOLD, 4)
    body += ellipse(128, 148, 20, 56, VIOLET_D, 6)
    body += path("M120 96 C 110 60, 90 50, 80 56 M136 96 C 146 60, 166 50, 176 56", "none", 5)
    body += circle(118, 112, 8, "#FFFFFF", 3) + circle(138, 112, 8, "#FFFFFF", 3)
    body += plain('circle cx="120" cy="114" r="4"', INK) + plain('circle cx="136" cy="114" r="4"', INK)
    return body


def fox():
    body = shadow(128, 236, 96, 12)
    body += path("M190 190 C 240 170, 250 110, 220 90 C 230 130, 200 160, 170 170 Z", "#E07A34", 6)
    body += path("M214 96 C 228 110, 230 124, 226 134 C 216 120, 212 108, 214 96 Z", "#FFFFFF", 4)
    body += path("M60 220 C 50 170, 80 130, 128 130 C 176 130, 200 170, 190 220 Z", "#E07A34", 6)
    body += plain('path d="M98 220 C 100 180, 114 160, 128 160 C 142 160, 156 180, 158 220 Z"', "#FFF4E8")
    body += path("M60 120 L 70 40 L 110 84 Z", "#E07A34", 6) + path("M196 120 L 186 40 L 146 84 Z", "#E07A34", 6)
    body += path("M128 160 C 70 156, 50 120, 60 96 C 76 74, 180 74, 196 96 C 206 120, 186 156, 128 160 Z", "#E07A34", 6)
    body += plain('path d="M128 158 C 100 156, 88 140, 92 124 L 164 124 C 168 140, 156 156, 128 158 Z"', "#FFF4E8")
    body += eyes(128, 110, 28, 11)
    body += circle(128, 138, 7, INK, 0)
    return body


def bat():
    body = shadow(128, 236, 60, 9)
    wing = "M112 110 C 80 70, 30 64, 8 96 C 26 98, 34 110, 34 124 C 46 114, 60 116, 68 130 C 78 118, 96 120, 112 136 Z"
    body += path(wing, "#4A3F6A", 6)
    body += f'  <g transform="translate(256 0) scale(-1 1)">\n' + path(wing, "#4A3F6A", 6) + '  </g>\n'
    body += path("M100 86 L 104 54 L 118 76 Z M156 86 L 152 54 L 138 76 Z", "#5E5284", 6)
    body += ellipse(128, 120, 34, 40, "#5E5284", 6)
    body += eyes(128, 110, 14, 8)
    body += path("M118 140 L 122 150 L 126 140 M130 140 L 134 150 L 138 140", "#FFFFFF", 3)
    return body


ENEMIES = {"Toad": toad, "Boar": boar, "Moth": moth, "Fox": fox, "Bat": bat}


def draw_enemies():
    write("Slime.svg", svg(256, 256, slime(LEAF, LEAF_D, LEAF_L), "The meadow's slime."))
    write("SlimeKing.svg", svg(256, 256, slime(EMBER_L, EMBER_D, "#FFD2B8", crown=True),
                               "The meadow's boss: a slime king with his crown."))
    for name, draw in ENEMIES.items():
        write(f"Enemies/{name}.svg", svg(256, 256, draw(), f"The meadow's {name.lower()}."))
    for name, (draw, whose) in zone_enemies.drawings(sys.modules[__name__]).items():
        write(f"Enemies/{name}.svg", svg(256, 256, draw(), f"The {whose} {name.lower()}."))


if __name__ == "__main__":
    draw_currencies()
    draw_heroes()
    draw_icons()
    draw_map()
    draw_frames()
    draw_avatar()
    draw_effects()
    draw_boot()
    draw_enemies()
