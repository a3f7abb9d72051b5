"""The combat screen's art: the field the cards are dealt on, the rim that lights a machine
to attack, the plate of the hit-point count-down, and the gunfire bursts.

A burst is skeletal, like the gloats: the sprites here (gunfire_*) are its parts and
skeletons() writes the bone file the screen plays ("GunfireBurst_SkeletonData") with its three
bursts, "explosion_A_01", "explosion_A_trails" and "explosion_B_02". Our skeletal format keys
only place, turn and size, so a part fades by shrinking to nothing; every burst keys every
part, and a part a burst does not use stays at size 0 throughout.
"""
import json
import math
import random

from make_art import Svg, f, skyline, hills

INK, NIGHT, SLATE, DUSK = '#10141d', '#1b2130', '#2a3146', '#5a3b3a'
EMBER, EMBER_HI, BRASS, BONE, EYE = '#e8743b', '#f08a4b', '#c9a86a', '#f0e6d2', '#ff3b2f'
FLASH_WHITE, FLASH_YELLOW, FLASH_ORANGE = '#fff8e0', '#ffd25a', '#ff8a2a'


# ---------------------------------------------------------------- the field

def backdrop():
    """Night over a scorched field: the Ashgrid's red glow behind the machines up top, the
    network's lines running into the ground, the camp's side darker towards the hand."""
    rng = random.Random('combat_backdrop')
    svg = Svg(720, 1280)
    svg.defs.append('<linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="760">'
                    '<stop offset="0" stop-color="#0c0d14"/><stop offset="0.6" stop-color="#2a1618"/>'
                    '<stop offset="1" stop-color="#4a1f1a"/></linearGradient>'
                    '<radialGradient id="red" gradientUnits="userSpaceOnUse" cx="360" cy="420" r="420">'
                    '<stop offset="0" stop-color="%s" stop-opacity="0.30"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
                    '<linearGradient id="ground" gradientUnits="userSpaceOnUse" x1="0" y1="700" x2="0" y2="1280">'
                    '<stop offset="0" stop-color="#1d1516"/><stop offset="1" stop-color="#0b0c11"/></linearGradient>'
                    % (EYE, EYE))
    svg.rect(0, 0, 720, 1280, 'url(#sky)')
    svg.rect(0, 0, 720, 1280, 'url(#red)')
    for _ in range(26):
        svg.circle(rng.uniform(0, 720), rng.uniform(0, 330), rng.uniform(0.8, 1.8), BONE,
                   ' fill-opacity="%s"' % f(rng.uniform(0.25, 0.6)))
    skyline(svg, rng, 720, '#1a1014', 150, (16, 40))
    hills(svg, rng, 760, '#140e11', 36, 8)
    svg.rect(0, 740, 720, 540, 'url(#ground)')
    # The network's lines: a grid running to a point on the horizon, faint and red.
    for i in range(-6, 7):
        svg.line(360 + i * 18, 740, 360 + i * 150, 1280, EYE, 1.5, ' stroke-opacity="0.16"')
    for k, y in enumerate((760, 790, 835, 900, 990, 1110, 1270)):
        svg.line(0, y, 720, y, EYE, 1.2, ' stroke-opacity="%s"' % f(0.08 + 0.02 * k))
    # Craters and scraps on the field.
    for _ in range(9):
        x, y = rng.uniform(40, 680), rng.uniform(800, 1000)
        rx = rng.uniform(18, 46)
        svg.ellipse(x, y, rx, rx * 0.28, '#07080b', ' fill-opacity="0.7"')
        svg.ellipse(x, y - rx * 0.05, rx * 0.8, rx * 0.18, '#2b1c1a', ' fill-opacity="0.6"')
    # The hand's side of the field is the camp's: a darker band under the cards.
    svg.rect(0, 1080, 720, 200, INK, ' fill-opacity="0.55"')
    svg.line(0, 1080, 720, 1080, BRASS, 2, ' stroke-opacity="0.35"')
    return svg.text()


def highlight():
    """The rim around a machine that can be attacked: ember light, brighter at the corners."""
    svg = Svg(260, 316)
    for width, op in ((14, 0.12), (9, 0.22), (5, 0.45), (2.5, 0.95)):
        svg.add('<rect x="8" y="8" width="244" height="300" rx="18" fill="none" stroke="%s" '
                'stroke-opacity="%s" stroke-width="%s"/>' % (EMBER_HI, op, width))
    for cx, cy, sx, sy in ((8, 8, 1, 1), (252, 8, -1, 1), (8, 308, 1, -1), (252, 308, -1, -1)):
        svg.path('M%s %s l%s 0 M%s %s l0 %s' % (f(cx), f(cy), f(sx * 34), f(cx), f(cy), f(sy * 34)),
                 stroke=BONE, width=4, extra=' stroke-linecap="round"')
    return svg.text()


def score_plate():
    """The count-down's plate over a machine: a dark shield with a red rim and a brass rule."""
    svg = Svg(180, 126)
    pts = [(14, 4), (166, 4), (176, 14), (176, 96), (90, 122), (4, 96), (4, 14)]
    svg.poly(pts, EYE)
    inner = [(17, 9), (163, 9), (171, 17), (171, 93), (90, 116), (9, 93), (9, 17)]
    svg.poly(inner, '#140d10', ' fill-opacity="0.94"')
    svg.rect(40, 36, 100, 1.5, BRASS, ' fill-opacity="0.6"')
    return svg.text()


# ---------------------------------------------------------------- gunfire parts

def flash():
    """A star of fire: eight points around a hot middle."""
    svg = Svg(96, 96)
    c = 48
    outer = []
    for i in range(16):
        a = math.radians(i * 22.5 - 90)
        r = 46 if i % 2 == 0 else (22 if i % 4 == 1 else 16)
        outer.append((c + math.cos(a) * r, c + math.sin(a) * r))
    svg.poly(outer, FLASH_ORANGE, ' fill-opacity="0.9"')
    inner = []
    for i in range(16):
        a = math.radians(i * 22.5 - 78)
        r = 30 if i % 2 == 0 else 13
        inner.append((c + math.cos(a) * r, c + math.sin(a) * r))
    svg.poly(inner, FLASH_YELLOW)
    svg.circle(c, c, 12, FLASH_WHITE)
    return svg.text()


def core():
    svg = Svg(48, 48)
    svg.circle(24, 24, 22, FLASH_YELLOW, ' fill-opacity="0.45"')
    svg.circle(24, 24, 15, FLASH_YELLOW, ' fill-opacity="0.8"')
    svg.circle(24, 24, 9, FLASH_WHITE)
    return svg.text()


def trail():
    """A tracer's streak, bright at its head (the top)."""
    svg = Svg(16, 64)
    svg.ellipse(8, 34, 4, 30, FLASH_ORANGE, ' fill-opacity="0.55"')
    svg.ellipse(8, 20, 3, 16, FLASH_YELLOW)
    svg.ellipse(8, 10, 2.4, 7, FLASH_WHITE)
    return svg.text()


def smoke():
    """The ring a heavier burst leaves: grey and soft-edged."""
    svg = Svg(96, 96)
    for r, w, op in ((38, 14, 0.22), (36, 8, 0.35), (34, 3, 0.5)):
        svg.circle(48, 48, r, 'none', ' stroke="#9a938c" stroke-width="%s" stroke-opacity="%s"' % (f(w), f(op)))
    return svg.text()


def spark():
    svg = Svg(20, 20)
    svg.poly([(10, 0), (12.5, 7.5), (20, 10), (12.5, 12.5), (10, 20), (7.5, 12.5), (0, 10), (7.5, 7.5)], FLASH_YELLOW)
    svg.circle(10, 10, 2.5, FLASH_WHITE)
    return svg.text()


def images():
    return {
        'combat_backdrop': backdrop(),
        'combat_highlight': highlight(),
        'combat_score_plate': score_plate(),
        'gunfire_flash': flash(),
        'gunfire_core': core(),
        'gunfire_trail': trail(),
        'gunfire_smoke': smoke(),
        'gunfire_spark': spark(),
    }


# ---------------------------------------------------------------- the bursts

TRAILS = 6
SPARKS = 5


def burst_bones():
    bones = [{'name': 'root'},
             {'name': 'smoke', 'parent': 'root', 'sprite': 'gunfire_smoke', 'width': 88, 'height': 88}]
    for i in range(TRAILS):
        # Each streak points away from the middle, its head outward.
        angle = i * 360.0 / TRAILS + 15
        bones.append({'name': 'trail%d' % i, 'parent': 'root', 'rotation': round(angle + 90, 1),
                      'sprite': 'gunfire_trail', 'width': 12, 'height': 48})
    bones.append({'name': 'flash', 'parent': 'root', 'sprite': 'gunfire_flash', 'width': 76, 'height': 76})
    bones.append({'name': 'core', 'parent': 'root', 'sprite': 'gunfire_core', 'width': 36, 'height': 36})
    for i in range(SPARKS):
        bones.append({'name': 'spark%d' % i, 'parent': 'root', 'sprite': 'gunfire_spark', 'width': 14, 'height': 14})
    return bones


def sizes(*pairs):
    return [{'time': round(t, 3), 'x': s, 'y': s} for t, s in pairs]


def moves(*triples):
    return [{'time': round(t, 3), 'x': round(x, 1), 'y': round(y, 1)} for t, x, y in triples]


def turns(*pairs):
    return [{'time': round(t, 3), 'value': v} for t, v in pairs]


def burst(name, duration, rng):
    """One burst: the parts it uses keyed over `duration`, the others kept at size 0."""
    anim = {b['name']: {'scale': sizes((0, 0))} for b in burst_bones() if b['name'] != 'root'}
    d = duration
    if name == 'explosion_A_01':
        # A quick muzzle flash with a few sparks thrown out.
        anim['flash'] = {'scale': sizes((0, 0.25), (d * 0.2, 1.05), (d * 0.55, 0.7), (d, 0)),
                         'rotate': turns((0, 0), (d, rng.choice((30, -30))))}
        anim['core'] = {'scale': sizes((0, 0.4), (d * 0.15, 1.1), (d * 0.7, 0.5), (d, 0))}
        for i in range(SPARKS):
            a = math.radians(rng.uniform(0, 360))
            r = rng.uniform(26, 44)
            anim['spark%d' % i] = {'translate': moves((0, 0, 0), (d, math.cos(a) * r, math.sin(a) * r)),
                                   'scale': sizes((0, 1.0), (d * 0.6, 0.8), (d, 0))}
    elif name == 'explosion_A_trails':
        # Tracers fanning out from a small flash.
        anim['core'] = {'scale': sizes((0, 0.6), (d * 0.15, 1.0), (d * 0.45, 0))}
        anim['flash'] = {'scale': sizes((0, 0.2), (d * 0.12, 0.6), (d * 0.35, 0))}
        for i in range(TRAILS):
            angle = math.radians(i * 360.0 / TRAILS + 15)
            r = rng.uniform(46, 64)
            anim['trail%d' % i] = {'translate': moves((0, 0, 0), (d, math.cos(angle) * r, math.sin(angle) * r)),
                                   'scale': sizes((0, 0.3), (d * 0.25, 1.0), (d * 0.8, 0.6), (d, 0))}
    else:
        # The heavy one: a larger flash, its smoke ring spreading after it.
        anim['flash'] = {'scale': sizes((0, 0.3), (d * 0.18, 1.45), (d * 0.45, 1.0), (d * 0.7, 0)),
                         'rotate': turns((0, 0), (d, rng.choice((45, -45))))}
        anim['core'] = {'scale': sizes((0, 0.5), (d * 0.12, 1.4), (d * 0.5, 0.6), (d * 0.65, 0))}
        anim['smoke'] = {'scale': sizes((0, 0), (d * 0.15, 0.35), (d * 0.85, 1.35), (d, 0))}
        for i in range(SPARKS):
            a = math.radians(i * 360.0 / SPARKS + rng.uniform(-20, 20))
            r = rng.uniform(40, 60)
            anim['spark%d' % i] = {'translate': moves((0, 0, 0), (d * 0.8, math.cos(a) * r, math.sin(a) * r)),
                                   'scale': sizes((0, 1.2), (d * 0.8, 0.5), (d, 0))}
    return {'duration': d, 'bones': anim}


def skeletons():
    rng = random.Random('GunfireBurst')
    animations = {}
    for name, duration in (('explosion_A_01', 0.28), ('explosion_A_trails', 0.36), ('explosion_B_02', 0.44)):
        animations[name] = burst(name, duration, rng)
    return {'GunfireBurst_SkeletonData': {'bones': burst_bones(), 'animations': animations}}


def skeleton_text(data):
    return json.dumps(data, indent=1) + '\n'
