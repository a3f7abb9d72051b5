#!/usr/bin/env bash
# Makes every game sound with sox, and the audio setup file that names them:
# one small mono OGG per sound group and per background playlist, in assets/audio/.
# Run again after changing a recipe; the output is committed. A few recipes clip on purpose
# (gunfire, overdrive), so sox is told to keep its clipping notes to itself. Repeatable mode
# (-R) makes the same files on every run, so a run changes only what a recipe changed.
set -euo pipefail

OUT="$(cd "$(dirname "$0")/../.." && pwd)/assets/audio"
RATE=22050
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
rm -f "$OUT"/*.ogg

GROUPS_JSON=()
# Groups that play until they are stopped.
LOOPING_GROUPS="Korvane_FTUE_Text_loop Korvane_FTUE_Song"
PLAYLISTS_JSON=()

# synth NAME LENGTH ARGS... : one sox synth call straight to the group's file.
synth() {
  local name=$1 len=$2
  shift 2
  sox -R -q -V1 -n -r $RATE -c 1 -C 1 "$OUT/$name.ogg" synth "$len" "$@"
  GROUPS_JSON+=("$name")
}

# part FILE LENGTH ARGS... : a piece in the temporary folder, to be joined by `join`.
part() {
  local file=$1 len=$2
  shift 2
  sox -R -q -V1 -n -r $RATE -c 1 "$TMP/$file.wav" synth "$len" "$@"
}

# join NAME EFFECTS -- PARTS... : pieces played one after another, then effects.
join() {
  local name=$1
  shift
  local effects=()
  while [ "$1" != "--" ]; do effects+=("$1"); shift; done
  shift
  local inputs=()
  for p in "$@"; do inputs+=("$TMP/$p.wav"); done
  sox -R -q -V1 "${inputs[@]}" -r $RATE -c 1 -C 1 "$OUT/$name.ogg" "${effects[@]}"
  GROUPS_JSON+=("$name")
}

# --- interface: short clicks and blips ---------------------------------------------------
click() { synth "$1" 0.06 sine "$2" fade 0 0.06 0.05 vol 0.7; }
blip() { synth "$1" "$4" square "$2-$3" lowpass 3000 fade 0.005 "$4" 0.04 vol 0.35; }

click Korvane_button_gen_ui 1400
click Korvane_button_base 900
click Korvane_button_team 1000
click Korvane_button_tools 1100
click Korvane_button_troops 800
click Korvane_button_vault 700
click Korvane_button_supplies 1200
blip Korvane_button_accept 700 1300 0.12
blip Korvane_button_back_cancel 900 450 0.12

blip Korvane_team_card_select 600 1000 0.08
blip Korvane_team_card_deselect 1000 600 0.08
blip Korvane_select_leader 500 1200 0.18
blip Korvane_select_troops 700 1100 0.09
blip Korvane_deselect_troops 1100 700 0.09
blip Korvane_assign_troops_select 650 950 0.08
blip Korvane_assign_troops_deselect 950 650 0.08
synth Korvane_assign_troops_place 0.1 sine 300 fade 0 0.1 0.08 overdrive 5 vol 0.6
synth Korvane_card_fade_leader 0.5 sine 800-200 fade 0 0.5 0.4 vol 0.4

# Purchases: rising chimes, longer for larger packages.
part c1 0.09 sine 880 fade 0 0.09 0.05
part c2 0.09 sine 1108 fade 0 0.09 0.05
part c3 0.09 sine 1318 fade 0 0.09 0.05
part c4 0.25 sine 1760 fade 0 0.25 0.2
join Korvane_purchase_small vol 0.5 -- c1 c4
join Korvane_purchase_med vol 0.5 -- c1 c2 c4
join Korvane_purchase_large vol 0.5 -- c1 c2 c3 c4
join Korvane_purchase_massive vol 0.5 reverb 40 -- c1 c2 c3 c1 c2 c3 c4

# Launch terminal: boot hum, prompts, hacking chatter.
# The boot hum carries the first hacking animation (3 s), the hack chatter the second (3.5 s).
synth Korvane_FTUE_Boot 3.0 sawtooth 40-140 lowpass 600 tremolo 12 60 fade 0.05 3.0 0.5 vol 0.5
part p1 0.08 square 1500 vol 0.3
part p2 0.06 sine 1 vol 0
join Korvane_FTUE_identify lowpass 4000 -- p1 p2 p1
part a1 0.1 square 900 vol 0.3
part a2 0.2 square 1350 vol 0.3
join Korvane_FTUE_id_accepted lowpass 4000 fade 0 0.3 0.05 -- a1 a2
part k1 0.9 square 300-2400 tremolo 25 80 lowpass 3500 vol 0.25
part k2 0.5 square 2400-900 tremolo 40 80 lowpass 3000 vol 0.22
part k3 1.2 sawtooth 110 sine mix 220 tremolo 8 50 lowpass 1400 fade 0 1.2 0.3 vol 0.3
part k4 0.9 sine 440-880 fade 0 0.9 0.7 vol 0.3
join Korvane_FTUE_hack -- k1 k2 k3 k4
synth Korvane_FTUE_Popup 0.15 sine 600-1200 fade 0 0.15 0.1 vol 0.5
synth Korvane_FTUE_wrong 0.2 square 180 lowpass 1500 fade 0 0.2 0.1 vol 0.4
synth Korvane_FTUE_Highlight 0.3 sine 500-1000 fade 0.02 0.3 0.2 vol 0.4
synth Korvane_FTUE_Highlight_Flash 0.12 sine 1600 tremolo 40 90 fade 0 0.12 0.08 vol 0.4
# Typing: a short run of key ticks that loops while text types.
part t1 0.012 whitenoise highpass 2000 vol 0.4
part t2 0.07 sine 1 vol 0
join Korvane_FTUE_Text_loop -- t1 t2 t1 t2 t1 t2 t1 t2
# The song under the story card loops until the player taps: eight seconds of a slow minor
# figure over a drone, with no fade at its ends so the loop has no seam.
for n in 0:220 1:261.6 2:329.6 3:293.7 4:220 5:196 6:246.9 7:220; do
  i=${n%%:*}; hz=${n#*:}
  part s$i 1 sine "$hz" sine mix "$(awk "BEGIN { print $hz * 1.5 }")" fade 0.08 1 0.3 vol 0.35
done
part sd 8 sine 110 sine mix 165 tremolo 0.5 30 lowpass 700 vol 0.3
sox -R -q -V1 "$TMP/s0.wav" "$TMP/s1.wav" "$TMP/s2.wav" "$TMP/s3.wav" "$TMP/s4.wav" "$TMP/s5.wav" "$TMP/s6.wav" "$TMP/s7.wav" "$TMP/sm.wav"
sox -R -q -V1 -m "$TMP/sm.wav" "$TMP/sd.wav" -r $RATE -c 1 -C 1 "$OUT/Korvane_FTUE_Song.ogg" lowpass 1800 reverb 30 trim 0 8
GROUPS_JSON+=("Korvane_FTUE_Song")
synth Korvane_FTUE_Reveal 1.2 sine 200-1600 fade 0.05 1.2 0.6 reverb 50 vol 0.4

# Card reveal and debrief slides: soft swishes.
swish() { synth "$1" "$2" pinknoise bandpass "$3" 2o fade 0.02 "$2" "$(awk "BEGIN { print $2 * 0.6 }")" gain -n -8; }
swish Korvane_card_collect_slide 0.25 2000
synth Korvane_card_collect_button 0.1 square 600-900 lowpass 2500 fade 0 0.1 0.06 vol 0.35
synth Korvane_card_collect_tap 0.05 sine 1800 fade 0 0.05 0.04 vol 0.6
swish Korvane_cardslide_ashgrid 0.3 900
swish Korvane_cardslide_retreated 0.3 1500
swish Korvane_cardslide_terminated 0.35 600
swish Korvane_cardslide_survived 0.3 2600

# Replicators: machine whirrs and tones.
synth Korvane_replicator_select_blueprint 0.12 sine 1000-1400 fade 0 0.12 0.08 vol 0.5
synth Korvane_replicator_start 0.8 sawtooth 80-400 lowpass 900 fade 0.02 0.8 0.3 vol 0.4
part f1 0.12 sine 1046 fade 0 0.12 0.06
part f2 0.3 sine 1568 fade 0 0.3 0.25
join Korvane_replicator_finished vol 0.5 -- f1 f2
synth Korvane_replicator_progress 0.08 square 1200 lowpass 2500 fade 0 0.08 0.05 vol 0.3
synth Korvane_replicator_available 0.2 sine 700-1100 fade 0 0.2 0.15 vol 0.5
synth Korvane_replicator_unavailable 0.25 square 220-160 lowpass 1200 fade 0 0.25 0.15 vol 0.4

# Combat.
synth Korvane_combat_deploy 0.4 sawtooth 150-600 lowpass 1500 fade 0 0.4 0.2 vol 0.4
part w1 0.15 sine 523 fade 0 0.15 0.05
part w2 0.15 sine 659 fade 0 0.15 0.05
part w3 0.5 sine 784 fade 0 0.5 0.4
join Korvane_combat_win vol 0.5 -- w1 w2 w3
part l1 0.2 sine 392 fade 0 0.2 0.05
part l2 0.2 sine 330 fade 0 0.2 0.05
part l3 0.6 sine 262 fade 0 0.6 0.5
join Korvane_combat_lose vol 0.5 -- l1 l2 l3
for i in 1 2 3 4 5; do
  synth Korvane_combat_deal_$i 0.07 pinknoise bandpass $((1200 + i * 250)) 1.5o fade 0 0.07 0.05 gain -n -4
done
synth Korvane_ashgrid_reveal 0.9 sawtooth 60-30 overdrive 8 lowpass 800 fade 0.05 0.9 0.4 vol 0.5
synth Korvane_hp_countdown 0.05 square 1000 lowpass 3000 fade 0 0.05 0.03 vol 0.3
synth Korvane_troop_death 0.7 sine 400-80 overdrive 4 fade 0 0.7 0.5 vol 0.5
synth Korvane_ashgrid_death 1.0 whitenoise lowpass 500 overdrive 12 fade 0 1.0 0.9 vol 0.6
synth Korvane_gunfire_1_single 0.12 whitenoise lowpass 3000 overdrive 15 fade 0 0.12 0.11 vol 0.8
# Bursts: short noise shots with gaps between them.
part g1 0.035 whitenoise lowpass 2800 overdrive 15 fade 0 0.035 0.03
part g2 0.045 sine 1 vol 0
part h1 0.05 brownnoise lowpass 1800 overdrive 20 fade 0 0.05 0.045
part h2 0.07 sine 1 vol 0
join Korvane_gunfire_1_burst vol 0.8 -- g1 g2 g1 g2 g1 g2 g1 g2 g1 g2
join Korvane_gunfire_2_burst vol 0.9 -- h1 h2 h1 h2 h1 h2 h1 h2

# Ashgrid voice lines: a filtered, ring-modulated drone, a little different per line.
vo() { synth "$1" "$2" sawtooth "$3" tremolo 30 90 bandpass 900 3o overdrive 6 fade 0.03 "$2" 0.1 gain -n -6; }
vo Korvane_ashgrid_VO_begin 1.1 110
vo Korvane_ashgrid_VO_terminated 0.9 90
vo Korvane_ashgrid_VO_casualties 1.0 100
vo Korvane_ashgrid_VO_survived 0.9 130
vo Korvane_ashgrid_VO_melee 0.6 120
vo Korvane_ashgrid_VO_tank 0.6 85
vo Korvane_ashgrid_VO_aerial 0.6 150
vo Korvane_ashgrid_VO_support 0.6 140

# Story screen.
synth Story_drama 2.5 sine 110 sine mix 165 tremolo 4 40 lowpass 800 fade 0.2 2.5 1.2 vol 0.5
synth Korvane_timer_one 0.08 sine 2000 fade 0 0.08 0.06 vol 0.5

# Logo splashes.
part q1 0.18 sine 392 fade 0 0.18 0.08
part q2 0.18 sine 523 fade 0 0.18 0.08
part q3 0.7 sine 784 sine mix 1046 fade 0 0.7 0.6
join itsquarrow vol 0.5 reverb 30 -- q1 q2 q3
synth itslumenhall 1.1 sine 261-523 sine mix 392-784 fade 0.1 1.1 0.6 reverb 40 vol 0.4
synth itsostrel 1.4 sawtooth 55-110 lowpass 700 tremolo 6 50 fade 0.05 1.4 0.6 vol 0.5

# --- background playlists: a low loop each ------------------------------------------------
loop() {
  local name=$1
  shift
  sox -R -q -V1 -n -r $RATE -c 1 -C 0 "$OUT/$name.ogg" synth 8 "$@" fade 0.05 8 0.05
  PLAYLISTS_JSON+=("$name")
}
loop mainAmbientBackgroundAudio sine 55 sine mix 82.4 tremolo 0.25 40 lowpass 400 vol 0.5
loop combatBackgroundAudio sawtooth 41.2 sine mix 61.7 tremolo 2 60 lowpass 300 overdrive 4 vol 0.4
loop replicatorBackgroundAudio sine 65.4 sine mix 98 tremolo 0.5 30 lowpass 500 vol 0.45

# --- the audio setup file ------------------------------------------------------------------
{
  echo '{'
  echo '  "soundGroups": {'
  n=${#GROUPS_JSON[@]}
  i=0
  for g in "${GROUPS_JSON[@]}"; do
    i=$((i + 1))
    sep=','
    [ $i -eq $n ] && sep=''
    loop=''
    case " $LOOPING_GROUPS " in *" $g "*) loop=', "loop": true' ;; esac
    echo "    \"$g\": { \"volume\": 1.0$loop, \"variations\": [\"$g.ogg\"] }$sep"
  done
  echo '  },'
  echo '  "playlists": {'
  n=${#PLAYLISTS_JSON[@]}
  i=0
  for p in "${PLAYLISTS_JSON[@]}"; do
    i=$((i + 1))
    sep=','
    [ $i -eq $n ] && sep=''
    echo "    \"$p\": { \"volume\": 0.8, \"loop\": true, \"clips\": [\"$p.ogg\"] }$sep"
  done
  echo '  }'
  echo '}'
} > "$OUT/audio_setup.json"

echo "sounds: $(ls "$OUT"/*.ogg | wc -l) files, $(du -sh "$OUT" | cut -f1) in $OUT"
