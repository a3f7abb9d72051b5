#!/usr/bin/env python3
"""Plays every gallery script and writes the pictures with an index.html that shows them.

Usage: make_gallery.py KORVANE_BINARY OUT_DIR

Each script of this folder (NN-name.kvs, played in name order) is a short player's story that
takes screenshots with `screenshot NAME.png`; a comment line `# shot: caption` just before a
screenshot gives the picture its caption. Lines starting with `#!` at the top give the game's
command line for that script. Pictures land in OUT_DIR/<script>/; the index shows them in order.
A script that fails stops the gallery with the driver's report (the gallery is a smoke test too).
"""
import html
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def shots_of(script_path):
    shots, caption = [], None
    with open(script_path) as fh:
        for line in fh:
            line = line.strip()
            m = re.match(r'#\s*shot:\s*(.*)', line)
            if m:
                caption = m.group(1)
                continue
            m = re.match(r'screenshot\s+(\S+)', line)
            if m:
                shots.append((m.group(1), caption or os.path.splitext(m.group(1))[0]))
                caption = None
    return shots


def args_of(script_path):
    args = []
    with open(script_path) as fh:
        for line in fh:
            if not line.startswith('#!'):
                break
            args += line[2:].split()
    return args


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    scripts = sorted(f for f in os.listdir(HERE) if f.endswith('.kvs'))
    sections = []
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    for name in scripts:
        path = os.path.join(HERE, name)
        stem = os.path.splitext(name)[0]
        shot_dir = os.path.join(out, stem)
        os.makedirs(shot_dir, exist_ok=True)
        cmd = [game, '--script', path, '--artifacts', shot_dir] + args_of(path)
        run = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stdout)
            sys.exit('gallery: %s failed' % name)
        print('gallery: %s: %d pictures' % (name, len(shots_of(path))))
        sections.append((stem, shots_of(path)))
    with open(os.path.join(out, 'index.html'), 'w') as fh:
        fh.write('<!doctype html><meta charset="utf-8"><title>Korvane gallery</title>\n'
                 '<style>body{background:#10141d;color:#e9e4da;font-family:sans-serif;margin:24px}'
                 'h2{color:#c9a86a;border-bottom:1px solid #c9a86a55;padding-bottom:4px}'
                 'figure{display:inline-block;margin:0 16px 24px 0;vertical-align:top}'
                 'img{width:270px;border:1px solid #2a3146;border-radius:6px}'
                 'figcaption{width:270px;font-size:13px;color:#9aa0ad;margin-top:6px}</style>\n'
                 '<h1>Korvane: every screen</h1>\n')
        for stem, shots in sections:
            fh.write('<h2>%s</h2>\n' % html.escape(stem))
            for file_name, caption in shots:
                src = html.escape('%s/%s' % (stem, file_name))
                fh.write('<figure><a href="%s"><img src="%s" loading="lazy"></a><figcaption>%s</figcaption></figure>\n'
                         % (src, src, html.escape(caption)))
    print('gallery: %s' % os.path.join(out, 'index.html'))


if __name__ == '__main__':
    main()
