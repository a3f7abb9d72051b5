"""The hub's own art: tab button icons, header and carousel controls, the Map tab's chart of
Cinder Hollow, the Vault tab's door, the mission list's badges and the replicator states.

Same palette as the kit: dusk navy and ink, brass rims, ember light, bone marks. Icons are
drawn on a 64 unit grid and scale cleanly; nothing here relies on text or filters.
"""
import math
import random

from make_art import Svg, f, eye

INK, NIGHT, SLATE, DUSK = '#10141d', '#1b2130', '#2a3146', '#5a3b3a'
EMBER, EMBER_HI = '#e8743b', '#f08a4b'
BRASS, BONE, MUTED = '#c9a86a', '#f0e6d2', '#7b8192'
STEEL, MOSS = '#6f93b8', '#6fb38a'


# ---------------------------------------------------------------- tab icons

def tab_icon(draw, on):
    svg = Svg(64, 64)
    ink = BONE if on else MUTED
    accent = EMBER if on else '#5d6272'
    draw(svg, ink, accent)
    return svg.text()


def icon_map(svg, ink, accent):
    svg.path('M8 16 L24 10 L40 16 L56 10 L56 48 L40 54 L24 48 L8 54 Z', stroke=ink, width=3.5)
    svg.line(24, 10, 24, 48, ink, 2.5)
    svg.line(40, 16, 40, 54, ink, 2.5)
    svg.path('M44 22 q-7 0 -7 7 q0 5 7 13 q7 -8 7 -13 q0 -7 -7 -7 z', fill=accent)
    svg.circle(44, 29, 2.6, INK)


def icon_vault(svg, ink, accent):
    svg.add('<circle cx="32" cy="32" r="23" fill="none" stroke="%s" stroke-width="4"/>' % ink)
    for a in range(0, 360, 45):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        svg.circle(32 + c * 23, 32 + s * 23, 2.4, ink)
    for a in (0, 120, 240):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        svg.line(32, 32, 32 + c * 14, 32 + s * 14, ink, 3.5)
    svg.circle(32, 32, 6, accent)


def icon_base(svg, ink, accent):
    svg.path('M6 50 L28 14 L50 50 Z', stroke=ink, width=3.5)
    svg.path('M28 14 L28 50', stroke=ink, width=2.5)
    svg.poly([(22, 50), (28, 36), (34, 50)], ink)
    svg.path('M50 50 q-4 -8 2 -14 q0 6 4 8 q2 -5 0 -9 q8 6 3 15 z', fill=accent)
    svg.line(4, 52, 60, 52, ink, 3)


def icon_team(svg, ink, accent):
    for x, y, r, col in ((18, 24, 6.5, ink), (46, 24, 6.5, ink), (32, 20, 8, accent)):
        svg.circle(x, y, r, col)
    svg.path('M6 50 q12 -22 24 0 z', fill=ink)
    svg.path('M34 50 q12 -22 24 0 z', fill=ink)
    svg.path('M17 54 q15 -28 30 0 z', fill=accent)


# ---------------------------------------------------------------- small interface pieces

def round_icon(draw):
    """The round icons of the hub, like the kit's (dark disc, warm rim)."""
    svg = Svg(64, 64)
    svg.circle(32, 32, 30, '#121017')
    svg.circle(32, 32, 30, 'none', ' stroke="#ffb347" stroke-width="2.5"')
    draw(svg)
    return svg.text()


def settings(svg):
    teeth = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 19 if i % 2 == 0 else 14.5
        teeth.append((32 + math.cos(a) * r, 32 + math.sin(a) * r))
    svg.poly(teeth, BONE)
    svg.circle(32, 32, 7, '#121017')


def debug(svg):
    svg.ellipse(32, 34, 10, 13, BONE)
    svg.circle(32, 19, 6, BONE)
    for dy in (-6, 2, 10):
        svg.line(18, 34 + dy, 46, 34 + dy, BONE, 2.5)
    svg.line(32, 24, 32, 46, '#121017', 2)


def kills(svg):
    svg.poly([(32, 14), (50, 24), (50, 42), (32, 52), (14, 42), (14, 24)], '#1d1a22')
    eye(svg, 32, 33, 7)
    svg.line(16, 50, 48, 16, EMBER, 4)


def arrow(direction):
    svg = Svg(64, 64)
    svg.circle(32, 32, 28, INK, ' fill-opacity="0.78" stroke="%s" stroke-width="2.5"' % BRASS)
    pts = [(38, 18), (24, 32), (38, 46)]
    angle = {'left': 0, 'up': 90, 'right': 180, 'down': 270}[direction]
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    rot = [(32 + (x - 32) * c - (y - 32) * s, 32 + (x - 32) * s + (y - 32) * c) for x, y in pts]
    svg.path('M%s %s L%s %s L%s %s' % tuple(f(v) for p in rot for v in p), stroke=BONE, width=6)
    return svg.text()


def chevron():
    svg = Svg(28, 44)
    svg.path('M6 4 L22 22 L6 40', stroke=BRASS, width=5)
    return svg.text()


def mission_badge():
    svg = Svg(44, 44)
    svg.circle(22, 22, 20, INK, ' fill-opacity="0.85" stroke="%s" stroke-width="2"' % BRASS)
    svg.path('M22 34 L13 21 A10 10 0 1 1 31 21 Z', fill=EMBER)
    svg.circle(22, 17, 3.5, INK)
    return svg.text()


def ready_glow():
    """A warm halo drawn round a ready mission; stretched to the row."""
    svg = Svg(320, 120)
    for i, op in enumerate((0.10, 0.14, 0.2, 0.3)):
        inset = 14 - i * 3.5
        svg.rect(inset, inset, 320 - 2 * inset, 120 - 2 * inset, 'none', 30 - i * 4,
                 ' stroke="%s" stroke-opacity="%s" stroke-width="%s"' % (EMBER_HI, op, f(7 - i)))
    svg.rect(14, 14, 292, 92, 'none', 24, ' stroke="#ffd1a6" stroke-width="2.5" stroke-opacity="0.9"')
    return svg.text()


# ---------------------------------------------------------------- the Map tab

def chart():
    """Cinder Hollow as the scouts chart it: contour lines, the river, the roads and the places
    the missions go, the camp marked in ember."""
    rng = random.Random('hub_map')
    W, H = 560, 600
    svg = Svg(W, H)
    svg.rect(0, 0, W, H, svg.grad('ground', '#1a2231', '#121722'))
    for x in range(0, W + 1, 40):
        svg.line(x, 0, x, H, '#24304a', 1)
    for y in range(0, H + 1, 40):
        svg.line(0, y, W, y, '#24304a', 1)
    # Contours round the ridges.
    for cx, cy, rings, sx, sy in ((130, 150, 5, 1.3, 0.8), (430, 110, 4, 1.0, 0.7), (440, 430, 4, 1.2, 1.0),
                                  (120, 470, 3, 1.0, 0.8)):
        for i in range(rings, 0, -1):
            r = 16 + i * 15
            pts = []
            for k in range(28):
                a = 2 * math.pi * k / 28
                wob = 1 + 0.12 * math.sin(a * 3 + cx) + rng.uniform(-0.03, 0.03)
                pts.append((cx + math.cos(a) * r * sx * wob, cy + math.sin(a) * r * sy * wob))
            fill = '#1f2a3e' if i % 2 else '#1c2536'
            svg.poly(pts, fill, ' stroke="#33405c" stroke-width="1.5"')
    # The river, from the dam in the north-east to the south-west.
    river = 'M560 70 C470 120 420 170 380 230 S300 330 250 360 S120 430 0 520'
    svg.path(river, stroke='#2f4f73', width=22)
    svg.path(river, stroke='#5f87b0', width=7)
    # Roads: dashed brass.
    for d in ('M280 560 L280 420 L250 360', 'M280 420 C340 380 420 360 470 300 L520 190',
              'M250 360 C200 300 160 240 130 170', 'M280 560 L120 470', 'M130 170 L300 90 L430 110'):
        svg.path(d, stroke='#0d1118', width=9)
        svg.path(d, stroke=BRASS, width=3, extra=' stroke-dasharray="10 8" stroke-opacity="0.85"')
    # Places: small ringed markers.
    places = [(130, 170, 'mast'), (430, 110, 'tower'), (520, 190, 'dam'), (470, 300, 'foundry'),
              (120, 470, 'orchard'), (300, 90, 'ridge'), (380, 230, 'culvert')]
    for x, y, kind in places:
        svg.circle(x, y, 15, INK, ' stroke="%s" stroke-width="2.5"' % BRASS)
        if kind in ('mast', 'tower'):
            svg.line(x, y + 8, x, y - 8, BONE, 2.5)
            svg.line(x - 6, y + 8, x, y - 8, BONE, 1.5)
            svg.line(x + 6, y + 8, x, y - 8, BONE, 1.5)
        elif kind == 'dam':
            svg.rect(x - 8, y - 6, 16, 12, BONE, 2)
        elif kind == 'foundry':
            svg.poly([(x - 9, y + 7), (x - 9, y - 2), (x - 3, y + 2), (x - 3, y - 4), (x + 3, y), (x + 3, y - 8),
                      (x + 9, y - 8), (x + 9, y + 7)], BONE)
        elif kind == 'orchard':
            svg.circle(x, y - 2, 6, MOSS)
            svg.line(x, y + 2, x, y + 8, BONE, 2)
        else:
            svg.poly([(x - 8, y + 6), (x, y - 7), (x + 8, y + 6)], BONE)
    # The Ashgrid's reach: a red hatched edge in the east.
    svg.path('M560 260 C520 300 540 360 500 400 S540 520 560 560', stroke='#ff3b2f', width=3,
             extra=' stroke-dasharray="4 7" stroke-opacity="0.8"')
    eye(svg, 528, 470, 9)
    # The camp.
    svg.circle(280, 560, 46, EMBER, ' fill-opacity="0.18"')
    svg.circle(280, 560, 26, EMBER, ' fill-opacity="0.3"')
    svg.poly([(262, 572), (280, 542), (298, 572)], EMBER)
    svg.poly([(275, 572), (280, 561), (285, 572)], INK)
    # Compass.
    cx, cy = 62, 62
    svg.circle(cx, cy, 34, INK, ' fill-opacity="0.8" stroke="%s" stroke-width="2"' % BRASS)
    svg.poly([(cx, cy - 28), (cx + 7, cy), (cx, cy + 6), (cx - 7, cy)], EMBER)
    svg.poly([(cx, cy + 28), (cx + 7, cy), (cx, cy - 6), (cx - 7, cy)], BONE, ' fill-opacity="0.6"')
    svg.rect(0, 0, W, H, 'none', ' stroke="%s" stroke-width="4"' % BRASS)
    return svg.text()


# ---------------------------------------------------------------- the Vault tab

def vault_door():
    svg = Svg(360, 360)
    c = 180
    svg.circle(c, c, 172, '#0c0f16')
    svg.circle(c, c, 164, svg.grad('rim', '#e0c48a', '#7d5f30', 16, 344))
    svg.circle(c, c, 146, svg.grad('door', SLATE, INK, 34, 326))
    for i in range(24):
        a = math.radians(i * 15)
        svg.circle(c + math.cos(a) * 155, c + math.sin(a) * 155, 4.5, '#3b2d17')
    for r, op in ((118, 0.5), (92, 0.35)):
        svg.circle(c, c, r, 'none', ' stroke="%s" stroke-opacity="%s" stroke-width="3"' % (BRASS, op))
    for i in range(6):
        a = math.radians(i * 60 + 30)
        x, y = c + math.cos(a) * 84, c + math.sin(a) * 84
        svg.line(c, c, x, y, BRASS, 12)
        svg.circle(x, y, 13, BRASS)
        svg.circle(x, y, 6, '#3b2d17')
    svg.circle(c, c, 40, '#3b2d17')
    svg.circle(c, c, 34, BRASS)
    svg.circle(c, c, 18, EMBER)
    svg.circle(c, c, 8, '#ffd1a6')
    # The hinge block on the left.
    svg.rect(4, 130, 26, 100, '#2a2016', 6)
    svg.rect(10, 142, 14, 22, BRASS, 3)
    svg.rect(10, 196, 14, 22, BRASS, 3)
    return svg.text()


# ---------------------------------------------------------------- replicators

def replicator(state):
    """The camp's replicator: a cabinet with a print bed behind a window, its light telling
    its state (steel idle, ember working, green finished, bright when collecting)."""
    svg = Svg(160, 160)
    light = {'idle': '#7d93ad', 'replicating': EMBER_HI, 'done': '#7ee0a0', 'collecting': '#fff0c0'}[state]
    svg.rect(18, 146, 124, 8, '#07090d', 4)
    svg.rect(22, 20, 116, 128, svg.grad('body', '#3a4260', '#1b2130', 20, 148), 14,
             ' stroke="%s" stroke-width="3"' % BRASS)
    svg.rect(32, 10, 96, 16, '#2a3146', 6, ' stroke="%s" stroke-width="2"' % BRASS)
    svg.rect(34, 36, 92, 64, '#0b0e15', 8)
    if state != 'idle':
        svg.rect(34, 36, 92, 64, light, 8, ' fill-opacity="0.22"')
    svg.rect(42, 86, 76, 6, '#4a536d', 2)
    if state == 'replicating':
        svg.rect(74, 44, 12, 12, light)
        svg.line(80, 56, 80, 82, light, 3)
        svg.rect(58, 76, 44, 8, light, 2, ' fill-opacity="0.8"')
    elif state in ('done', 'collecting'):
        svg.line(56, 82, 96, 50, BONE, 7)
        svg.circle(100, 46, 9, BONE)
        svg.circle(103, 43, 4, '#0b0e15')
    else:
        svg.rect(60, 80, 40, 5, '#39425a', 2)
    for i, x in enumerate((46, 66, 86, 106)):
        on = state == 'done' or state == 'collecting' or (state == 'replicating' and i < 2)
        svg.rect(x, 110, 14, 8, light if on else '#2c3347', 2)
    svg.circle(80, 132, 7, light)
    svg.circle(80, 132, 13, light, ' fill-opacity="0.25"')
    return svg.text()


def images():
    out = {}
    for name, draw in (('map', icon_map), ('vault', icon_vault), ('base', icon_base), ('team', icon_team)):
        out['hub_tab_%s_on' % name] = tab_icon(draw, True)
        out['hub_tab_%s_off' % name] = tab_icon(draw, False)
    out['icon_settings'] = round_icon(settings)
    out['icon_debug'] = round_icon(debug)
    out['icon_kills'] = round_icon(kills)
    for d in ('left', 'right', 'up', 'down'):
        out['ui_arrow_' + d] = arrow(d)
    out['ui_chevron'] = chevron()
    out['ui_mission_badge'] = mission_badge()
    out['ui_ready_glow'] = ready_glow()
    out['hub_map'] = chart()
    out['hub_vault_emblem'] = vault_door()
    for state in ('idle', 'replicating', 'done', 'collecting'):
        out['replicator_' + state] = replicator(state)
    return out
