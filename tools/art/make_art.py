#!/usr/bin/env python3
"""Draws the game's card and mission art as small flat SVG files.

Every image the content files name ("Asset", "Asset Optional Front", mission "graphic") is
made here, in one style: a gradient sky, a ruined horizon and a dark silhouette with a rim of
light in the colour of its suit. The game rasterises SVG with SDL2_image, so the files use
only what that rasteriser draws well: paths, basic shapes, strokes, solid fills, opacity and
linear gradients in user space. No text, filters, <use> or external references.

Usage: make_art.py [CONTENT_DIR] [OUT_DIR]   (defaults: assets/content, assets/art)
Only the standard library is needed. The output is committed with the script.
"""
import glob
import importlib.util
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))

CARD_W, CARD_H = 240, 300
MISSION_W, MISSION_H = 400, 225

# Four colours per family: sky top, sky bottom, horizon, silhouette; plus a rim accent.
PALETTES = {
    'Melee':   ('#3b1410', '#c2522d', '#6e2a1a', '#1f0c08', '#f29a5b'),
    'Tank':    ('#101c2b', '#4f7396', '#26405a', '#0a121c', '#a9c7e3'),
    'Support': ('#0e2620', '#4f9e7c', '#1f4a3c', '#08160f', '#a6e3c4'),
    'Ranged':  ('#2b1f08', '#d19a34', '#5e4312', '#1a1204', '#ffd98a'),
    'Ashgrid': ('#0b0b10', '#3d3644', '#24202a', '#07070a', '#ff3b2f'),
    'Tool':    ('#1d2330', '#4a586f', '#2b3444', '#11151d', '#f0b44c'),
    'Supplies': ('#1e2413', '#6b7a3a', '#3a4420', '#141a0b', '#e8dcb0'),
    'Schematic': ('#0d2f5c', '#1b4f8f', '#3f74b5', '#e6f0ff', '#9cc4ff'),
    'Story':   ('#2a1e14', '#9a7650', '#5a4330', '#1a120b', '#f1d9a8'),
}
SUIT_ACCENT = {'Melee': '#f07a3a', 'Tank': '#8fb8e8', 'Support': '#6fe0a8', 'Ranged': '#ffc84a'}
EYE = '#ff3b2f'


def f(v):
    """Short number text."""
    return ('%.1f' % v).rstrip('0').rstrip('.')


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []

    def grad(self, gid, top, bottom, y0=0, y1=None, x0=0, x1=0):
        y1 = self.h if y1 is None else y1
        self.defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (gid, f(x0), f(y0), f(x1), f(y1), top, bottom))
        return 'url(#%s)' % gid

    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, fill, rx=0, extra=''):
        if isinstance(rx, str):
            rx, extra = 0, rx
        r = ' rx="%s"' % f(rx) if rx else ''
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s/>' % (f(x), f(y), f(w), f(h), r, fill, extra))

    def circle(self, cx, cy, r, fill, extra=''):
        self.add('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(cx), f(cy), f(r), fill, extra))

    def ellipse(self, cx, cy, rx, ry, fill, extra=''):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), fill, extra))

    def poly(self, pts, fill, extra=''):
        self.add('<polygon points="%s" fill="%s"%s/>' % (' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), fill, extra))

    def line(self, x1, y1, x2, y2, stroke, width, extra=''):
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
                 % (f(x1), f(y1), f(x2), f(y2), stroke, f(width), extra))

    def path(self, d, fill='none', stroke=None, width=0, extra=''):
        s = ' stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (stroke, f(width)) if stroke else ''
        self.add('<path d="%s" fill="%s"%s%s/>' % (d, fill, s, extra))

    def group(self, transform):
        self.add('<g transform="%s">' % transform)

    def end(self):
        self.add('</g>')

    def text(self):
        d = '<defs>%s</defs>' % ''.join(self.defs) if self.defs else ''
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>\n'
                % (self.w, self.h, self.w, self.h, d, ''.join(self.body)))


# ---------------------------------------------------------------- backdrops

def skyline(svg, rng, base_y, color, height, step=(8, 22)):
    """A ruined city horizon: broken towers and gaps, one polygon."""
    pts = [(0, svg.h), (0, base_y)]
    x = 0
    while x < svg.w:
        w = rng.uniform(*step)
        h = rng.uniform(0.2, 1.0) * height
        if rng.random() < 0.25:
            h *= 0.2
        top = base_y - h
        if rng.random() < 0.4:  # a broken, slanted roof
            pts += [(x, top + rng.uniform(0, 6)), (x + w, top - rng.uniform(0, 6))]
        else:
            pts += [(x, top), (x + w, top)]
        x += w
    pts += [(svg.w, base_y), (svg.w, svg.h)]
    svg.poly(pts, color)


def hills(svg, rng, base_y, color, amp, n=6):
    pts = [(0, svg.h)]
    for i in range(n + 1):
        pts.append((svg.w * i / n, base_y - rng.uniform(0.3, 1.0) * amp))
    pts.append((svg.w, svg.h))
    svg.poly(pts, color)


def card_backdrop(svg, key, pal, rng, city=True):
    top, bottom, mid, dark, accent = pal
    svg.rect(0, 0, svg.w, svg.h, svg.grad('sky', top, bottom, 0, svg.h * 0.8))
    svg.circle(rng.uniform(40, 200), rng.uniform(50, 110), rng.uniform(22, 34), accent, ' fill-opacity="0.35"')
    if city:
        skyline(svg, rng, svg.h * 0.72, mid, 70)
    else:
        hills(svg, rng, svg.h * 0.74, mid, 30)
    landmark(svg, rng, mid, svg.h * 0.86)
    svg.rect(0, svg.h * 0.86, svg.w, svg.h * 0.14, dark)


def landmark(svg, rng, color, base):
    """One piece of the old world on the horizon, on the side away from the figure."""
    kind = rng.choice(['pylon', 'water_tower', 'crane', 'arch', 'none'])
    x = rng.choice([28, 212])
    if kind == 'pylon':
        svg.poly([(x - 14, base), (x - 2, base - 120), (x + 2, base - 120), (x + 14, base)], color)
        for y in (base - 104, base - 84):
            svg.line(x - 22, y, x + 22, y, color, 3)
    elif kind == 'water_tower':
        svg.line(x - 12, base, x - 8, base - 80, color, 3)
        svg.line(x + 12, base, x + 8, base - 80, color, 3)
        svg.rect(x - 18, base - 110, 36, 32, color, 4)
        svg.poly([(x - 20, base - 110), (x, base - 124), (x + 20, base - 110)], color)
    elif kind == 'crane':
        svg.rect(x - 3, base - 140, 6, 140, color)
        dx = 60 if x < 120 else -60
        svg.line(x, base - 136, x + dx, base - 136, color, 4)
        svg.line(x + dx * 0.8, base - 136, x + dx * 0.8, base - 100, color, 1.5)
    elif kind == 'arch':
        svg.path('M%s %s V%s Q%s %s %s %s V%s H%s V%s Q%s %s %s %s V%s Z' % (
            f(x - 22), f(base), f(base - 60), f(x - 22), f(base - 84), f(x), f(base - 84), f(base - 84),
            f(x), f(base - 70), f(x - 12), f(base - 70), f(x - 12), f(base - 56), f(base)), fill=color)


# ---------------------------------------------------------------- people

HEADGEAR = ['helmet', 'cap', 'hood', 'beanie', 'hair_long', 'bun', 'mohawk', 'bare', 'goggles', 'hat']


def person(svg, color, cx, feet, scale, gear, weapon, build, stance, mark=None):
    """One survivor standing on the ground at (cx, feet)."""
    s = scale
    hip = feet - 58 * s
    sh = feet - 108 * s
    head_y = sh - 14 * s
    bw = (17 if build == 'broad' else 12) * s
    spread = (14 if stance == 'wide' else 8) * s
    # legs
    svg.poly([(cx - 8 * s, hip), (cx - 1 * s, hip), (cx - spread + 4 * s, feet), (cx - spread - 5 * s, feet)], color)
    svg.poly([(cx + 1 * s, hip), (cx + 8 * s, hip), (cx + spread + 5 * s, feet), (cx + spread - 4 * s, feet)], color)
    # torso and coat
    svg.poly([(cx - bw, sh), (cx + bw, sh), (cx + bw * 0.75, hip + 6 * s), (cx - bw * 0.75, hip + 6 * s)], color)
    svg.rect(cx - 4 * s, sh - 8 * s, 8 * s, 9 * s, color)
    svg.circle(cx, head_y, 10.5 * s, color)
    # arms, by weapon
    arm = 7.5 * s
    lx, rx = cx - bw + 2 * s, cx + bw - 2 * s
    if weapon in ('rifle', 'longrifle'):
        svg.line(lx, sh + 4 * s, cx + 6 * s, sh + 24 * s, color, arm)
        svg.line(rx, sh + 4 * s, cx + 20 * s, sh + 18 * s, color, arm)
        L = (78 if weapon == 'longrifle' else 60) * s
        svg.line(cx - 14 * s, sh + 30 * s, cx - 14 * s + L, sh + 30 * s - L * 0.42, color, 5 * s)
        svg.line(cx - 16 * s, sh + 31 * s, cx - 6 * s, sh + 38 * s, color, 8 * s)
    elif weapon == 'bow':
        svg.line(lx, sh + 4 * s, cx - 36 * s, sh + 16 * s, color, arm)
        svg.line(rx, sh + 4 * s, cx + 4 * s, sh + 16 * s, color, arm)
        svg.path('M%s %s Q%s %s %s %s' % (f(cx - 34 * s), f(sh - 40 * s), f(cx - 62 * s), f(sh + 16 * s),
                                         f(cx - 34 * s), f(sh + 70 * s)), stroke=color, width=4.5 * s)
        svg.line(cx - 34 * s, sh - 40 * s, cx - 34 * s, sh + 70 * s, color, 1.5 * s)
    elif weapon == 'shield':
        svg.line(rx, sh + 4 * s, cx + 28 * s, sh + 40 * s, color, arm)
        svg.line(lx, sh + 4 * s, cx - 24 * s, sh + 28 * s, color, arm)
        svg.rect(cx - 46 * s, sh - 4 * s, 34 * s, 62 * s, color, 6 * s)
    else:
        # one arm raised with a hand weapon, one down
        svg.line(lx, sh + 4 * s, cx - 20 * s, sh + 44 * s, color, arm)
        hx, hy = cx + 30 * s, sh - 14 * s
        svg.line(rx, sh + 4 * s, hx, hy, color, arm)
        if weapon == 'club':
            svg.line(hx, hy, hx + 16 * s, hy - 42 * s, color, 7 * s)
        elif weapon == 'axe':
            svg.line(hx, hy, hx + 10 * s, hy - 46 * s, color, 4.5 * s)
            svg.poly([(hx + 8 * s, hy - 44 * s), (hx + 30 * s, hy - 52 * s), (hx + 28 * s, hy - 28 * s), (hx + 6 * s, hy - 34 * s)], color)
        elif weapon == 'sword':
            svg.line(hx, hy, hx + 26 * s, hy - 62 * s, color, 4 * s)
            svg.line(hx - 6 * s, hy - 2 * s, hx + 8 * s, hy + 4 * s, color, 4 * s)
        elif weapon == 'wrench':
            svg.line(hx, hy, hx + 12 * s, hy - 36 * s, color, 5.5 * s)
            svg.circle(hx + 13 * s, hy - 40 * s, 7 * s, color)
        elif weapon == 'medkit':
            svg.rect(cx - 36 * s, sh + 40 * s, 26 * s, 20 * s, color, 3 * s)
            if mark:
                svg.rect(cx - 25 * s, sh + 43 * s, 4 * s, 14 * s, mark)
                svg.rect(cx - 30 * s, sh + 48 * s, 14 * s, 4 * s, mark)
            svg.rect(hx - 3 * s, hy - 16 * s, 6 * s, 16 * s, color)
        elif weapon == 'radio':
            svg.rect(cx - 12 * s, sh + 2 * s, 24 * s, 28 * s, color)
            svg.line(cx + 8 * s, sh, cx + 16 * s, sh - 56 * s, color, 2.5 * s)
            svg.circle(hx, hy, 5 * s, color)
        elif weapon == 'sling':
            svg.path('M%s %s Q%s %s %s %s' % (f(hx), f(hy), f(hx + 30 * s), f(hy - 30 * s), f(hx + 6 * s), f(hy - 50 * s)),
                     stroke=color, width=2.5 * s)
            svg.circle(hx + 6 * s, hy - 50 * s, 5 * s, color)
        elif weapon == 'grenade':
            svg.circle(hx + 2 * s, hy - 6 * s, 8 * s, color)
            svg.rect(hx - 2 * s, hy - 18 * s, 6 * s, 6 * s, color)
        elif weapon == 'flag':
            svg.line(hx, hy + 40 * s, hx + 4 * s, hy - 70 * s, color, 4 * s)
            svg.poly([(hx + 4 * s, hy - 70 * s), (hx + 46 * s, hy - 60 * s), (hx + 4 * s, hy - 48 * s)], color)
        elif weapon == 'ladle':
            svg.line(hx, hy, hx + 6 * s, hy - 34 * s, color, 4 * s)
            svg.ellipse(hx + 7 * s, hy - 38 * s, 9 * s, 6 * s, color)
    # headgear
    hr = 10.5 * s
    if gear == 'helmet':
        svg.path('M%s %s A%s %s 0 0 1 %s %s Z' % (f(cx - hr - 3 * s), f(head_y - 1 * s), f(hr + 3 * s), f(hr + 3 * s),
                                                f(cx + hr + 3 * s), f(head_y - 1 * s)), fill=color)
        svg.rect(cx - hr - 5 * s, head_y - 2 * s, 2 * (hr + 5 * s), 3.5 * s, color)
    elif gear == 'cap':
        svg.rect(cx - hr, head_y - hr - 2 * s, 2 * hr, 8 * s, color, 4 * s)
        svg.rect(cx, head_y - hr + 2 * s, hr + 10 * s, 3.5 * s, color)
    elif gear == 'hood':
        svg.poly([(cx - hr - 4 * s, head_y + 12 * s), (cx - hr + 1 * s, head_y - hr - 6 * s), (cx + 4 * s, head_y - hr - 8 * s),
                  (cx + hr + 4 * s, head_y + 12 * s)], color)
    elif gear == 'beanie':
        svg.rect(cx - hr, head_y - hr - 6 * s, 2 * hr, 12 * s, color, 5 * s)
        svg.circle(cx, head_y - hr - 8 * s, 4 * s, color)
    elif gear == 'hair_long':
        svg.poly([(cx - hr, head_y - 4 * s), (cx - hr - 4 * s, head_y + 26 * s), (cx + 2 * s, head_y + 20 * s)], color)
    elif gear == 'bun':
        svg.circle(cx - 4 * s, head_y - hr - 3 * s, 6 * s, color)
    elif gear == 'mohawk':
        svg.poly([(cx - 3 * s, head_y - hr + 2 * s), (cx - 1 * s, head_y - hr - 12 * s), (cx + 3 * s, head_y - hr - 12 * s),
                  (cx + 5 * s, head_y - hr + 2 * s)], color)
    elif gear == 'goggles':
        svg.rect(cx - hr - 2 * s, head_y - 5 * s, 2 * hr + 4 * s, 6 * s, color)
    elif gear == 'hat':
        svg.rect(cx - hr - 10 * s, head_y - hr + 2 * s, 2 * hr + 20 * s, 3.5 * s, color, 1.5 * s)
        svg.rect(cx - hr + 1 * s, head_y - hr - 10 * s, 2 * hr - 2 * s, 13 * s, color, 3 * s)


def dog(svg, color, cx, feet, scale, ears, tail, heavy):
    s = scale
    body_y = feet - 40 * s
    bl = (46 if heavy else 38) * s
    bh = (17 if heavy else 12) * s
    svg.ellipse(cx, body_y, bl, bh, color)
    for dx, lean in ((-bl * 0.7, -3), (-bl * 0.45, 2), (bl * 0.45, -2), (bl * 0.72, 3)):
        svg.line(cx + dx, body_y, cx + dx + lean * s, feet - 2 * s, color, (8 if heavy else 6) * s)
    # neck and head, facing right
    hx, hy = cx + bl + 6 * s, body_y - 24 * s
    svg.poly([(cx + bl * 0.55, body_y - bh * 0.6), (hx - 6 * s, hy - 6 * s), (hx + 6 * s, hy + 4 * s), (cx + bl * 0.85, body_y + bh * 0.3)], color)
    svg.circle(hx, hy, (13 if heavy else 11) * s, color)
    svg.poly([(hx + 4 * s, hy - 6 * s), (hx + 26 * s, hy + 1 * s), (hx + 24 * s, hy + 9 * s), (hx + 2 * s, hy + 9 * s)], color)
    if ears == 'pointy':
        svg.poly([(hx - 9 * s, hy - 6 * s), (hx - 6 * s, hy - 26 * s), (hx + 2 * s, hy - 9 * s)], color)
        svg.poly([(hx - 2 * s, hy - 8 * s), (hx + 3 * s, hy - 27 * s), (hx + 8 * s, hy - 8 * s)], color)
    else:
        svg.ellipse(hx - 7 * s, hy + 2 * s, 5 * s, 12 * s, color)
    tx, ty = cx - bl + 2 * s, body_y - 4 * s
    if tail == 'up':
        svg.path('M%s %s Q%s %s %s %s' % (f(tx), f(ty), f(tx - 22 * s), f(ty - 10 * s), f(tx - 16 * s), f(ty - 34 * s)),
                 stroke=color, width=5 * s)
    else:
        svg.path('M%s %s Q%s %s %s %s' % (f(tx), f(ty), f(tx - 20 * s), f(ty + 4 * s), f(tx - 26 * s), f(ty + 24 * s)),
                 stroke=color, width=5 * s)


ROLE_WEAPON = {
    'scrapper': 'club', 'brawler': 'bare', 'bouncer': 'club', 'axe_sister': 'axe', 'breaker': 'club',
    'hound_handler': 'flag', 'corporal': 'axe', 'sergeant': 'axe', 'captain': 'axe', 'ronin': 'sword',
    'hauler': 'shield', 'platewright': 'shield', 'rampart': 'shield', 'shieldbearer': 'shield', 'wall': 'shield',
    'smith': 'wrench', 'foreman': 'shield', 'bastion': 'shield', 'old_guard': 'rifle',
    'medic': 'medkit', 'mechanic': 'wrench', 'radio_op': 'radio', 'cook': 'ladle', 'scout': 'flag',
    'engineer': 'wrench', 'quartermaster': 'medkit', 'doctor': 'medkit', 'hacker': 'radio',
    'slinger': 'sling', 'hunter': 'bow', 'archer': 'bow', 'rifleman': 'rifle', 'spotter': 'rifle',
    'grenadier': 'grenade', 'trapper': 'bow', 'squad_lead': 'rifle', 'lieutenant': 'rifle',
    'marksman': 'longrifle', 'longshot': 'longrifle',
}


def troop_art(card, rng):
    suit = card.get('Suit', 'Melee')
    pal = PALETTES[suit]
    svg = Svg(CARD_W, CARD_H)
    card_backdrop(svg, card['ID'], pal, rng)
    top, bottom, mid, dark, accent = pal
    role = card['ID'].split('_', 2)[2]
    gender = card.get('Gender', 'Unisex')
    ground = CARD_H * 0.93
    mirrored = rng.random() < 0.5
    rim = 2.5 if mirrored else -2.5  # the light always comes from the left
    if mirrored:
        svg.group('translate(%d,0) scale(-1,1)' % CARD_W)
    if gender.startswith('Dog'):
        args = dict(ears=rng.choice(['pointy', 'floppy']), tail=rng.choice(['up', 'down']), heavy=suit == 'Tank' or 'mastiff' in role)
        for color, dx in ((accent, rim), (dark, 0)):
            dog(svg, color, 104 + dx, ground, 1.35, **args)
    else:
        weapon = ROLE_WEAPON.get(role, 'club')
        gear = rng.choice(HEADGEAR)
        if gender == 'Female' and rng.random() < 0.5:
            gear = rng.choice(['hair_long', 'bun', 'hood', 'beanie'])
        build = 'broad' if suit == 'Tank' or rng.random() < 0.3 else 'slim'
        stance = rng.choice(['wide', 'narrow'])
        for color, dx, mark in ((accent, rim, None), (dark, 0, accent)):
            person(svg, color, 124 + dx, ground, 1.45, gear, weapon, build, stance, mark)
    if mirrored:
        svg.end()
    if card.get('Leader'):
        # a tattered banner on the skyline marks the ones who lead
        svg.line(206, 150, 206, 64, dark, 3)
        svg.poly([(206, 64), (232, 72), (206, 82)], accent)
    return svg.text()


# ---------------------------------------------------------------- machines

def eye(svg, x, y, r):
    svg.circle(x, y, r * 2.6, EYE, ' fill-opacity="0.25"')
    svg.circle(x, y, r, EYE)


def machine_shape(svg, kind, c, a):
    """Each Ashgrid machine in its own outline; c is the body colour, a the suit trim."""
    if kind == 'pod':
        for x2 in (70, 120, 170):
            svg.line(120, 150, x2, 262, c, 6)
        svg.circle(120, 140, 40, c)
        svg.rect(84, 146, 72, 5, a)
        eye(svg, 120, 132, 10)
    elif kind == 'hound':
        svg.poly([(40, 150), (170, 140), (180, 182), (50, 190)], c)
        for x1, x2 in ((60, 48), (84, 96), (150, 138), (168, 182)):
            svg.line(x1, 180, x2, 262, c, 9)
        svg.poly([(165, 120), (215, 128), (220, 160), (170, 165)], c)
        svg.poly([(180, 160), (222, 160), (212, 176)], c)
        svg.rect(60, 156, 100, 4, a)
        eye(svg, 200, 138, 5)
    elif kind == 'needler':
        svg.ellipse(110, 130, 56, 24, c)
        svg.line(150, 130, 232, 118, c, 6)
        for x in (70, 150):
            svg.line(x, 112, x, 96, c, 4)
            svg.rect(x - 26, 90, 52, 6, c, 3)
        svg.rect(70, 138, 80, 4, a)
        eye(svg, 96, 128, 7)
    elif kind == 'relay':
        svg.poly([(104, 60), (136, 60), (150, 200), (90, 200)], c)
        svg.line(120, 60, 120, 14, c, 4)
        for y in (30, 50):
            svg.line(96, y, 144, y, c, 3)
        for x1, x2 in ((96, 60), (144, 180)):
            svg.line(x1, 196, x2, 262, c, 8)
        svg.rect(96, 120, 48, 5, a)
        svg.rect(98, 150, 44, 5, a)
        eye(svg, 120, 92, 8)
    elif kind == 'bulwark':
        svg.rect(30, 120, 180, 90, c, 10)
        svg.rect(20, 210, 200, 44, c, 20)
        for x in range(42, 220, 30):
            svg.circle(x, 232, 10, a, ' fill-opacity="0.5"')
        svg.rect(60, 96, 90, 30, c, 4)
        svg.rect(30, 160, 180, 6, a)
        eye(svg, 130, 110, 7)
    elif kind == 'shredder':
        svg.poly([(80, 90), (160, 90), (170, 190), (70, 190)], c)
        svg.line(90, 190, 70, 262, c, 12)
        svg.line(150, 190, 170, 262, c, 12)
        svg.line(80, 110, 30, 150, c, 10)
        svg.line(160, 110, 210, 150, c, 10)
        for x in (30, 210):
            svg.circle(x, 160, 26, c)
            svg.circle(x, 160, 9, a)
        svg.rect(84, 130, 72, 5, a)
        eye(svg, 120, 108, 8)
    elif kind == 'stalker':
        svg.ellipse(120, 120, 48, 26, c)
        for x1, kx, x2 in ((90, 40, 28), (104, 70, 64), (136, 170, 176), (150, 200, 212)):
            svg.path('M%d 126 L%d 84 L%d 262' % (x1, kx, x2), stroke=c, width=6)
        svg.line(150, 112, 230, 92, c, 5)
        svg.rect(86, 128, 68, 4, a)
        eye(svg, 140, 114, 6)
    elif kind == 'warden':
        svg.circle(120, 130, 72, c)
        svg.circle(120, 130, 50, a, ' fill-opacity="0.35"')
        svg.circle(120, 130, 40, c)
        for ang in range(0, 360, 45):
            x = 120 + 72 * math.cos(math.radians(ang))
            y = 130 + 72 * math.sin(math.radians(ang))
            svg.circle(x, y, 8, a)
        eye(svg, 120, 130, 12)
    elif kind == 'juggernaut':
        svg.rect(50, 60, 140, 120, c, 8)
        svg.rect(90, 30, 60, 34, c, 4)
        svg.rect(60, 180, 40, 82, c)
        svg.rect(140, 180, 40, 82, c)
        svg.rect(20, 70, 30, 110, c, 6)
        svg.rect(190, 70, 30, 110, c, 6)
        svg.rect(50, 120, 140, 6, a)
        eye(svg, 106, 46, 6)
        eye(svg, 134, 46, 6)
    elif kind == 'reaper':
        svg.poly([(100, 70), (140, 70), (152, 180), (88, 180)], c)
        svg.circle(120, 56, 18, c)
        svg.line(100, 180, 86, 262, c, 9)
        svg.line(140, 180, 154, 262, c, 9)
        for side in (-1, 1):
            sx = 120 + side * 22
            svg.line(sx, 86, 120 + side * 70, 60, c, 7)
            svg.path('M%s 60 Q%s 90 %s 170' % (f(120 + side * 70), f(120 + side * 112), f(120 + side * 60)), stroke=c, width=7)
        svg.rect(96, 120, 48, 5, a)
        eye(svg, 120, 54, 6)
    elif kind == 'lancer':
        svg.poly([(70, 120), (170, 110), (175, 160), (75, 166)], c)
        svg.line(150, 124, 236, 64, c, 10)
        svg.line(150, 124, 236, 64, a, 2)
        for x1, x2 in ((84, 54), (100, 108), (150, 142), (166, 196)):
            svg.line(x1, 160, x2, 262, c, 7)
        svg.rect(78, 138, 94, 4, a)
        eye(svg, 96, 132, 7)
    elif kind == 'overseer':
        svg.poly([(120, 8), (150, 70), (176, 262), (64, 262), (90, 70)], c)
        svg.poly([(60, 120), (180, 120), (200, 150), (40, 150)], c)
        for y in (180, 210, 240):
            svg.rect(80, y, 80, 4, a)
        eye(svg, 120, 84, 11)


def machine_art(card, rng):
    pal = PALETTES['Ashgrid']
    svg = Svg(CARD_W, CARD_H)
    top, bottom, mid, dark, _ = pal
    svg.rect(0, 0, CARD_W, CARD_H, svg.grad('sky', top, bottom, 0, CARD_H * 0.8))
    a = SUIT_ACCENT[card.get('Suit', 'Melee')]
    skyline(svg, rng, CARD_H * 0.78, mid, 60)
    # power lines across the horizon: the grid itself
    for x in (30, 200):
        svg.line(x, 232, x, 150, mid, 4)
        svg.line(x - 14, 160, x + 14, 160, mid, 3)
    svg.path('M16 160 Q115 190 214 160', stroke=mid, width=1.5)
    svg.rect(0, CARD_H * 0.88, CARD_W, CARD_H * 0.12, dark)
    kind = card['ID'].split('_', 1)[1]
    svg.group('translate(-2,0)')
    machine_shape(svg, kind, a, a)
    svg.end()
    machine_shape(svg, kind, '#0d0c12', a)
    return svg.text()


def overlay_ashgrid_eye():
    """Targeting marks and scan lines laid over every machine card."""
    svg = Svg(CARD_W, CARD_H)
    for y in range(6, CARD_H, 8):
        svg.rect(0, y, CARD_W, 1.5, EYE, ' fill-opacity="0.08"')
    for (x, y, dx, dy) in ((10, 10, 1, 1), (230, 10, -1, 1), (10, 290, 1, -1), (230, 290, -1, -1)):
        svg.path('M%d %d L%d %d L%d %d' % (x, y + dy * 26, x, y, x + dx * 26, y), stroke=EYE, width=3, extra=' stroke-opacity="0.8"')
    return svg.text()


def overlay_story_frame():
    """An old-photo border for story cards."""
    svg = Svg(CARD_W, CARD_H)
    svg.path('M0 0 H240 V300 H0 Z M12 12 V288 H228 V12 Z', fill='#f1d9a8', extra=' fill-rule="evenodd" fill-opacity="0.85"')
    svg.path('M18 18 H222 V282 H18 Z', stroke='#1a120b', width=2, extra=' stroke-opacity="0.6"')
    for (x, y) in ((12, 12), (228, 12), (12, 288), (228, 288)):
        svg.poly([(x - 10, y), (x, y - 10), (x + 10, y), (x, y + 10)], '#5a4330')
    return svg.text()


# ---------------------------------------------------------------- tools, schematics

def tool_shape(svg, kind, c, a, w, d=None):
    """Tools drawn large and centred. w > 0 draws outlines only (blueprints); d is the colour
    of small details on a filled tool (grips, bands, panels)."""
    d = d or c

    def LD(x1, y1, x2, y2, width):
        svg.line(x1, y1, x2, y2, d, w if w else width)

    def RD(x, y, ww, hh, rx=0):
        if w:
            R(x, y, ww, hh, rx)
        else:
            svg.rect(x, y, ww, hh, d, rx)

    def CD(x, y, r):
        if w:
            C(x, y, r)
        else:
            svg.circle(x, y, r, d)
    def R(x, y, ww, hh, rx=0):
        if w:
            svg.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="%s" stroke-width="%s"/>'
                    % (f(x), f(y), f(ww), f(hh), f(rx), c, f(w)))
        else:
            svg.rect(x, y, ww, hh, c, rx)

    def L(x1, y1, x2, y2, width):
        svg.line(x1, y1, x2, y2, c, w if w else width)

    def C(x, y, r):
        if w:
            svg.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (f(x), f(y), f(r), c, f(w)))
        else:
            svg.circle(x, y, r, c)

    def P(pts):
        if w:
            svg.add('<polygon points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                    % (' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), c, f(w)))
        else:
            svg.poly(pts, c)

    if kind == 'rebar_club':
        L(70, 250, 170, 60, 16)
        for t in range(5):
            y = 200 - t * 9
            LD(86 + t * 5, y + 4, 100 + t * 5, y + 12, 4)
    elif kind == 'hunting_bow':
        svg.path('M90 40 Q190 150 90 260', stroke=c, width=w or 9)
        L(90, 40, 90, 260, 2)
        L(60, 150, 190, 150, 3)
        P([(190, 150), (174, 142), (174, 158)])
    elif kind == 'riot_shield':
        R(62, 40, 116, 220, 18)
        RD(80, 70, 80, 22, 4)
        LD(120, 110, 120, 230, 3)
    elif kind == 'machete':
        P([(60, 240), (180, 60), (200, 70), (196, 100), (84, 252)])
        RD(40, 236, 44, 22, 6)
    elif kind == 'crossbow':
        L(120, 60, 120, 260, 14)
        svg.path('M40 110 Q120 60 200 110', stroke=c, width=w or 10)
        L(40, 110, 120, 150, 2)
        L(200, 110, 120, 150, 2)
        RD(108, 200, 24, 60, 4)
    elif kind == 'arc_welder':
        R(50, 150, 90, 90, 8)
        CD(95, 195, 18)
        svg.path('M140 170 Q190 170 180 110', stroke=c, width=w or 8)
        L(180, 110, 200, 60, 10)
        if not w:
            svg.circle(202, 54, 10, a)
    elif kind == 'pipe_shotgun':
        L(40, 190, 210, 110, 14)
        L(40, 206, 210, 126, 12)
        P([(40, 200), (20, 250), (60, 250), (86, 196)])
    elif kind == 'signal_jammer':
        R(70, 120, 100, 120, 10)
        for x in (90, 120, 150):
            L(x, 120, x + (x - 120) * 0.6, 50, 4)
        RD(86, 150, 68, 30, 4)
        CD(100, 210, 8)
        CD(140, 210, 8)
    elif kind == 'emp_grenade':
        R(80, 110, 80, 120, 12)
        R(100, 84, 40, 26, 4)
        L(140, 96, 180, 70, 6)
        for y in (140, 170, 200):
            LD(80, y, 160, y, 3)
        if not w:
            svg.circle(120, 170, 10, a)
    elif kind == 'thermal_lance':
        L(40, 240, 190, 80, 16)
        RD(30, 210, 50, 50, 8)
        if not w:
            svg.circle(196, 72, 16, a, ' fill-opacity="0.5"')
            svg.circle(196, 72, 7, '#fff4d0')
    elif kind == 'rail_rifle':
        L(30, 200, 220, 110, 12)
        L(44, 214, 200, 140, 6)
        P([(30, 196), (14, 250), (56, 250), (70, 206)])
        for t in range(4):
            x = 110 + t * 24
            CD(x, 200 - (x - 30) * 0.47, 7)
    elif kind == 'breaching_hammer':
        L(60, 250, 150, 90, 14)
        P([(110, 60), (200, 110), (180, 146), (90, 96)])


def tool_art(card, rng):
    pal = PALETTES['Tool']
    top, bottom, mid, dark, accent = pal
    svg = Svg(CARD_W, CARD_H)
    svg.rect(0, 0, CARD_W, CARD_H, svg.grad('sky', top, bottom))
    for y in range(24, 250, 36):  # pegboard
        for x in range(24 + (y // 36 % 2) * 18, CARD_W, 36):
            svg.circle(x, y, 2.5, dark, ' fill-opacity="0.6"')
    svg.rect(0, 262, CARD_W, 38, dark)
    kind = card['ID'].split('_', 1)[1]
    svg.group('translate(-3,2)')
    tool_shape(svg, kind, accent, accent, 0)
    svg.end()
    tool_shape(svg, kind, '#d8dde6', accent, 0, '#5b6677')
    return svg.text()


def schematic_art(card, tool_kind, rng):
    top, bottom, grid, ink, accent = PALETTES['Schematic']
    svg = Svg(CARD_W, CARD_H)
    svg.rect(0, 0, CARD_W, CARD_H, svg.grad('sky', top, bottom))
    for x in range(0, CARD_W, 20):
        svg.rect(x, 0, 1, CARD_H, grid, ' fill-opacity="0.5"')
    for y in range(0, CARD_H, 20):
        svg.rect(0, y, CARD_W, 1, grid, ' fill-opacity="0.5"')
    svg.path('M10 10 H230 V290 H10 Z', stroke=ink, width=2)
    svg.rect(150, 262, 74, 22, 'none', 0, ' stroke="%s" stroke-width="1.5"' % ink)
    svg.line(158, 270, 214, 270, accent, 2)
    svg.line(158, 277, 196, 277, accent, 2)
    # dimension lines
    svg.line(30, 280, 130, 280, accent, 1.2)
    for x in (30, 130):
        svg.line(x, 274, x, 286, accent, 1.2)
    # a section view in the corner, as every drawing from the Hollow's workshop has
    svg.add('<circle cx="196" cy="46" r="18" fill="none" stroke="%s" stroke-width="1.5"/>' % ink)
    svg.line(172, 46, 220, 46, accent, 1)
    svg.line(196, 22, 196, 70, accent, 1)
    tool_shape(svg, tool_kind, ink, accent, 2.2)
    return svg.text()


# ---------------------------------------------------------------- supplies

def supplies_art(card, rng):
    top, bottom, mid, dark, accent = PALETTES['Supplies']
    svg = Svg(CARD_W, CARD_H)
    svg.rect(0, 0, CARD_W, CARD_H, svg.grad('sky', top, bottom, 0, 240))
    hills(svg, rng, 200, mid, 24)
    svg.rect(0, 250, CARD_W, 50, dark)
    wood, wood_dark = '#8a6a3a', '#5a4424'
    kind = card['ID']
    if kind == 'mre_crate':
        svg.rect(40, 140, 160, 116, wood, 4)
        for y in (160, 200, 240):
            svg.rect(40, y, 160, 4, wood_dark)
        svg.line(44, 144, 196, 252, wood_dark, 8)
        svg.rect(78, 180, 84, 40, dark, 3)
        svg.rect(92, 196, 56, 8, accent)
    elif kind == 'water_cache':
        for i, x in enumerate((42, 126)):
            svg.rect(x, 120 + i * 20, 72, 130 - i * 20, '#4f6a7a', 8)
            svg.rect(x + 20, 108 + i * 20, 26, 16, '#2f4450', 3)
            svg.rect(x + 10, 170 + i * 10, 52, 6, accent)
    elif kind == 'scrap_bundle':
        for i in range(9):
            x = 50 + rng.uniform(0, 120)
            y = 150 + rng.uniform(0, 70)
            svg.line(x, y, x + rng.uniform(-40, 40), y + rng.uniform(-30, 30), rng.choice([wood, '#9a8e7a', '#b87333']), 9)
        svg.path('M50 200 Q120 150 190 200', stroke=accent, width=4)
    elif kind == 'fuel_drum':
        svg.rect(70, 100, 100, 156, '#7a2e1f', 10)
        for y in (140, 210):
            svg.rect(66, y, 108, 8, '#4a1a12')
        svg.ellipse(120, 102, 50, 10, '#4a1a12')
        svg.poly([(120, 160), (134, 184), (106, 184)], accent)
    elif kind == 'ration_pallet':
        svg.rect(24, 236, 192, 16, wood_dark)
        for row in range(3):
            for col in range(3 - (row == 2)):
                x = 30 + col * 62 + (row == 2) * 31
                y = 180 - row * 50
                svg.rect(x, y, 58, 48, wood, 3)
                svg.rect(x + 14, y + 18, 30, 8, accent)
        svg.path('M24 236 L60 70 M216 236 L180 70', stroke=accent, width=1.5, extra=' stroke-opacity="0.5"')
    return svg.text()


# ---------------------------------------------------------------- stories

def story_art(card, rng):
    top, bottom, mid, dark, accent = PALETTES['Story']
    svg = Svg(CARD_W, CARD_H)
    svg.rect(0, 0, CARD_W, CARD_H, svg.grad('sky', top, bottom, 0, 220))
    svg.circle(160, 90, 30, accent, ' fill-opacity="0.4"')
    kind = card['ID'][len('story_'):]
    hills(svg, rng, 220, mid, 26)
    svg.rect(0, 250, CARD_W, 50, dark)
    if kind == 'first_signal':
        svg.rect(60, 170, 120, 80, dark, 6)
        svg.circle(92, 210, 22, mid)
        for y in (190, 206, 222):
            svg.rect(130, y, 36, 5, accent)
        svg.line(160, 170, 190, 80, dark, 4)
        for r in (18, 32, 46):
            svg.path('M%d %d A%d %d 0 0 1 %d %d' % (190 - r, 80, r, r, 190 + r, 80), stroke=accent, width=2)
    elif kind == 'what_the_grid_was':
        for x, h in ((50, 150), (130, 120), (200, 100)):
            svg.poly([(x - 18, 250), (x, 250 - h), (x + 18, 250)], dark)
            svg.line(x - 24, 262 - h, x + 24, 262 - h, dark, 4)
        svg.path('M26 112 Q90 150 106 142 Q160 150 176 164 Q210 168 224 166', stroke=dark, width=2)
    elif kind == 'dog_tags':
        svg.rect(20, 150, 200, 6, dark)
        for x in range(30, 220, 34):
            svg.rect(x, 130, 6, 120, dark)
        for i, x in enumerate(range(44, 210, 17)):
            svg.line(x, 156, x, 170 + (i % 3) * 6, dark, 1.5)
            svg.ellipse(x, 178 + (i % 3) * 6, 6, 9, accent)
    elif kind == 'foundry_ledger':
        svg.poly([(30, 250), (120, 230), (210, 250), (210, 150), (120, 130), (30, 150)], accent)
        svg.line(120, 130, 120, 230, dark, 3)
        for i in range(6):
            y = 156 + i * 13
            svg.line(44, y, 108, y - 4, mid, 2)
            svg.line(132, y - 4, 196 - (i == 5) * 30, y, mid, 2)
        svg.line(140, 230, 190, 212, dark, 3)
    elif kind == 'voices_at_the_dam':
        svg.poly([(20, 250), (40, 150), (200, 150), (220, 250)], dark)
        svg.rect(100, 100, 8, 50, dark)
        svg.poly([(108, 104), (132, 92), (132, 128), (108, 116)], dark)
        for r in (14, 26, 38):
            svg.path('M%d %d A%d %d 0 0 1 %d %d' % (140, 110 - r, r, r, 140, 110 + r), stroke=accent, width=2)
    elif kind == 'seed_vault':
        for i, x in enumerate(range(30, 220, 38)):
            svg.rect(x - 4, 110, 8, 140, dark)
        for y in (140, 180, 220):
            svg.rect(20, y, 200, 5, dark)
            for x in range(36, 214, 16):
                svg.rect(x, y - 16, 10, 16, accent, 2)
        svg.poly([(0, 300), (0, 100), (40, 120), (40, 300)], dark)
    elif kind == 'orchard_keeper':
        for x in (60, 180):
            svg.rect(x - 4, 170, 8, 80, dark)
            svg.circle(x, 156, 36, dark)
            for _ in range(5):
                svg.circle(x + rng.uniform(-24, 24), 156 + rng.uniform(-20, 16), 4, accent)
        person(svg, dark, 120, 262, 0.62, 'hat', 'bare', 'slim', 'narrow')
        svg.path('M132 200 Q142 214 152 200 Z', fill=dark)
    elif kind == 'after_the_grid':
        svg.poly([(150, 250), (160, 90), (170, 250)], dark)
        svg.rect(0, 236, CARD_W, 14, accent, ' fill-opacity="0.35"')
        for x in (40, 70, 96):
            person(svg, dark, x, 262, 0.5, 'bare', 'bare', 'slim', 'narrow')
        dog(svg, dark, 120, 262, 0.45, 'pointy', 'up', False)
    return svg.text()


# ---------------------------------------------------------------- missions

SKIES = {
    'dawn':  ('#2a2340', '#e08a5a', '#ffd9a0'),
    'day':   ('#4d6f8a', '#c9b48a', '#fff1c2'),
    'dusk':  ('#23152a', '#b8502f', '#ffb070'),
    'night': ('#05070f', '#1e2a44', '#dfe8ff'),
    'ash':   ('#2b2626', '#8a7a6a', '#e8d8c0'),
}
M_DARK, M_MID, M_WARM = '#121017', '#2c2630', '#ffb347'

MISSION_SCENES = {
    'mission_ridge_dawn': ('dawn', 'ridge_pod'), 'mission_ridge_salvage': ('day', 'ridge_wreck'),
    'mission_dry_well': ('day', 'well'), 'mission_kennels': ('dusk', 'kennels'),
    'mission_radio_mast': ('dusk', 'mast'), 'mission_back_roads': ('day', 'farm'),
    'mission_relay_tower': ('night', 'relay'), 'mission_convoy_road': ('dusk', 'convoy'),
    'mission_camp_gate': ('night', 'gate'), 'mission_cold_storage': ('day', 'vault'),
    'mission_glass_road': ('ash', 'overpass'), 'mission_culvert': ('ash', 'culvert'),
    'mission_foundry': ('dusk', 'foundry'), 'mission_orchard': ('day', 'orchard'),
    'mission_signal_fire': ('night', 'fires'), 'mission_long_night': ('night', 'trail'),
    'mission_dam': ('dawn', 'dam'), 'mission_ashfall': ('ash', 'ashfield'),
    'mission_ash_camp': ('ash', 'tents'), 'mission_spire': ('dusk', 'spire'),
    'mission_hollow_return': ('dawn', 'hollow'), 'mission_after_grid': ('dawn', 'valley'),
    'mission_night_patrol': ('night', 'patrol'), 'mission_supply_run': ('day', 'depot'),
    'mission_hill_retreat': ('dusk', 'trail'), 'mission_gate_repair': ('dawn', 'gate'),
    'mission_slag_heaps': ('ash', 'foundry'), 'mission_lake_ridge': ('dusk', 'dam'),
}


def mission_art(key, rng):
    sky, scene = MISSION_SCENES.get(key, ('dusk', 'valley'))
    top, bottom, sun = SKIES[sky]
    svg = Svg(MISSION_W, MISSION_H)
    svg.rect(0, 0, MISSION_W, MISSION_H, svg.grad('sky', top, bottom, 0, 170))
    svg.circle(rng.uniform(60, 340), rng.uniform(40, 80), 24 if sky != 'night' else 14, sun, ' fill-opacity="0.8"')
    if sky == 'night':
        for _ in range(24):
            svg.circle(rng.uniform(0, 400), rng.uniform(0, 110), rng.uniform(0.6, 1.4), '#ffffff', ' fill-opacity="0.7"')
    hills(svg, rng, 150, M_MID, 30, 8)
    D, W = M_DARK, M_WARM
    g = 190  # ground line
    if scene in ('ridge_pod', 'ridge_wreck'):
        svg.poly([(0, 225), (0, 160), (140, 110), (260, 140), (400, 170), (400, 225)], D)
        if scene == 'ridge_pod':
            for x2 in (178, 200, 222):
                svg.line(200, 104, x2, 128, D, 3)
            svg.circle(200, 100, 12, D)
            eye(svg, 200, 98, 3)
        else:
            svg.circle(190, 120, 10, D)
            svg.line(170, 130, 214, 122, D, 3)
            svg.line(206, 130, 236, 116, D, 3)
            person(svg, D, 260, 148, 0.3, 'cap', 'wrench', 'slim', 'wide')
    elif scene == 'well':
        svg.rect(0, g, 400, 35, D)
        svg.rect(250, 100, 50, 40, D, 4)
        for x in (254, 296):
            svg.line(x, 140, x - 10 + (x > 270) * 20, g, D, 4)
        svg.rect(120, 150, 60, 40, D)
        svg.line(150, 150, 150, 110, D, 4)
        svg.line(130, 110, 176, 122, D, 5)
        svg.path('M0 205 Q200 190 400 210', stroke=M_MID, width=3)
    elif scene == 'kennels':
        svg.rect(0, g, 400, 35, D)
        for x in (80, 150, 220):
            svg.poly([(x, g), (x, 160), (x + 30, 140), (x + 60, 160), (x + 60, g)], D)
        svg.rect(20, 176, 360, 3, D)
        for x in range(30, 380, 22):
            svg.rect(x, 170, 3, 20, D)
        dog(svg, D, 320, g, 0.35, 'pointy', 'up', False)
    elif scene == 'mast':
        svg.rect(0, g, 400, 35, D)
        svg.poly([(190, g), (200, 30), (210, g)], D)
        for y in range(50, 180, 26):
            svg.line(200 - (y - 30) * 0.06 - 8, y, 200 + (y - 30) * 0.06 + 8, y, D, 2)
        eye(svg, 200, 34, 3)
        svg.rect(90, 160, 50, 30, D)
        svg.rect(100, 170, 8, 8, W)
    elif scene == 'farm':
        svg.rect(0, g, 400, 35, D)
        svg.poly([(260, g), (260, 140), (300, 110), (340, 140), (340, g)], D)
        svg.rect(230, 120, 14, 70, D)
        svg.path('M0 225 L170 190 L230 190 L400 225', fill=M_MID)
        for x in (60, 110):
            svg.circle(x, 160, 20, D)
            svg.rect(x - 3, 170, 6, 20, D)
    elif scene == 'relay':
        svg.rect(0, g, 400, 35, D)
        svg.poly([(170, g), (196, 20), (204, 20), (230, g)], D)
        for y in range(40, 190, 24):
            half = 4 + (y - 20) * 0.18
            svg.line(200 - half, y, 200 + half, y + 24, M_MID, 1.5)
            svg.line(200 + half, y, 200 - half, y + 24, M_MID, 1.5)
        eye(svg, 200, 24, 4)
        eye(svg, 184, 120, 2.5)
    elif scene == 'convoy':
        svg.rect(0, g, 400, 35, D)
        svg.path('M0 200 Q200 176 400 196', stroke='#4a3a3a', width=10)
        svg.rect(150, 150, 110, 36, D, 4)
        svg.rect(130, 160, 24, 26, D, 3)
        for x in (150, 190, 230, 258):
            svg.circle(x, 188, 9, D)
        eye(svg, 138, 168, 3)
        for x in (40, 340):
            svg.poly([(x - 20, g), (x, 130), (x + 20, g)], D)
    elif scene == 'gate':
        svg.rect(0, g, 400, 35, D)
        for x in range(0, 400, 16):
            if 170 < x < 230:
                continue
            svg.poly([(x, g), (x, 140 + (x % 3) * 4), (x + 7, 130 + (x % 3) * 4), (x + 14, 140 + (x % 3) * 4), (x + 14, g)], D)
        svg.rect(170, 120, 8, 70, D)
        svg.rect(222, 120, 8, 70, D)
        for x in (120, 280):
            svg.circle(x, 122, 4, W)
            svg.circle(x, 122, 10, W, ' fill-opacity="0.3"')
        for x in (60, 330):
            eye(svg, x, 110, 2.5)
    elif scene == 'vault':
        svg.poly([(0, 225), (0, 120), (120, 90), (300, 96), (400, 130), (400, 225)], D)
        svg.circle(200, 160, 34, M_MID)
        svg.circle(200, 160, 24, D)
        for a in range(0, 360, 60):
            svg.line(200, 160, 200 + 22 * math.cos(math.radians(a)), 160 + 22 * math.sin(math.radians(a)), M_MID, 3)
    elif scene == 'overpass':
        svg.rect(0, g, 400, 35, '#3a3238')
        svg.rect(0, 110, 400, 18, D)
        for x in (80, 200, 320):
            svg.rect(x - 8, 128, 16, 62, D)
        for x in range(0, 400, 30):
            svg.poly([(x, g + 8), (x + 12, g + 4), (x + 20, g + 10)], '#8a7a6a', ' fill-opacity="0.5"')
        svg.line(300, 108, 260, 80, D, 3)
        svg.ellipse(300, 102, 16, 8, D)
        eye(svg, 310, 100, 2.5)
    elif scene == 'culvert':
        svg.poly([(0, 225), (0, 120), (400, 120), (400, 225)], D)
        svg.circle(200, 200, 60, '#05050a')
        svg.circle(200, 200, 60, 'none', ' stroke="%s" stroke-width="6"' % M_MID)
        svg.circle(190, 200, 4, W)
        svg.circle(190, 200, 12, W, ' fill-opacity="0.25"')
    elif scene == 'foundry':
        svg.rect(0, g, 400, 35, D)
        svg.rect(90, 110, 220, 80, D)
        for x in (120, 170, 260):
            svg.rect(x, 40, 18, 70, D)
            svg.circle(x + 9, 30, 12, M_MID, ' fill-opacity="0.7"')
        for x in range(104, 300, 24):
            svg.rect(x, 130, 12, 18, '#ff6a2a')
    elif scene == 'orchard':
        svg.rect(0, g, 400, 35, D)
        for i in range(7):
            x = 30 + i * 56
            svg.rect(x - 3, 150, 6, 40, D)
            svg.circle(x, 140, 22, D)
            for _ in range(3):
                svg.circle(x + rng.uniform(-14, 14), 140 + rng.uniform(-12, 10), 3, '#c0392b')
    elif scene == 'fires':
        svg.poly([(0, 225), (0, 150), (120, 110), (240, 140), (400, 100), (400, 225)], D)
        for (x, y) in ((120, 110), (300, 112)):
            svg.circle(x, y - 6, 14, W, ' fill-opacity="0.3"')
            svg.poly([(x - 5, y), (x, y - 14), (x + 5, y)], W)
        svg.circle(220, 60, 20, M_MID)
        svg.circle(220, 60, 12, D)
        eye(svg, 220, 60, 3)
    elif scene == 'trail':
        svg.poly([(0, 225), (0, 170), (400, 150), (400, 225)], D)
        for i, x in enumerate(range(60, 340, 40)):
            person(svg, D, x, 170 - i * 2.6, 0.28, 'hood', 'bare', 'slim', 'narrow')
            if i % 2 == 0:
                svg.circle(x + 8, 140 - i * 2.6, 3, W)
    elif scene == 'dam':
        svg.rect(0, 96, 400, 30, '#2d4660')
        svg.poly([(40, 225), (80, 110), (320, 110), (360, 225)], D)
        for x in range(110, 300, 40):
            svg.rect(x, 130, 16, 60, M_MID)
        for x1, x2 in ((260, 250), (280, 290)):
            svg.line(x1, 110, x2, 70, D, 4)
        svg.rect(246, 50, 48, 24, D, 4)
        eye(svg, 270, 60, 3)
    elif scene in ('ashfield', 'spire'):
        svg.rect(0, g, 400, 35, '#2a2424')
        sx = 300 if scene == 'ashfield' else 200
        top_y = 60 if scene == 'ashfield' else 10
        svg.poly([(sx - 18, g), (sx, top_y), (sx + 18, g)], D)
        svg.poly([(sx - 40, 120), (sx + 40, 120), (sx + 10, 110), (sx - 10, 110)], D)
        eye(svg, sx, top_y + 30, 4)
        if scene == 'ashfield':
            svg.path('M100 188 L110 130 M104 136 L80 120 M108 136 L134 118', stroke=D, width=4)
            eye(svg, 110, 128, 2.5)
        for _ in range(30):
            svg.circle(rng.uniform(0, 400), rng.uniform(0, 190), rng.uniform(0.8, 1.8), '#d8c8b8', ' fill-opacity="0.5"')
    elif scene in ('tents', 'hollow'):
        svg.rect(0, g, 400, 35, D)
        for x in (70, 160, 250, 330) if scene == 'hollow' else (100, 220, 300):
            svg.poly([(x - 34, g), (x, 140), (x + 34, g)], D)
            svg.poly([(x - 6, g), (x, 170), (x + 6, g)], W, ' fill-opacity="0.8"')
        svg.circle(200, 186, 6, W)
        svg.circle(200, 180, 16, W, ' fill-opacity="0.25"')
        if scene == 'hollow':
            svg.rect(0, 160, 20, 30, D)
            svg.rect(380, 160, 20, 30, D)
    elif scene == 'valley':
        svg.poly([(0, 225), (0, 170), (150, 180), (250, 175), (400, 165), (400, 225)], D)
        svg.path('M0 212 Q160 190 240 200 T400 196', stroke='#6a8aa8', width=5)
        for x in (60, 84):
            person(svg, D, x, 176, 0.3, 'bare', 'bare', 'slim', 'narrow')
        dog(svg, D, 110, 178, 0.25, 'pointy', 'up', False)
        svg.poly([(330, 170), (336, 90), (342, 170)], M_MID)
    elif scene == 'patrol':
        svg.rect(0, g, 400, 35, D)
        for x in (110, 260):
            svg.poly([(x, 150), (x + 120, 110), (x + 120, 190)], '#dfe8ff', ' fill-opacity="0.12"')
            person(svg, D, x, g, 0.32, 'helmet', 'rifle', 'slim', 'wide')
        eye(svg, 360, 150, 2.5)
        eye(svg, 372, 152, 2.5)
    elif scene == 'depot':
        svg.rect(0, g, 400, 35, D)
        for x in (60, 140, 230):
            svg.rect(x, 130, 70, 60, D)
            svg.poly([(x - 6, 130), (x + 35, 110), (x + 76, 130)], D)
        svg.rect(300, 160, 60, 30, D, 4)
        svg.circle(312, 192, 8, D)
        svg.circle(348, 192, 8, D)
    return svg.text()


# ---------------------------------------------------------------- card furniture

def suit_symbol(svg, suit, c, cx, cy, r):
    """The four suit marks: crossed blades, shield, medic cross, crosshair."""
    if suit == 'Melee':
        for sgn in (-1, 1):
            svg.line(cx - sgn * r * 0.7, cy + r * 0.7, cx + sgn * r * 0.7, cy - r * 0.7, c, r * 0.22)
            svg.line(cx - sgn * r * 0.75 + sgn * r * 0.25, cy + r * 0.45, cx - sgn * r * 0.45 + sgn * r * 0.25, cy + r * 0.75, c, r * 0.16)
    elif suit == 'Tank':
        svg.path('M%s %s L%s %s L%s %s Q%s %s %s %s Q%s %s %s %s Z' % (
            f(cx - r * 0.8), f(cy - r * 0.8), f(cx + r * 0.8), f(cy - r * 0.8), f(cx + r * 0.8), f(cy - r * 0.1),
            f(cx + r * 0.75), f(cy + r * 0.6), f(cx), f(cy + r), f(cx - r * 0.75), f(cy + r * 0.6),
            f(cx - r * 0.8), f(cy - r * 0.1)), fill=c)
    elif suit == 'Support':
        svg.rect(cx - r * 0.28, cy - r * 0.85, r * 0.56, r * 1.7, c, r * 0.1)
        svg.rect(cx - r * 0.85, cy - r * 0.28, r * 1.7, r * 0.56, c, r * 0.1)
    else:
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (f(cx), f(cy), f(r * 0.62), c, f(r * 0.18)))
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            svg.line(cx + dx * r * 0.35, cy + dy * r * 0.35, cx + dx * r * 0.95, cy + dy * r * 0.95, c, r * 0.16)


def furniture_art():
    """Suit marks, side strips and leader badges for card views, and the card back."""
    out = {}
    for suit, accent in SUIT_ACCENT.items():
        low = suit.lower()
        svg = Svg(64, 64)
        svg.circle(32, 32, 30, PALETTES[suit][3])
        suit_symbol(svg, suit, accent, 32, 32, 20)
        out['suit_troop_' + low] = svg.text()
        svg = Svg(64, 64)
        svg.poly([(32, 2), (58, 17), (58, 47), (32, 62), (6, 47), (6, 17)], '#0d0c12')
        svg.poly([(32, 2), (58, 17), (58, 47), (32, 62), (6, 47), (6, 17)], 'none', ' stroke="%s" stroke-width="3"' % EYE)
        suit_symbol(svg, suit, accent, 32, 32, 18)
        out['suit_korvane_' + low] = svg.text()
        for who, edge in (('troop', accent), ('korvane', EYE)):
            svg = Svg(24, 300)
            svg.rect(0, 0, 24, 300, svg.grad('strip', PALETTES[suit][1], PALETTES[suit][3]))
            svg.rect(20, 0, 4, 300, edge)
            for y in range(20, 300, 40):
                svg.poly([(0, y), (10, y + 8), (0, y + 16)], edge, ' fill-opacity="0.6"')
            out['border_%s_%s' % (who, low)] = svg.text()
        svg = Svg(64, 64)
        svg.poly([(32, 4), (40, 22), (60, 24), (45, 37), (50, 58), (32, 47), (14, 58), (19, 37), (4, 24), (24, 22)], accent)
        svg.poly([(32, 16), (37, 27), (48, 28), (40, 35), (42, 47), (32, 41), (22, 47), (24, 35), (16, 28), (27, 27)], PALETTES[suit][3])
        out['leaderbadge_' + low] = svg.text()
    svg = Svg(CARD_W, CARD_H)
    svg.rect(0, 0, CARD_W, CARD_H, svg.grad('back', '#1a1620', '#0a090d'))
    hexes = []
    for row in range(0, 12):
        for col in range(0, 8):
            x = col * 34 + (row % 2) * 17
            y = row * 28
            hexes.append('M%d %dl12 6v14l-12 6l-12-6v-14z' % (x, y - 10))
    svg.path(''.join(hexes), stroke='#2c2630', width=1.5)
    svg.path('M12 12 H228 V288 H12 Z', stroke='#5a4330', width=3)
    svg.circle(120, 150, 46, '#121017')
    svg.circle(120, 150, 46, 'none', ' stroke="%s" stroke-width="3"' % M_WARM)
    svg.poly([(120, 116), (150, 176), (90, 176)], M_WARM)
    svg.poly([(120, 140), (134, 170), (106, 170)], '#121017')
    out['card_back'] = svg.text()
    out.update(interface_art())
    return out


def interface_art():
    """Icons for the hub and its screens, the game's emblem, and the camp behind the hub."""
    out = {}
    ink, warm, back = '#f1d9a8', M_WARM, '#121017'

    def icon(draw):
        svg = Svg(64, 64)
        svg.circle(32, 32, 30, back)
        svg.circle(32, 32, 30, 'none', ' stroke="%s" stroke-width="2.5"' % warm)
        draw(svg)
        return svg.text()

    def supplies(svg):
        svg.rect(14, 24, 36, 26, '#8a6a3a', 3)
        svg.rect(14, 34, 36, 3, '#5a4424')
        svg.rect(24, 28, 16, 5, ink)

    def troops(svg):
        for x, y, r in ((24, 26, 7), (40, 26, 7)):
            svg.circle(x, y, r, ink)
            svg.path('M%d %d q%d -16 %d 0 z' % (x - 11, y + 24, 11, 22), fill=ink)

    def tools(svg):
        svg.line(20, 46, 40, 24, ink, 6)
        svg.circle(42, 22, 8, ink)
        svg.circle(45, 19, 4, back)

    def replicator(svg):
        svg.rect(16, 18, 32, 30, ink, 4)
        svg.rect(22, 24, 20, 12, back, 2)
        svg.circle(32, 30, 3, EYE)
        svg.rect(20, 40, 24, 4, warm)

    def days(svg):
        svg.circle(32, 34, 10, warm)
        for a in range(0, 360, 45):
            c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
            svg.line(32 + c * 14, 34 + s * 14, 32 + c * 19, 34 + s * 19, warm, 3)
        svg.rect(10, 46, 44, 4, ink)

    def missions(svg):
        svg.path('M32 50 L20 30 A14 14 0 1 1 44 30 Z', fill=ink)
        svg.circle(32, 24, 5, back)

    for name, draw in (('icon_supplies', supplies), ('icon_troops', troops), ('icon_tools', tools),
                       ('icon_replicator', replicator), ('icon_days', days), ('icon_missions', missions)):
        out[name] = icon(draw)

    svg = Svg(256, 256)
    svg.circle(128, 128, 120, back)
    svg.circle(128, 128, 120, 'none', ' stroke="%s" stroke-width="8"' % warm)
    svg.poly([(128, 40), (206, 190), (50, 190)], warm)
    svg.poly([(128, 96), (170, 178), (86, 178)], back)
    eye(svg, 128, 150, 10)
    out['logo_korvane'] = svg.text()

    # The hub's backdrop: the Hollow at dusk, portrait, for the phone-shaped window.
    rng = random.Random('hub_background')
    svg = Svg(450, 800)
    svg.rect(0, 0, 450, 800, svg.grad('sky', '#23152a', '#b8502f', 0, 560))
    svg.circle(320, 300, 46, '#ffb070', ' fill-opacity="0.8"')
    skyline(svg, rng, 560, '#2c2630', 110, (14, 34))
    hills(svg, rng, 620, '#1c1820', 40, 6)
    svg.rect(0, 640, 450, 160, back)
    for x in range(0, 450, 22):
        svg.poly([(x, 650), (x, 600 + (x % 3) * 5), (x + 9, 590 + (x % 3) * 5), (x + 18, 600 + (x % 3) * 5), (x + 18, 650)], back)
    for x in (90, 210, 330):
        svg.poly([(x - 44, 700), (x, 640), (x + 44, 700)], '#0b0a0e')
        svg.poly([(x - 8, 700), (x, 676), (x + 8, 700)], warm, ' fill-opacity="0.8"')
    svg.circle(150, 720, 8, warm)
    svg.circle(150, 712, 24, warm, ' fill-opacity="0.2"')
    out['hub_background'] = svg.text()
    return out


# ---------------------------------------------------------------- driver

def load_content(content_dir):
    with open(os.path.join(content_dir, 'manifest.json')) as fh:
        manifest = json.load(fh)
    cards, missions = [], []
    for name in manifest.get('cards', []):
        with open(os.path.join(content_dir, name)) as fh:
            data = json.load(fh)
        cards += data['Cards'] if isinstance(data, dict) else data
    for name in manifest.get('missions', []):
        with open(os.path.join(content_dir, name)) as fh:
            data = json.load(fh)
        missions += data['Missions'] if isinstance(data, dict) else data
    return cards, missions


def main():
    content_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'assets', 'content')
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'assets', 'art')
    os.makedirs(out_dir, exist_ok=True)
    cards, missions = load_content(content_dir)
    by_id = {c['ID']: c for c in cards}
    images = {}
    for card in cards:
        # One seed per image name keeps every run of the script byte-identical.
        rng = random.Random(card['Asset'])
        kind = card['CardType'].lower()
        if kind == 'troop':
            images[card['Asset']] = troop_art(card, rng)
        elif kind == 'ashgrid':
            images[card['Asset']] = machine_art(card, rng)
        elif kind == 'tool':
            images[card['Asset']] = tool_art(card, rng)
        elif kind == 'schematic':
            tool = by_id.get(card.get('LinkedObject', ''), {})
            images[card['Asset']] = schematic_art(card, tool.get('ID', 'tool_rebar_club').split('_', 1)[1], rng)
        elif kind == 'supplies':
            images[card['Asset']] = supplies_art(card, rng)
        elif kind == 'story':
            images[card['Asset']] = story_art(card, rng)
    overlays = {'overlay_ashgrid_eye': overlay_ashgrid_eye, 'overlay_story_frame': overlay_story_frame}
    for card in cards:
        front = card.get('Asset Optional Front')
        if front and front not in images:
            if front not in overlays:
                sys.exit('no drawing for overlay image ' + front)
            images[front] = overlays[front]()
    for m in missions:
        images.setdefault(m['graphic'], mission_art(m['graphic'], random.Random(m['graphic'])))
    for name, text in furniture_art().items():
        images.setdefault(name, text)
    # The interface's own art lives in art_*.py beside this script, one module per area; a
    # module may also give skeletal animations (name -> the JSON of our skeletal format).
    skeletons = {}
    for module in sorted(glob.glob(os.path.join(HERE, 'art_*.py'))):
        spec = importlib.util.spec_from_file_location(os.path.basename(module)[:-3], module)
        mod = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(mod)
        for name, text in mod.images().items():
            if name in images:
                sys.exit('%s draws %s, which is drawn already' % (os.path.basename(module), name))
            images[name] = text
        for name, data in (mod.skeletons() if hasattr(mod, 'skeletons') else {}).items():
            if name in skeletons:
                sys.exit('%s makes the skeleton %s, which is made already' % (os.path.basename(module), name))
            # A module may write its skeletons in a text form of its own.
            skeletons[name] = (data, getattr(mod, 'skeleton_text', None))
    for name, text in sorted(images.items()):
        with open(os.path.join(out_dir, name + '.svg'), 'w') as fh:
            fh.write(text)
    print('%d images written to %s' % (len(images), out_dir))
    if skeletons:
        skeleton_dir = os.path.join(os.path.dirname(os.path.normpath(out_dir)), 'skeletons')
        os.makedirs(skeleton_dir, exist_ok=True)
        for name, (data, text) in sorted(skeletons.items()):
            with open(os.path.join(skeleton_dir, name + '.json'), 'w') as fh:
                if text:
                    fh.write(text(data))
                else:
                    json.dump(data, fh, indent=1)
                    fh.write('\n')
        print('%d skeletons written to %s' % (len(skeletons), skeleton_dir))


if __name__ == '__main__':
    main()
