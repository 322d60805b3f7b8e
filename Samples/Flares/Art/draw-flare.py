#!/usr/bin/env python3
"""Draws the lamp flare's texture, LampFlare.svg beside this script: four images on black in a 2 x 2
grid of 128-pixel cells (the flare's texture layout 3), read from the top left row by row:
0 a glow with eight rays, 1 a thin ring, 2 a soft hexagon, 3 a small bright dot. Flares add their
texture to the frame, so black is what leaves the frame as it is; every image fades to black
before its cell's edge."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CELL = 128
HALF = CELL // 2


def fade(name, cx, cy, radius, stops):
    """A radial gradient in the drawing's own units; stops are (offset, grey level, opacity)."""
    rows = "".join(f'      <stop offset="{o}" stop-color="#{g:02x}{g:02x}{g:02x}" stop-opacity="{a}"/>\n'
                   for o, g, a in stops)
    return (f'    <radialGradient id="{name}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" r="{radius}">\n'
            f'{rows}    </radialGradient>\n')


def rays(cx, cy, count, length, width, fill):
    points = []
    for k in range(count):
        angle = math.pi * 2 * k / count
        ux, uy = math.cos(angle), math.sin(angle)
        tip = (cx + ux * length, cy + uy * length)
        left = (cx - uy * width, cy + ux * width)
        right = (cx + uy * width, cy - ux * width)
        points.append(" ".join(f"{x:.2f},{y:.2f}" for x, y in (left, tip, right)))
    return "".join(f'  <polygon points="{p}" fill="url(#{fill})"/>\n' for p in points)


def hexagon(cx, cy, radius):
    corners = [(cx + radius * math.cos(math.pi / 3 * k + math.pi / 6),
                cy + radius * math.sin(math.pi / 3 * k + math.pi / 6)) for k in range(6)]
    return " ".join(f"{x:.2f},{y:.2f}" for x, y in corners)


def main():
    centres = [(HALF + CELL * (i % 2), HALF + CELL * (i // 2)) for i in range(4)]
    (gx, gy), (rx, ry), (hx, hy), (dx, dy) = centres
    defs = (fade("glow", gx, gy, 58, [(0, 255, 1), (0.18, 230, 0.9), (0.55, 90, 0.45), (1, 0, 0)]) +
            fade("ray", gx, gy, 60, [(0, 255, 0.9), (0.6, 120, 0.35), (1, 0, 0)]) +
            fade("ring", rx, ry, 58, [(0, 0, 0), (0.72, 0, 0), (0.84, 255, 0.85), (0.92, 120, 0.4), (1, 0, 0)]) +
            fade("hexagon", hx, hy, 56, [(0, 150, 0.5), (0.75, 200, 0.7), (0.92, 60, 0.3), (1, 0, 0)]) +
            fade("dot", dx, dy, 40, [(0, 255, 1), (0.3, 255, 0.8), (1, 0, 0)]))
    body = (f'  <rect width="{CELL * 2}" height="{CELL * 2}" fill="#000000"/>\n'
            + rays(gx, gy, 8, 60, 3.2, "ray")
            + f'  <circle cx="{gx}" cy="{gy}" r="58" fill="url(#glow)"/>\n'
            + f'  <circle cx="{rx}" cy="{ry}" r="58" fill="url(#ring)"/>\n'
            + f'  <polygon points="{hexagon(hx, hy, 52)}" fill="url(#hexagon)"/>\n'
            + f'  <circle cx="{dx}" cy="{dy}" r="40" fill="url(#dot)"/>\n')
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{CELL * 2}" height="{CELL * 2}" '
            f'viewBox="0 0 {CELL * 2} {CELL * 2}">\n'
            '  <!-- The lamp flare: glow with rays, ring, hexagon, dot (draw-flare.py) -->\n'
            f'  <defs>\n{defs}  </defs>\n{body}</svg>\n')
    with open(os.path.join(HERE, "LampFlare.svg"), "w") as out:
        out.write(text)


if __name__ == "__main__":
    main()
