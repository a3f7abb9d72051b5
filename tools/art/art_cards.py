"""The furniture of a card view beyond the suit marks: the frame every card sits in, the band
under its name, the plates of its rank, tool and hit points, the rim that lights when it is
chosen, the picture shown when a card's own is missing, and the machines' gloats.

A gloat is skeletal: the sprites here (gloat_*) are its parts and skeletons() writes the
bone files the card view plays ("GLOAT_<picture>_SkeletonData"). Machines without one
play their suit's fallback animation instead.
"""
import json
import math

from make_art import Svg, f, eye, CARD_W, CARD_H

INK, NIGHT, SLATE = '#10141d', '#1b2130', '#2a3146'
BRASS, BRASS_HI, BRASS_LO = '#c9a86a', '#e9cf98', '#7d5f30'
BONE, EMBER, EMBER_HI, EYE = '#f0e6d2', '#e8743b', '#f08a4b', '#ff3b2f'


def frame():
    """A rounded card with a brass rim; its middle is open for the picture beneath."""
    svg = Svg(CARD_W, CARD_H)
    outer = 'M14 0.5 H226 A13.5 13.5 0 0 1 239.5 14 V286 A13.5 13.5 0 0 1 226 299.5 H14 A13.5 13.5 0 0 1 0.5 286 V14 A13.5 13.5 0 0 1 14 0.5 Z'
    inner = 'M14 8.5 H226 A5.5 5.5 0 0 1 231.5 14 V286 A5.5 5.5 0 0 1 226 291.5 H14 A5.5 5.5 0 0 1 8.5 286 V14 A5.5 5.5 0 0 1 14 8.5 Z'
    svg.defs.append('<linearGradient id="rim" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="300">'
                    '<stop offset="0" stop-color="%s"/><stop offset="0.5" stop-color="%s"/>'
                    '<stop offset="1" stop-color="%s"/></linearGradient>' % (BRASS_HI, BRASS, BRASS_LO))
    svg.add('<path d="%s %s" fill="url(#rim)" fill-rule="evenodd"/>' % (outer, inner))
    svg.add('<path d="%s" fill="none" stroke="#0b0d12" stroke-width="1.5"/>' % inner)
    svg.add('<path d="%s" fill="none" stroke="#3b2d17" stroke-width="1"/>' % outer)
    return svg.text()


def nameband():
    svg = Svg(224, 100)
    svg.defs.append('<linearGradient id="band" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="100">'
                    '<stop offset="0" stop-color="%s" stop-opacity="0"/>'
                    '<stop offset="0.38" stop-color="%s" stop-opacity="0.82"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="0.96"/></linearGradient>' % (INK, INK, INK))
    svg.rect(0, 0, 224, 100, 'url(#band)')
    svg.rect(24, 40, 176, 1.5, BRASS, ' fill-opacity="0.55"')
    return svg.text()


def plate(w, h, rim=BRASS, face=INK):
    svg = Svg(w, h)
    svg.rect(1, 1, w - 2, h - 2, rim, 9)
    svg.rect(4, 4, w - 8, h - 8, face, 6, ' fill-opacity="0.94"')
    return svg.text()


def hp_plate():
    """A machine's hit points: a red-rimmed hexagon plate."""
    svg = Svg(60, 63)
    pts = [(30, 1.5), (57, 16.5), (57, 46.5), (30, 61.5), (3, 46.5), (3, 16.5)]
    svg.poly(pts, EYE)
    inner = [(30, 6.5), (52.5, 19), (52.5, 44), (30, 56.5), (7.5, 44), (7.5, 19)]
    svg.poly(inner, '#140d10')
    return svg.text()


def tool_plate():
    svg = Svg(56, 57)
    svg.circle(28, 28.5, 26.5, BRASS)
    svg.circle(28, 28.5, 23, INK)
    return svg.text()


def glow_rim():
    svg = Svg(246, 306)
    for width, op in ((9, 0.18), (6, 0.35), (3, 0.9)):
        svg.add('<rect x="3" y="3" width="240" height="300" rx="15" fill="none" stroke="%s" '
                'stroke-opacity="%s" stroke-width="%s"/>' % (EMBER_HI, op, width))
    return svg.text()


def fallback():
    """Shown for a card whose picture is missing: a plain card with the camp's mark."""
    svg = Svg(CARD_W, CARD_H)
    svg.rect(0, 0, CARD_W, CARD_H, svg.grad('bg', SLATE, INK))
    for y in range(20, CARD_H, 24):
        svg.line(0, y, CARD_W, y - 40, '#323a52', 2)
    svg.circle(120, 138, 44, INK, ' stroke="%s" stroke-width="3"' % BRASS)
    svg.poly([(120, 108), (148, 162), (92, 162)], BRASS, ' fill-opacity="0.8"')
    svg.poly([(120, 130), (132, 154), (108, 154)], INK)
    return svg.text()


# ---------------------------------------------------------------- gloats

def gloat_ring():
    svg = Svg(120, 120)
    svg.circle(60, 60, 54, 'none', ' stroke="%s" stroke-width="4" stroke-dasharray="18 10"' % EYE)
    svg.circle(60, 60, 40, 'none', ' stroke="%s" stroke-opacity="0.5" stroke-width="2"' % EYE)
    return svg.text()


def gloat_eye():
    svg = Svg(64, 64)
    eye(svg, 32, 32, 11)
    svg.circle(32, 32, 4, '#ffd0c8')
    return svg.text()


def gloat_reticle():
    svg = Svg(90, 90)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        svg.line(45 + dx * 22, 45 + dy * 22, 45 + dx * 42, 45 + dy * 42, EYE, 4)
    svg.circle(45, 45, 26, 'none', ' stroke="%s" stroke-width="3"' % EYE)
    return svg.text()


def gloat_spark():
    svg = Svg(24, 24)
    svg.poly([(12, 0), (15, 9), (24, 12), (15, 15), (12, 24), (9, 15), (0, 12), (9, 9)], '#ffb0a0')
    return svg.text()


def images():
    return {
        'card_frame': frame(),
        'card_nameband': nameband(),
        'card_rank_plate': plate(56, 44),
        'card_tool_plate': tool_plate(),
        'card_hp_plate': hp_plate(),
        'card_glow_rim': glow_rim(),
        'card_fallback': fallback(),
        'gloat_ring': gloat_ring(),
        'gloat_eye': gloat_eye(),
        'gloat_reticle': gloat_reticle(),
        'gloat_spark': gloat_spark(),
    }


def keys(times_values):
    return [{'time': t, 'value': v} for t, v in times_values]


def gloat(eye_pos, length, style):
    """The bones of one gloat, drawn from the card's centre (a 240 by 300 card)."""
    ex, ey = eye_pos
    bones = [{'name': 'root'},
             {'name': 'ring', 'parent': 'root', 'x': ex, 'y': ey, 'sprite': 'gloat_ring', 'width': 120, 'height': 120},
             {'name': 'eye', 'parent': 'root', 'x': ex, 'y': ey, 'sprite': 'gloat_eye', 'width': 64, 'height': 64}]
    anim = {'ring': {'rotate': keys([(0, 0), (length, 360 if style != 'stomp' else 180)]),
                     'scale': [{'time': 0, 'x': 0.6, 'y': 0.6}, {'time': length * 0.3, 'x': 1.1, 'y': 1.1},
                               {'time': length, 'x': 1.0, 'y': 1.0}]},
            'eye': {'scale': [{'time': 0, 'x': 1, 'y': 1}, {'time': length * 0.5, 'x': 1.6, 'y': 1.6},
                              {'time': length, 'x': 1, 'y': 1}]}}
    if style == 'sweep':
        bones.append({'name': 'reticle', 'parent': 'root', 'x': 0, 'y': 40, 'sprite': 'gloat_reticle',
                      'width': 90, 'height': 90})
        anim['reticle'] = {'translate': [{'time': 0, 'x': -70, 'y': 20}, {'time': length * 0.5, 'x': 70, 'y': -60},
                                         {'time': length, 'x': 0, 'y': 0}],
                           'rotate': keys([(0, 0), (length, -90)])}
    for i in range(4):
        a = math.radians(i * 90 + 45)
        name = 'spark%d' % i
        bones.append({'name': name, 'parent': 'root', 'x': ex, 'y': ey, 'sprite': 'gloat_spark',
                      'width': 24, 'height': 24})
        anim[name] = {'translate': [{'time': 0, 'x': 0, 'y': 0},
                                    {'time': length, 'x': round(math.cos(a) * 90), 'y': round(math.sin(a) * 90)}],
                      'scale': [{'time': 0, 'x': 0.4, 'y': 0.4}, {'time': length * 0.4, 'x': 1.2, 'y': 1.2},
                                {'time': length, 'x': 0.1, 'y': 0.1}]}
    return {'bones': bones, 'animations': {'animation': {'duration': length, 'bones': anim}}}


def skeletons():
    """Gloats of the machines that have one; the others fall back to their suit's animation."""
    return {
        'GLOAT_ash_overseer_SkeletonData': gloat((0, -70), 1.6, 'sweep'),
        'GLOAT_ash_juggernaut_SkeletonData': gloat((0, -40), 1.4, 'stomp'),
        'GLOAT_ash_relay_SkeletonData': gloat((0, -60), 1.5, 'sweep'),
        'GLOAT_ash_reaper_SkeletonData': gloat((10, -50), 1.2, 'spin'),
    }


def skeleton_text(data):
    return json.dumps(data, indent=1) + '\n'
