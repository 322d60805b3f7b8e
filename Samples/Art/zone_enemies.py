"""The enemy bodies of the zones past the meadow, drawn as the meadow's are: on a 256 px canvas,
standing on a shadow at its foot, in the palette and outline widths of README.md. draw-art.py hands
in its shapes and colours (art) and writes each drawing to Enemies/<Name>.svg."""


def drawings(art):
    """{name: (draw, whose)}: the drawing function of each body and the zone it lives in, for the
    drawing's comment."""
    path, ellipse, circle, rect, plain = art.path, art.ellipse, art.circle, art.rect, art.plain
    shadow, shine, eyes = art.shadow, art.shine, art.eyes
    ink = art.INK

    def tube(d, width, fill):
        # A limb or body drawn along a line: the ink outline under a narrower stroke of its colour.
        return (f'  <path d="{d}" fill="none" stroke="{ink}" stroke-width="{width + 12}" stroke-linecap="round" '
                f'stroke-linejoin="round"/>\n'
                f'  <path d="{d}" fill="none" stroke="{fill}" stroke-width="{width}" stroke-linecap="round" '
                f'stroke-linejoin="round"/>\n')

    def mirrored(body):
        return '  <g transform="translate(256 0) scale(-1 1)">\n' + body + "  </g>\n"

    def golem():
        body = shadow(128, 236, 100, 12)
        body += rect(74, 184, 40, 44, art.STONE_D, 6, 10) + rect(142, 184, 40, 44, art.STONE_D, 6, 10)
        body += rect(20, 100, 46, 100, art.STONE_D, 6, 18) + rect(190, 100, 46, 100, art.STONE_D, 6, 18)
        body += path("M50 200 C 40 140, 56 92, 128 88 C 200 92, 216 140, 206 200 Z", art.STONE, 6)
        body += plain('path d="M70 140 C 74 118, 92 106, 116 102 C 100 114, 90 124, 86 142 Z"', art.STONE_L, 0.8)
        body += path("M72 160 L 88 170 L 82 186 M176 128 L 164 142 L 172 152", "none", 3)
        body += plain('ellipse cx="64" cy="104" rx="20" ry="9"', art.LEAF, 0.9)
        body += plain('ellipse cx="178" cy="186" rx="14" ry="6"', art.LEAF, 0.9)
        body += rect(84, 36, 88, 66, art.STONE, 6, 18)
        body += ellipse(110, 70, 10, 8, art.GOLD_L, 3) + ellipse(146, 70, 10, 8, art.GOLD_L, 3)
        body += path("M98 54 L 122 62 M158 54 L 134 62", "none", 6)
        body += path("M110 90 L 146 90", "none", 5)
        body += shine(104, 48, 10, 5)
        return body

    def wisp():
        body = shadow(128, 236, 50, 8)
        body += path("M128 24 C 150 66, 200 88, 198 150 C 196 198, 164 222, 128 222 C 92 222, 60 198, 58 150 "
                     "C 56 112, 86 100, 94 66 C 104 86, 110 92, 118 96 C 112 68, 116 48, 128 24 Z", art.GEM_L, 6)
        body += plain('path d="M128 96 C 146 120, 174 134, 170 168 C 166 196, 148 208, 128 208 C 108 208, 90 196, '
                      '86 168 C 84 140, 112 126, 128 96 Z"', "#FFFFFF", 0.7)
        body += eyes(128, 150, 22, 12)
        body += ellipse(128, 186, 8, 6, ink, 0)
        for x, y, r in ((40, 96, 6), (214, 80, 5), (206, 196, 4), (50, 192, 4)):
            body += circle(x, y, r, art.GEM_L, 3)
        return body

    def knight():
        body = shadow(128, 236, 90, 12)
        body += rect(92, 188, 30, 42, art.STEEL_D, 6, 8) + rect(134, 188, 30, 42, art.STEEL_D, 6, 8)
        body += rect(196, 44, 14, 118, art.STEEL_L, 6, 4)
        body += rect(182, 156, 42, 12, art.GOLD, 6, 4) + rect(197, 168, 12, 24, art.BROWN, 6, 4)
        body += path("M72 196 C 66 150, 80 120, 128 118 C 176 120, 190 150, 184 196 Z", art.STEEL, 6)
        body += rect(74, 174, 108, 14, art.BROWN_D, 3, 4)
        body += path("M84 122 C 80 62, 100 38, 128 38 C 156 38, 176 62, 172 122 Z", art.STEEL, 6)
        body += rect(96, 76, 64, 14, ink, 0, 6)
        body += plain('circle cx="112" cy="83" r="4"', art.GOLD_L) + plain('circle cx="144" cy="83" r="4"', art.GOLD_L)
        body += path("M128 40 C 120 14, 142 4, 164 14 C 148 18, 142 26, 140 42 Z", art.EMBER, 6)
        body += shine(104, 58, 10, 5)
        body += path("M30 118 L 100 118 L 100 158 C 100 190, 80 206, 65 214 C 50 206, 30 190, 30 158 Z", art.EMBER, 6)
        body += path("M65 128 L 65 198 M40 150 L 90 150", "none", 6, f' stroke="{art.GOLD}"')
        return body

    def shade():
        body = shadow(128, 236, 70, 10)
        body += path("M60 140 C 30 150, 20 180, 28 200 C 40 186, 52 180, 66 180 Z", art.NIGHT_R, 6)
        body += mirrored(path("M60 140 C 30 150, 20 180, 28 200 C 40 186, 52 180, 66 180 Z", art.NIGHT_R, 6))
        body += path("M56 212 C 50 140, 60 58, 128 50 C 196 58, 206 140, 200 212 L 178 196 L 156 216 L 134 196 "
                     "L 112 216 L 90 196 L 70 216 Z", art.NIGHT_R, 6)
        body += plain('path d="M76 140 C 78 100, 96 74, 124 68 C 106 84, 94 106, 92 140 Z"', art.NIGHT_RIM, 0.6)
        body += ellipse(106, 118, 14, 9, art.GOLD_L, 3) + ellipse(150, 118, 14, 9, art.GOLD_L, 3)
        body += path("M88 98 L 120 110 M168 98 L 136 110", "none", 6)
        body += path("M104 156 L 114 148 L 122 158 L 134 148 L 142 158 L 152 150", "none", 5)
        return body

    def owl():
        feather, belly = art.BROWN, "#E8D2A8"
        body = shadow(128, 236, 80, 10)
        body += path("M70 218 L 74 232 M80 218 L 80 234 M176 218 L 182 232 M186 218 L 186 234", "none", 5,
                     f' stroke="{art.GOLD_D}"')
        body += path("M70 74 L 58 26 L 104 60 Z", feather, 6) + path("M186 74 L 198 26 L 152 60 Z", feather, 6)
        body += ellipse(128, 140, 80, 88, feather, 6)
        body += path("M52 110 C 28 146, 34 200, 72 220 C 64 184, 66 148, 78 118 Z", art.BROWN_D, 6)
        body += mirrored(path("M52 110 C 28 146, 34 200, 72 220 C 64 184, 66 148, 78 118 Z", art.BROWN_D, 6))
        body += plain('ellipse cx="128" cy="176" rx="46" ry="44"', belly)
        body += path("M110 164 L 118 172 L 126 164 M130 164 L 138 172 L 146 164 M118 188 L 126 196 L 134 188 "
                     "M138 188 L 146 196 L 154 188 M100 188 L 108 196 L 114 190", "none", 3, f' stroke="{feather}"')
        body += circle(100, 102, 28, belly, 3) + circle(156, 102, 28, belly, 3)
        body += circle(100, 102, 18, art.GOLD, 4) + circle(156, 102, 18, art.GOLD, 4)
        body += plain('circle cx="102" cy="104" r="9"', ink) + plain('circle cx="154" cy="104" r="9"', ink)
        body += plain('circle cx="98" cy="100" r="3"', "#FFFFFF") + plain('circle cx="150" cy="100" r="3"', "#FFFFFF")
        body += path("M118 124 L 138 124 L 128 146 Z", art.GOLD_D, 4)
        return body

    def eel():
        skin, light = "#3F9A8A", "#8FD8C4"
        body = shadow(128, 236, 104, 12)
        body += path("M30 214 C 30 196, 70 190, 128 190 C 186 190, 226 196, 226 214 C 226 230, 186 236, 128 236 "
                     "C 70 236, 30 230, 30 214 Z", art.GEM, 6)
        body += path("M36 204 C 26 184, 34 170, 50 166 C 48 182, 56 194, 66 202 Z", skin, 6)
        line = "M98 214 C 84 160, 180 168, 172 112 C 168 86, 156 76, 144 74"
        body += tube(line, 40, skin)
        body += f'  <path d="{line}" fill="none" stroke="{light}" stroke-width="10" stroke-linecap="round"/>\n'
        body += path("M150 40 L 176 24 L 172 58 Z", art.GEM_D, 6)
        body += ellipse(134, 70, 42, 30, skin, 6)
        body += eyes(132, 62, 16, 9)
        body += path("M112 86 Q 130 96, 150 86", "none", 5)
        body += path("M84 214 C 100 208, 116 208, 132 214 M150 222 C 166 216, 182 216, 198 222", "none", 3,
                     f' stroke="{art.GEM_L}"')
        return body

    def spider():
        leg, shell = "#4A3F5C", art.VIOLET_D
        legs = "".join(tube(d, 8, leg) for d in ("M112 130 L 60 90 L 24 160", "M110 144 L 48 126 L 18 204",
                                                 "M112 156 L 58 168 L 38 226", "M118 166 L 84 198 L 76 230"))
        body = shadow(128, 236, 96, 12) + legs + mirrored(legs)
        body += ellipse(128, 108, 64, 56, shell, 6)
        body += plain('path d="M112 80 L 144 80 L 132 108 L 144 136 L 112 136 L 124 108 Z"', art.EMBER, 0.9)
        body += plain('ellipse cx="98" cy="84" rx="16" ry="8" transform="rotate(-30 98 84)"', art.VIOLET_L, 0.5)
        body += ellipse(128, 168, 46, 36, "#3A2F4E", 6)
        body += eyes(128, 164, 16, 9)
        for x in (106, 118, 138, 150):
            body += plain(f'circle cx="{x}" cy="{146 if x in (118, 138) else 150}" r="3.5"', art.EMBER_L)
        body += path("M116 194 L 120 208 L 126 196 M130 196 L 136 208 L 140 194", "#FFFFFF", 3)
        return body

    def scorpion():
        sand, sand_d = "#D9A04E", "#A86F2C"
        legs = "".join(tube(d, 6, sand_d) for d in ("M98 184 L 66 200 L 56 226", "M108 192 L 86 214 L 84 232",
                                                    "M92 176 L 56 180 L 36 206"))
        body = shadow(128, 236, 104, 12) + legs + mirrored(legs)
        tail = "M150 164 C 200 156, 224 104, 200 64 C 184 40, 152 42, 150 64"
        body += tube(tail, 20, sand)
        body += path("M152 62 L 134 84 L 164 80 Z", art.EMBER_D, 5)
        arm = tube("M92 172 L 56 140", 12, sand_d)
        claw = path("M20 128 C 8 98, 30 76, 58 86 C 46 94, 42 104, 48 112 C 58 108, 70 112, 74 122 "
                    "C 62 140, 34 144, 20 128 Z", sand, 6)
        body += arm + claw + mirrored(arm + claw)
        body += ellipse(128, 178, 58, 36, sand, 6)
        body += plain('ellipse cx="108" cy="164" rx="18" ry="7" transform="rotate(-15 108 164)"', "#F4D08A", 0.8)
        body += path("M100 196 Q 128 204, 156 196", "none", 3, f' stroke="{sand_d}"')
        body += eyes(128, 172, 18, 10, angry=True)
        return body

    def yeti():
        fur, fur_d, face = "#EEF3F8", "#BCC8D6", "#9FB4C8"
        body = shadow(128, 236, 100, 12)
        body += ellipse(92, 222, 28, 13, face, 6) + ellipse(164, 222, 28, 13, face, 6)
        arm = path("M60 96 C 26 122, 20 180, 32 208 C 42 216, 56 210, 58 198 C 56 172, 62 142, 76 122 Z", fur, 6)
        body += arm + mirrored(arm)
        body += path("M52 214 C 40 150, 46 66, 96 50 L 108 30 L 118 46 L 128 22 L 138 46 L 148 30 L 160 50 "
                     "C 210 66, 216 150, 204 214 Z", fur, 6)
        body += plain('path d="M150 210 C 186 204, 200 170, 198 130 C 206 170, 204 200, 196 212 Z"', fur_d)
        body += plain('ellipse cx="128" cy="174" rx="44" ry="34"', "#DCE5EE")
        body += ellipse(128, 108, 46, 38, face, 6)
        body += eyes(128, 98, 18, 9, angry=True)
        body += path("M106 126 Q 128 140, 150 126", "none", 5)
        body += path("M112 128 L 116 140 L 121 131 M135 131 L 140 140 L 144 128", "#FFFFFF", 3)
        body += shine(92, 72, 14, 6)
        return body

    return {"Golem": (golem, "hills'"), "Wisp": (wisp, "marsh's"), "Knight": (knight, "hills'"),
            "Shade": (shade, "woods'"), "Owl": (owl, "woods'"), "Eel": (eel, "marsh's"),
            "Spider": (spider, "caves'"), "Scorpion": (scorpion, "desert's"), "Yeti": (yeti, "glacier's")}
