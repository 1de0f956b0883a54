#!/usr/bin/env bash
# Makes the user guide's pictures from the program itself: builds the Release program, starts
# it under a virtual X server with a small window manager, drives it with keys (xdotool) as a
# user would, and saves the PNGs beside the guide. Run it again when a window the guide shows
# changes:  help/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ -z "${TAVO_SHOTS_INNER:-}" ]; then
  # The build's packages and this tool's own: screen grabs, keys, a small window manager.
  scripts/deps.sh imagemagick xdotool openbox
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVO_TESTS=OFF -DTAVO_BENCH=OFF >/dev/null
  cmake --build build -j"$(nproc)" --target tavo
  exec xvfb-run -a -s "-screen 0 1280x800x24" env TAVO_SHOTS_INNER=1 "$0"
fi

# ---- inside the virtual display -------------------------------------------------------------
# A fixed folder, so the captions that show a project's path read the same at every run.
work="${TMPDIR:-/tmp}/tavo-guide"
rm -rf "$work"
mkdir -p "$work"
tavo_pid=""
wm_pid=""
cleanup() {
  [ -n "$tavo_pid" ] && kill "$tavo_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

# Copies of the examples, so nothing is written into the source tree.
mkdir -p "$work/examples"
cp "$root"/examples/*.inp "$root"/examples/*.ss "$work/examples/"

# The id of the newest visible window whose title matches, waiting up to $2 seconds.
window() {
  local id="" waited=0
  while [ -z "$id" ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && break
    sleep 0.5
    waited=$((waited + 1))
    if [ "$waited" -gt $((2 * ${2:-20})) ]; then
      echo "screenshots.sh: no window \"$1\"" >&2
      return 1
    fi
  done
  echo "$id"
}

# Keys to the window whose title matches, as a user typing into it.
keys() {
  local id
  id=$(window "$1")
  shift
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id"
  sleep 0.3
  xdotool "$@"
  sleep 1.5
}

# A fresh settings folder: the main window maximized, plus the [Option] lines given.
settings() {
  export TAVO_WINDIR="$work/settings-$1"
  shift
  mkdir -p "$TAVO_WINDIR"
  {
    printf '[mdiMain]\r\nState=2\r\n'
    printf '[Option]\r\n'
    for line in "$@"; do printf '%s\r\n' "$line"; done
  } >"$TAVO_WINDIR/Tavo.ini"
}

start() {
  (cd "$work/examples" && exec "$root/build/app/tavo" "$@" >/dev/null 2>&1) &
  tavo_pid=$!
  window "^Tavo - " 20 >/dev/null
  sleep 1
}

stop() {
  kill "$tavo_pid" 2>/dev/null || true
  wait "$tavo_pid" 2>/dev/null || true
  tavo_pid=""
  sleep 0.5
}

# The run's closing message box has the program's name alone as its title.
wait_for_message() { window "^Tavo$" "$1" >/dev/null; sleep 1; }

# Small palette PNGs: the pictures are flat window colours.
save_screen() { import -window root "PNG8:$root/help/$1"; }
save_window() { import -frame -window "$(window "$1")" "PNG8:$root/help/$2"; }

# 1. The first run of the example with the options as they come: ten result windows side by
#    side, and the message that ends it at the step limit.
settings first
start rc-beam.inp
wait_for_message 300
save_screen first-run.png
stop

# 2. A run that ends soon after failure, with three result windows stacked.
settings run CurvatureLargeRangeTo=0.0003 WindowArrange=1 \
  ChartStress=0 ChartStrain=0 ChartMoment=0 ChartCurvature=0 ChartDisplacement=0 \
  TableSolid=0 TableBar=0 TableTendon=0
start rc-beam.inp
wait_for_message 120
keys "^Tavo$" key Return
save_screen run.png
stop

# 3. The object editor: the example opened with File > Open..., its section figure, then the
#    Solid editor again beside it.
settings editor
start
keys "^Tavo - " key alt+f o
keys "Open" type --delay 5 "$work/examples/rc-beam.inp"
keys "Open" key Return
keys "^Tavo - " key ctrl+F2
keys "^Tavo - " key alt+o f
keys "^Tavo - " key ctrl+F2
keys "^Tavo - " key alt+w v
save_screen editor.png

# 4. The options dialog over the same window.
keys "^Tavo - " key alt+t o
save_window "^Option$" options.png
keys "^Option$" key Escape
stop

# 5. The solid wizard on its dimensions page: a 400 x 800 box with a round hole, drawn into the
#    section figure behind it.
settings wizard
printf '[SolidWizard]\r\nWhole=0\r\nHollow=1\r\nWhole_A=400\r\nWhole_B=400\r\nWhole_C=800\r\nWhole_P=0\r\n' \
  >>"$TAVO_WINDIR/Tavo.ini"
printf 'Hollow_a=200\r\nHollow_c=200\r\nHollow_p=300\r\nFibers=0\r\nFibers_in_Number=80\r\n' >>"$TAVO_WINDIR/Tavo.ini"
start
keys "^Tavo - " key ctrl+F2
keys "^Tavo - " key ctrl+F2
keys "^Add Default Solid$" key alt+n
save_screen wizard.png
keys "^Add Default Solid$" key Escape
stop

ls -l "$root"/help/*.png
