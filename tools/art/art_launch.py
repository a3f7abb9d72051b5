"""The launch: the three logos, the story card, the red-eye flash, the Korvane logo, the name
entry terminal and the parts of the two "hacking" skeletal animations.

Only pictures: every word on these screens is a label from the strings table. The logos sit
in the game's dusk palette: Quarrow (the developer) an arrowhead cut in stone, Lumenhall (the
licensor) a lantern under an arch in ink on paper, Ostrel (the publisher) an osprey inside a
brass gear that turns on its own.

The skeletal animations are written to assets/skeletons/ (see `skeletons()`): a 600x600 frame
centred on the origin, y down; SkeletalAnimScaleFitter scales it into its panel.
"""
import math
import random

from make_art import Svg, skyline, hills

INK, NIGHT, SLATE, DUSK = '#10141d', '#1b2130', '#2a3146', '#5a3b3a'
EMBER, EMBER_HI, EMBER_LO = '#e8743b', '#f08a4b', '#c2552a'
BRASS, BRASS_HI, BRASS_LO = '#c9a86a', '#e0c48a', '#8f6f3a'
BONE, PAPER = '#f0e6d2', '#f4f1ea'
EYE, EYE_HI = '#ff3b2f', '#ff8a6a'
SIGNAL = '#8fb8e8'


def f(v):
    return ('%.1f' % v).rstrip('0').rstrip('.')


def radial(svg, gid, cx, cy, r, stops):
    """A user-space radial gradient; stops are (offset, colour, opacity)."""
    svg.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                    % (gid, f(cx), f(cy), f(r), ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>'
                                                         % (o, c, a) for o, c, a in stops)))
    return 'url(#%s)' % gid


def arc(cx, cy, r, a0, a1):
    """An SVG arc path from angle a0 to a1 (degrees, clockwise from the right)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return 'M%s %s A%s %s 0 %d 1 %s %s' % (f(x0), f(y0), f(r), f(r), large, f(x1), f(y1))


def ring_segment(cx, cy, r0, r1, a0, a1):
    """A closed band between two radii from angle a0 to a1."""
    def p(r, a):
        return cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))
    xa, ya = p(r1, a0)
    xb, yb = p(r1, a1)
    xc, yc = p(r0, a1)
    xd, yd = p(r0, a0)
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return ('M%s %s A%s %s 0 %d 1 %s %s L%s %s A%s %s 0 %d 0 %s %s Z'
            % (f(xa), f(ya), f(r1), f(r1), large, f(xb), f(yb), f(xc), f(yc), f(r0), f(r0), large, f(xd), f(yd)))


def stars(svg, rng, n, y_max, colour=BONE):
    for _ in range(n):
        svg.circle(rng.uniform(0, svg.w), rng.uniform(0, y_max), rng.uniform(0.8, 2.0), colour,
                   ' fill-opacity="%s"' % f(rng.uniform(0.25, 0.7)))


# ---------------------------------------------------------------- shared

def paper():
    """The white of the licensor's background, the splash bridge and the white fades."""
    svg = Svg(64, 64)
    svg.rect(0, 0, 64, 64, PAPER)
    return svg.text()


def night_backdrop(name, top, bottom, glow):
    rng = random.Random(name)
    svg = Svg(720, 1280)
    svg.rect(0, 0, 720, 1280, svg.grad('sky', top, bottom, 0, 1280))
    svg.rect(0, 0, 720, 1280, radial(svg, 'glow', 360, 560, 520, ((0, glow, 0.28), (1, glow, 0))))
    stars(svg, rng, 40, 1280, BONE)
    return svg.text()


# ---------------------------------------------------------------- Quarrow, the developer

def quarrow_logo():
    """An arrowhead cut into a hexagonal quarry stone, lit from below in ember."""
    svg = Svg(400, 400)
    cx, cy = 200, 200
    hexagon = [(cx + 170 * math.cos(math.radians(a)), cy + 170 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    inner = [(cx + 146 * math.cos(math.radians(a)), cy + 146 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    svg.poly(hexagon, svg.grad('stone', '#3a4260', INK, 30, 370))
    svg.poly(hexagon, 'none', ' stroke="%s" stroke-width="6" stroke-linejoin="round"' % BRASS)
    svg.poly(inner, 'none', ' stroke="%s" stroke-opacity="0.35" stroke-width="3" stroke-linejoin="round"' % BRASS)
    # Facets of the cut stone.
    for (x0, y0), (x1, y1) in zip(inner, inner[1:] + inner[:1]):
        svg.poly([(cx, cy), (x0, y0), (x1, y1)], '#ffffff', ' fill-opacity="%s"' % f(0.02 + 0.03 * ((x0 + y0) % 3)))
    # The arrowhead: a broad blade with a notch, and its shaft.
    blade = [(200, 62), (268, 196), (228, 184), (214, 232), (186, 232), (172, 184), (132, 196)]
    svg.poly(blade, svg.grad('blade', EMBER_HI, EMBER_LO, 62, 232))
    svg.poly([(200, 62), (214, 232), (200, 214)], '#ffffff', ' fill-opacity="0.16"')
    svg.rect(190, 230, 20, 96, BRASS, 4)
    for y in (290, 306):
        svg.poly([(190, y), (166, y + 22), (166, y + 8), (190, y - 14)], BRASS_LO)
        svg.poly([(210, y), (234, y + 22), (234, y + 8), (210, y - 14)], BRASS_LO)
    return svg.text()


# ---------------------------------------------------------------- Lumenhall, the licensor

def lumenhall_logo():
    """A lantern hung under an arched hall, rays of light around it, ink and gold on paper."""
    svg = Svg(400, 400)
    gold = '#c08a2e'
    svg.circle(200, 188, 150, radial(svg, 'halo', 200, 188, 150, ((0, '#ffd98a', 0.75), (1, '#ffd98a', 0))))
    for a in range(0, 360, 20):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        svg.line(200 + c * 92, 188 + s * 92, 200 + c * (128 if a % 40 == 0 else 112),
                 188 + s * (128 if a % 40 == 0 else 112), gold, 4)
    # The hall: two columns and an arch.
    svg.path('M70 360 V190 A130 130 0 0 1 330 190 V360', stroke=INK, width=14)
    svg.path('M98 360 V196 A102 102 0 0 1 302 196 V360', stroke=INK, width=4)
    svg.rect(50, 352, 300, 16, INK, 3)
    for x in (70, 330):
        svg.rect(x - 16, 176, 32, 14, INK, 2)
    # The lantern.
    svg.line(200, 88, 200, 128, INK, 4)
    svg.circle(200, 132, 7, 'none', ' stroke="%s" stroke-width="4"' % INK)
    svg.poly([(176, 146), (224, 146), (214, 138), (186, 138)], INK)
    svg.rect(178, 146, 44, 70, '#ffd98a', 6, ' stroke="%s" stroke-width="5"' % INK)
    svg.line(200, 148, 200, 214, INK, 3)
    svg.ellipse(200, 186, 9, 16, '#fff4d6')
    svg.poly([(180, 216), (220, 216), (210, 230), (190, 230)], INK)
    return svg.text()


# ---------------------------------------------------------------- Ostrel, the publisher

def ostrel_backdrop():
    svg = Svg(720, 1280)
    svg.rect(0, 0, 720, 1280, svg.grad('steel', '#1a1f2b', '#0b0d12', 0, 1280))
    svg.rect(0, 0, 720, 1280, radial(svg, 'lamp', 360, 560, 460, ((0, BRASS, 0.22), (1, BRASS, 0))))
    for y in range(0, 1280, 6):
        svg.rect(0, y, 720, 1, '#ffffff', ' fill-opacity="0.015"')
    return svg.text()


def ostrel_gear():
    """The brass gear that turns around the osprey: twelve teeth, spokes, a bored hub."""
    svg = Svg(400, 400)
    cx = cy = 200
    teeth = 12
    pts = []
    for i in range(teeth):
        a = 360.0 * i / teeth
        for da, r in ((-9, 160), (-6, 188), (6, 188), (9, 160)):
            pts.append((cx + r * math.cos(math.radians(a + da)), cy + r * math.sin(math.radians(a + da))))
        a2 = a + 360.0 / teeth / 2
        pts.append((cx + 160 * math.cos(math.radians(a2)), cy + 160 * math.sin(math.radians(a2))))
    svg.poly(pts, svg.grad('brass', BRASS_HI, BRASS_LO, 12, 388))
    svg.circle(cx, cy, 132, '#0f131c')
    svg.circle(cx, cy, 132, 'none', ' stroke="%s" stroke-width="4"' % BRASS_LO)
    # Spokes between the hub and the rim, leaving windows for the bird to sit in.
    for i in range(6):
        a = 60 * i + 30
        svg.path(ring_segment(cx, cy, 118, 132, a - 8, a + 8), fill=BRASS_LO)
    svg.circle(cx, cy, 118, 'none', ' stroke="%s" stroke-opacity="0.5" stroke-width="2"' % BRASS)
    for i in range(teeth):
        a = 360.0 * i / teeth
        svg.circle(cx + 146 * math.cos(math.radians(a)), cy + 146 * math.sin(math.radians(a)), 4, '#5b4524')
    return svg.text()


def ostrel_bird():
    """An osprey gliding overhead, against a dark disc."""
    svg = Svg(240, 240)
    svg.circle(120, 120, 112, radial(svg, 'disc', 120, 110, 112, ((0, '#2a3146', 1), (1, '#141926', 1))))
    svg.circle(120, 120, 112, 'none', ' stroke="%s" stroke-opacity="0.6" stroke-width="3"' % BRASS)
    wing, shade = BONE, '#b9b2a2'
    # Seen from below as it glides: crooked wings (shoulder, wrist, long primaries), a narrow
    # body and a fan of tail, and the dark band through the eye that marks an osprey.
    for side in (-1, 1):
        def x(v):
            return 120 + side * v
        svg.path('M%s 104 L%s 84 L%s 96 L%s 120 L%s 124 L%s 116 L%s 126 L%s 118 L%s 128 L%s 122 L%s 130 Z' % (
            f(x(10)), f(x(52)), f(x(104)), f(x(100)), f(x(88)), f(x(80)), f(x(70)), f(x(62)), f(x(50)), f(x(40)), f(x(14))),
            fill=wing)
        svg.path('M%s 92 L%s 86 L%s 98 L%s 104 Z' % (f(x(52)), f(x(62)), f(x(92)), f(x(60))), fill=shade)
        svg.circle(x(58), 106, 5, INK, ' fill-opacity="0.55"')
    svg.path('M110 100 Q120 86 130 100 L128 150 L120 160 L112 150 Z', fill=wing)
    svg.path('M112 150 L104 180 L120 174 L136 180 L128 150 Z', fill=shade)
    svg.circle(120, 94, 11, wing)
    svg.path('M109 92 L131 92 L128 97 L112 97 Z', fill=INK)
    svg.poly([(117, 102), (123, 102), (120, 110)], EMBER)
    return svg.text()


# ---------------------------------------------------------------- the Korvane launch splashes

def story_card():
    """The night the grid learned to want: a ruined river town, relay masts with red eyes on
    the skyline, the survivors' one fire on the near bank. The lower third is dark so the
    story text reads over it."""
    rng = random.Random('launch_story_card')
    svg = Svg(720, 1280)
    svg.rect(0, 0, 720, 1280, svg.grad('sky', '#0b0d16', '#3a1f24', 0, 820))
    stars(svg, rng, 60, 600)
    svg.circle(540, 210, 54, '#f0e6d2', ' fill-opacity="0.16"')
    svg.circle(540, 210, 40, '#f0e6d2', ' fill-opacity="0.22"')
    # The town, the river and the camp sit high, to leave the lower third to the story text.
    svg.group('translate(0,-90)')
    skyline(svg, rng, 720, '#1c1720', 210, (20, 52))
    # Relay masts of the Ashgrid, each with a red eye and its glow.
    for x, h in ((140, 330), (420, 410), (610, 300)):
        base = 720
        svg.poly([(x - 30, base), (x - 5, base - h), (x + 5, base - h), (x + 30, base)], '#140f16')
        for k in range(1, 5):
            y = base - h * k / 5
            w = 30 - 22 * k / 5
            svg.line(x - w - 14, y, x + w + 14, y, '#140f16', 5)
        svg.circle(x, base - h - 10, 46, radial(svg, 'g%d' % x, x, base - h - 10, 46, ((0, EYE, 0.55), (1, EYE, 0))))
        svg.circle(x, base - h - 10, 9, EYE)
        svg.circle(x, base - h - 10, 3.5, EYE_HI)
    # Wires between the masts.
    svg.path('M140 400 Q280 470 420 320', stroke='#140f16', width=3)
    svg.path('M420 320 Q515 440 610 430', stroke='#140f16', width=3)
    hills(svg, rng, 770, '#130f14', 34, 8)
    # The river, with the masts' red light on it.
    svg.rect(0, 770, 720, 110, svg.grad('river', '#1a1016', '#0c0a0e', 770, 880))
    for i in range(14):
        x = rng.uniform(40, 680)
        y = rng.uniform(780, 870)
        svg.rect(x, y, rng.uniform(30, 90), 2, EYE, ' fill-opacity="%s"' % f(rng.uniform(0.08, 0.25)))
    # The near bank: the camp's one fire and two figures beside it.
    svg.path('M0 880 Q180 862 360 874 T720 868 V1280 H0 Z', fill='#09080b')
    svg.circle(200, 884, 90, radial(svg, 'fire', 200, 884, 90, ((0, '#ffb347', 0.55), (1, '#ffb347', 0))))
    svg.poly([(178, 900), (200, 846), (222, 900)], '#ffb347')
    svg.poly([(190, 900), (200, 868), (210, 900)], '#fff1c4')
    svg.rect(170, 898, 60, 6, '#2a1a10', 3)
    for x, s, lean in ((262, 1.0, 4), (292, 0.86, -3)):
        top = 820 + (1 - s) * 60
        svg.circle(x + lean, top, 11 * s, '#050407')
        svg.poly([(x - 13 * s, 904), (x - 9 * s + lean, top + 12 * s), (x + 9 * s + lean, top + 12 * s), (x + 13 * s, 904)], '#050407')
    svg.end()
    # The reading area under the story text: the bank darkens down to black.
    svg.rect(0, 1100, 720, 180, '#09080b')
    svg.defs.append('<linearGradient id="read" gradientUnits="userSpaceOnUse" x1="0" y1="830" x2="0" y2="960">'
                    '<stop offset="0" stop-color="#050407" stop-opacity="0"/>'
                    '<stop offset="1" stop-color="#050407" stop-opacity="1"/></linearGradient>')
    svg.rect(0, 830, 720, 130, 'url(#read)')
    svg.rect(0, 960, 720, 320, '#050407')
    return svg.text()


def redeye():
    """The machine looks back: one huge red eye in the dark, its iris ringed like a lens."""
    svg = Svg(720, 1280)
    svg.rect(0, 0, 720, 1280, '#050307')
    svg.rect(0, 0, 720, 1280, radial(svg, 'glare', 360, 600, 620, ((0, EYE, 0.55), (0.45, '#7a0d08', 0.35), (1, '#050307', 0))))
    svg.path('M40 600 Q360 330 680 600 Q360 870 40 600 Z', fill='#120608')
    svg.path('M40 600 Q360 330 680 600 Q360 870 40 600 Z', stroke=EYE, width=4, extra=' stroke-opacity="0.8"')
    svg.circle(360, 600, 200, radial(svg, 'iris', 360, 600, 200, ((0, '#ffd0b8', 1), (0.25, EYE_HI, 1), (0.7, EYE, 1), (1, '#5e0906', 1))))
    for r in (190, 150, 110):
        svg.circle(360, 600, r, 'none', ' stroke="#2a0604" stroke-opacity="0.55" stroke-width="3"')
    for a in range(0, 360, 30):
        svg.path(ring_segment(360, 600, 120, 190, a, a + 12), fill='#2a0604', extra=' fill-opacity="0.35"')
    svg.circle(360, 600, 64, '#050307')
    svg.circle(360, 600, 64, 'none', ' stroke="%s" stroke-width="4"' % EYE)
    svg.circle(336, 574, 16, '#ffffff', ' fill-opacity="0.8"')
    # Scan lines across everything.
    for y in range(0, 1280, 8):
        svg.rect(0, y, 720, 2, '#000000', ' fill-opacity="0.25"')
    return svg.text()


def korvane_logo():
    """The game's mark for the launch: a survivor's brass shield split by the machine's red
    eye, inside a broken ring of the Ashgrid."""
    svg = Svg(480, 480)
    cx = cy = 240
    svg.circle(cx, cy, 230, radial(svg, 'halo', cx, cy, 230, ((0, EMBER, 0.35), (1, EMBER, 0))))
    for a0 in range(-80, 280, 60):
        svg.path(ring_segment(cx, cy, 188, 206, a0, a0 + 44), fill=EYE, extra=' fill-opacity="0.85"')
    svg.circle(cx, cy, 176, 'none', ' stroke="%s" stroke-width="4"' % BRASS)
    shield = 'M240 96 L352 138 C352 252 314 328 240 384 C166 328 128 252 128 138 Z'
    svg.path(shield, fill=svg.grad('shield', '#2a3146', INK, 96, 384))
    svg.path(shield, stroke=BRASS, width=8)
    svg.path('M240 118 L332 152 C330 246 298 310 240 358 Z', fill='#ffffff', extra=' fill-opacity="0.05"')
    # The eye: a lens across the shield.
    svg.path('M150 238 Q240 174 330 238 Q240 302 150 238 Z', fill='#120608')
    svg.circle(cx, 238, 40, radial(svg, 'iris', cx, 238, 40, ((0, EYE_HI, 1), (0.6, EYE, 1), (1, '#5e0906', 1))))
    svg.circle(cx, 238, 14, '#050307')
    svg.circle(232, 230, 5, '#ffffff', ' fill-opacity="0.8"')
    svg.path('M150 238 Q240 174 330 238 Q240 302 150 238 Z', stroke=BRASS, width=4)
    # A crack through the shield where the eye broke it.
    svg.path('M240 96 L232 132 L246 160 L236 184', stroke=INK, width=5)
    svg.path('M240 384 L248 346 L234 318 L244 292', stroke=INK, width=5)
    return svg.text()


def tap_prompt():
    """Behind the tap-to-continue words: a dark pill with a fingertip ripple at its left."""
    svg = Svg(440, 80)
    svg.rect(2, 2, 436, 76, INK, 38, ' fill-opacity="0.78" stroke="%s" stroke-opacity="0.7" stroke-width="2"' % BRASS)
    for r, o in ((22, 0.25), (15, 0.45), (8, 1.0)):
        svg.circle(48, 40, r, EMBER if r == 8 else 'none',
                   '' if r == 8 else ' stroke="%s" stroke-opacity="%s" stroke-width="3"' % (EMBER, o))
    return svg.text()


# ---------------------------------------------------------------- the name entry terminal

def terminal_backdrop():
    """The survivors' uplink terminal: a dark screen with a faint grid, scan lines, and the
    corner brackets of a display."""
    svg = Svg(720, 1280)
    svg.rect(0, 0, 720, 1280, svg.grad('screen', '#0d1119', '#06080c', 0, 1280))
    svg.rect(0, 0, 720, 1280, radial(svg, 'glow', 360, 520, 560, ((0, SIGNAL, 0.10), (1, SIGNAL, 0))))
    for x in range(0, 721, 48):
        svg.rect(x, 0, 1, 1280, SIGNAL, ' fill-opacity="0.05"')
    for y in range(0, 1281, 48):
        svg.rect(0, y, 720, 1, SIGNAL, ' fill-opacity="0.05"')
    for y in range(0, 1280, 4):
        svg.rect(0, y, 720, 1, '#000000', ' fill-opacity="0.22"')
    for (x, y, dx, dy) in ((28, 28, 1, 1), (692, 28, -1, 1), (28, 1252, 1, -1), (692, 1252, -1, -1)):
        svg.path('M%d %d L%d %d L%d %d' % (x, y + dy * 60, x, y, x + dx * 60, y), stroke=BRASS, width=4,
                 extra=' stroke-opacity="0.7"')
    return svg.text()


def name_panel():
    """The frame of the name entry: a terminal window with a title band and bracketed corners.
    640x560; the layout keeps it at that size."""
    svg = Svg(640, 560)
    svg.rect(4, 4, 632, 552, INK, 18, ' stroke="%s" stroke-width="3"' % BRASS)
    svg.rect(4, 4, 632, 86, svg.grad('band', '#232a3d', NIGHT, 4, 90), 18)
    svg.rect(4, 70, 632, 20, NIGHT)
    svg.rect(4, 88, 632, 2, BRASS, ' fill-opacity="0.6"')
    for i, c in enumerate((EYE, BRASS, SIGNAL)):
        svg.circle(40 + i * 26, 46, 8, c, ' fill-opacity="0.85"')
    for (x, y, dx, dy) in ((20, 106, 1, 1), (620, 106, -1, 1), (20, 540, 1, -1), (620, 540, -1, -1)):
        svg.path('M%d %d L%d %d L%d %d' % (x, y + dy * 28, x, y, x + dx * 28, y), stroke=SIGNAL, width=3,
                 extra=' stroke-opacity="0.6"')
    return svg.text()


def name_field():
    """The text field: an inset well with an ember underline. 520x96, sliced 24 at each side."""
    svg = Svg(520, 96)
    svg.rect(2, 2, 516, 92, '#06080c', 12, ' stroke="%s" stroke-opacity="0.55" stroke-width="2"' % SIGNAL)
    svg.rect(20, 80, 480, 4, EMBER, 2)
    svg.poly([(22, 30), (36, 48), (22, 66)], SIGNAL, ' fill-opacity="0.7"')
    return svg.text()


def skip_prompt():
    """Behind the blinking skip words: a thin bracketed strip with chevrons pointing on."""
    svg = Svg(440, 64)
    svg.rect(2, 2, 436, 60, INK, 10, ' fill-opacity="0.7" stroke="%s" stroke-opacity="0.6" stroke-width="2"' % SIGNAL)
    for i in range(3):
        x = 388 + i * 14
        svg.poly([(x - 10, 20), (x, 32), (x - 10, 44), (x - 6, 32)], SIGNAL, ' fill-opacity="%s"' % f(0.4 + 0.25 * i))
    return svg.text()


# Parts of the skeletal animations, each drawn centred on its own canvas.

def hack_ring_outer():
    """The Ashgrid relay's lock ring: three long red arcs (it repeats every 120 degrees)."""
    svg = Svg(480, 480)
    for a in (0, 120, 240):
        svg.path(ring_segment(240, 240, 206, 226, a, a + 86), fill=EYE, extra=' fill-opacity="0.85"')
        svg.path(ring_segment(240, 240, 206, 226, a + 94, a + 110), fill=EYE, extra=' fill-opacity="0.45"')
    svg.circle(240, 240, 196, 'none', ' stroke="%s" stroke-opacity="0.35" stroke-width="2"' % EYE)
    for a in range(0, 360, 10):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        svg.line(240 + c * 184, 240 + s * 184, 240 + c * 192, 240 + s * 192, EYE, 2, ' stroke-opacity="0.5"')
    return svg.text()


def hack_ring_inner():
    """The survivors' cracker turning the other way: two brass arcs with teeth (180-degree symmetry)."""
    svg = Svg(340, 340)
    for a in (0, 180):
        svg.path(ring_segment(170, 170, 130, 146, a + 10, a + 150), fill=BRASS)
        for k in range(4):
            t = a + 30 + k * 32
            svg.path(ring_segment(170, 170, 146, 160, t, t + 10), fill=BRASS)
    svg.circle(170, 170, 118, 'none', ' stroke="%s" stroke-opacity="0.5" stroke-width="2"' % SIGNAL)
    return svg.text()


def hack_core():
    """The relay's eye at the centre of the lock."""
    svg = Svg(160, 160)
    svg.circle(80, 80, 76, radial(svg, 'g', 80, 80, 76, ((0, EYE, 0.6), (1, EYE, 0))))
    svg.circle(80, 80, 40, radial(svg, 'iris', 80, 80, 40, ((0, EYE_HI, 1), (0.6, EYE, 1), (1, '#5e0906', 1))))
    svg.circle(80, 80, 15, '#050307')
    svg.circle(72, 72, 5, '#ffffff', ' fill-opacity="0.8"')
    return svg.text()


def hack_scanline():
    svg = Svg(560, 28)
    svg.rect(0, 0, 560, 28, SIGNAL, ' fill-opacity="0.10"')
    svg.rect(0, 8, 560, 12, SIGNAL, ' fill-opacity="0.14"')
    svg.rect(0, 12, 560, 4, SIGNAL, ' fill-opacity="0.85"')
    return svg.text()


def hack_node():
    svg = Svg(48, 48)
    svg.circle(24, 24, 22, SIGNAL, ' fill-opacity="0.25"')
    svg.rect(14, 14, 20, 20, SIGNAL, 3)
    svg.rect(19, 19, 10, 10, INK, 2)
    return svg.text()


def hack_bar_frame():
    svg = Svg(420, 36)
    svg.rect(2, 2, 416, 32, INK, 8, ' stroke="%s" stroke-width="2"' % BRASS)
    return svg.text()


def hack_bar_fill():
    svg = Svg(400, 20)
    svg.rect(0, 0, 400, 20, svg.grad('fill', EMBER_LO, EMBER_HI, 0, 0, 0, 400), 5)
    for x in range(20, 400, 40):
        svg.rect(x, 0, 3, 20, INK, ' fill-opacity="0.35"')
    return svg.text()


def hack_lock_body():
    svg = Svg(220, 180)
    svg.rect(4, 4, 212, 172, svg.grad('body', '#3a4260', NIGHT, 4, 176), 22, ' stroke="%s" stroke-width="5"' % BRASS)
    svg.circle(110, 80, 22, EMBER)
    svg.poly([(100, 92), (120, 92), (126, 140), (94, 140)], EMBER)
    return svg.text()


def hack_lock_shackle():
    svg = Svg(160, 170)
    svg.path('M30 170 V80 A50 50 0 0 1 130 80 V170', stroke=BRASS, width=22)
    svg.path('M30 170 V80 A50 50 0 0 1 130 80 V170', stroke=BRASS_HI, width=6)
    return svg.text()


def hack_ray():
    svg = Svg(24, 120)
    svg.poly([(12, 0), (22, 40), (12, 120), (2, 40)], EMBER_HI, ' fill-opacity="0.85"')
    return svg.text()


def images():
    return {
        'launch_paper': paper(),
        'launch_quarrow_backdrop': night_backdrop('launch_quarrow_backdrop', '#121725', '#1d1420', EMBER),
        'launch_quarrow_logo': quarrow_logo(),
        'launch_lumenhall_logo': lumenhall_logo(),
        'launch_ostrel_backdrop': ostrel_backdrop(),
        'launch_ostrel_gear': ostrel_gear(),
        'launch_ostrel_bird': ostrel_bird(),
        'launch_story_card': story_card(),
        'launch_redeye': redeye(),
        'launch_korvane_logo': korvane_logo(),
        'launch_tap_prompt': tap_prompt(),
        'launch_terminal_backdrop': terminal_backdrop(),
        'launch_name_panel': name_panel(),
        'launch_name_field': name_field(),
        'launch_skip_prompt': skip_prompt(),
        'launch_hack_ring_outer': hack_ring_outer(),
        'launch_hack_ring_inner': hack_ring_inner(),
        'launch_hack_core': hack_core(),
        'launch_hack_scanline': hack_scanline(),
        'launch_hack_node': hack_node(),
        'launch_hack_bar_frame': hack_bar_frame(),
        'launch_hack_bar_fill': hack_bar_fill(),
        'launch_hack_lock_body': hack_lock_body(),
        'launch_hack_lock_shackle': hack_lock_shackle(),
        'launch_hack_ray': hack_ray(),
    }


# ---------------------------------------------------------------- skeletal animations

def _bone(name, parent='root', x=0, y=0, sprite=None, w=0, h=0, rotation=0):
    b = {'name': name, 'parent': parent, 'x': x, 'y': y}
    if rotation:
        b['rotation'] = rotation
    if sprite:
        b.update({'sprite': sprite, 'width': w, 'height': h})
    return b


def _keys(*pairs):
    return [{'time': t, 'value': v} for t, v in pairs]


def _xy(*triples):
    return [{'time': t, 'x': x, 'y': y} for t, x, y in triples]


NODE_RADIUS = 250


def _nodes():
    return [_bone('node%d' % i, x=round(NODE_RADIUS * math.cos(math.radians(60 * i - 90)), 1),
                  y=round(NODE_RADIUS * math.sin(math.radians(60 * i - 90)), 1), sprite='launch_hack_node', w=40, h=40)
            for i in range(6)]


def _progress(duration):
    """The progress bar fills from its left end: its scale and its offset move together."""
    return {'scale': _xy((0, 0.02, 1), (duration, 1, 1)),
            'translate': _xy((0, -196, 0), (duration, 0, 0))}


def hacking_pre_name():
    """Breaching the relay: the red lock ring turns, the brass cracker turns against it, a scan
    line sweeps, the relay nodes blink one after another and the progress bar fills. 3 s; the
    rings come back to where they started, so it loops without a seam."""
    d = 3.0
    bones = [{'name': 'root'},
             _bone('ringOuter', sprite='launch_hack_ring_outer', w=480, h=480),
             _bone('ringInner', sprite='launch_hack_ring_inner', w=340, h=340),
             _bone('core', sprite='launch_hack_core', w=150, h=150),
             _bone('scan', y=-230, sprite='launch_hack_scanline', w=540, h=28)]
    bones += _nodes()
    bones += [_bone('barFrame', y=286, sprite='launch_hack_bar_frame', w=420, h=36),
              _bone('barFill', parent='barFrame', sprite='launch_hack_bar_fill', w=392, h=18)]
    anim = {
        'ringOuter': {'rotate': _keys((0, 0), (d, 120))},
        'ringInner': {'rotate': _keys((0, 0), (d, -180))},
        'core': {'scale': _xy((0, 1, 1), (0.75, 1.14, 1.14), (1.5, 1, 1), (2.25, 1.14, 1.14), (d, 1, 1))},
        'scan': {'translate': _xy((0, 0, 0), (d / 2, 0, 460), (d, 0, 0))},
        'barFill': _progress(d),
    }
    for i in range(6):
        on = 0.4 * i
        anim['node%d' % i] = {'scale': _xy((0, 0.35, 0.35), (on, 0.35, 0.35), (on + 0.12, 1.2, 1.2),
                                           (on + 0.4, 1, 1), (d - 0.2, 1, 1), (d, 0.35, 0.35))}
    return {'bones': bones, 'animations': {'hacking pre name': {'duration': d, 'bones': anim}}}


def hacking():
    """The uplink seized: the lock springs open, rays burst out, every node lights and the bar
    runs full. 3.5 s."""
    d = 3.5
    bones = [{'name': 'root'},
             _bone('ringOuter', sprite='launch_hack_ring_outer', w=480, h=480)]
    bones += [_bone('ray%d' % i, x=round(170 * math.cos(math.radians(45 * i - 90)), 1),
                    y=round(170 * math.sin(math.radians(45 * i - 90)), 1), rotation=45 * i,
                    sprite='launch_hack_ray', w=24, h=110) for i in range(8)]
    bones += [_bone('shackle', y=-78, sprite='launch_hack_lock_shackle', w=150, h=160),
              _bone('lock', y=36, sprite='launch_hack_lock_body', w=210, h=172)]
    bones += _nodes()
    bones += [_bone('barFrame', y=286, sprite='launch_hack_bar_frame', w=420, h=36),
              _bone('barFill', parent='barFrame', sprite='launch_hack_bar_fill', w=392, h=18)]
    anim = {
        'ringOuter': {'rotate': _keys((0, 0), (1.0, -30), (1.4, -150), (d, -240))},
        'shackle': {'translate': _xy((0, 0, 0), (0.9, 0, 0), (1.0, 0, 6), (1.3, 0, -46), (d, 0, -46)),
                    'rotate': _keys((0, 0), (1.3, 0), (1.6, -14), (d, -14))},
        'lock': {'scale': _xy((0, 1, 1), (1.25, 1, 1), (1.4, 1.08, 1.08), (1.7, 1, 1), (d, 1, 1))},
        'barFill': _progress(d),
    }
    for i in range(8):
        anim['ray%d' % i] = {'scale': _xy((0, 0, 0), (1.3, 0, 0), (1.6, 1.1, 1.25), (2.4, 0.8, 1), (d, 0.6, 0.8))}
    for i in range(6):
        anim['node%d' % i] = {'scale': _xy((0, 1, 1), (1.3, 1, 1), (1.45 + 0.05 * i, 1.35, 1.35), (1.8 + 0.05 * i, 1, 1), (d, 1, 1))}
    return {'bones': bones, 'animations': {'hacking': {'duration': d, 'bones': anim}}}


def skeletons():
    return {
        'launch_hacking_pre_name': hacking_pre_name(),
        'launch_hacking': hacking(),
    }
