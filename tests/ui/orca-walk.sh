#!/bin/bash
# orca-walk.sh PROGRAM TRANSCRIPT STEP...: starts PROGRAM on a fresh page
# beside a copy of it, under Orca, on an X server, a D-Bus session and an
# accessibility bus of its own, with speech-dispatcher's dummy module; plays
# each STEP, then writes to TRANSCRIPT, for each step, what Orca spoke after
# it; openbox manages the windows, as a desktop would. A STEP is "key KEYS" (xdotool's names, several keys one after the
# other), "type TEXT", or "mark NAME" (starts the next section of the
# transcript, headed NAME). Exit code 77 when a tool it runs is missing.
set -eu

program=$1 transcript=$2
shift 2
for tool in orca speech-dispatcher xdotool xvfb-run dbus-run-session openbox; do
    if ! command -v "$tool" >/dev/null; then
        echo "orca-walk: $tool is not installed" >&2
        exit 77
    fi
done
# Orca runs once a user: another run of the user's own (another walk) is
# waited for, a while.
for _ in $(seq 60); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 1
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "orca-walk: another Orca of this user runs" >&2
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/brelu"
cp "$(dirname "$program")/brelu.mdb" "$work/brelu.mdb"
mkdir -p "$work/home/.config/speech-dispatcher" "$work/run"
# The dummy module still opens a sound device: libao's null one, which
# every machine has, so the speech server starts without sound.
cat >"$work/home/.config/speech-dispatcher/speechd.conf" <<'EOF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
EOF
echo default_driver=null >"$work/home/.libao"
printf '%s\n' "$@" >"$work/steps"

cat >"$work/inner.sh" <<'EOF'
set -u
work=$1
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LANG=fr_FR.UTF-8
openbox >/dev/null 2>&1 &
# The speech server first, so Orca finds it: one that Orca starts itself
# takes the locale it cannot set as a refusal.
LANG=C.UTF-8 LC_ALL=C.UTF-8 speech-dispatcher -d -t 0 >"$work/speechd.out" 2>&1
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break
    sleep 0.1
done
orca --debug-file="$work/orca.log" -d braille -d main-window -d splash-window \
    >"$work/orca.out" 2>&1 &
orca_pid=$!
# Orca writes its log in bursts, so it cannot tell when it is ready: it is
# given the time it takes on a loaded machine.
sleep 8
"$work/brelu" >"$work/brelu.out" 2>&1 &
brelu_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name 'Brelu' 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.1
done
xdotool windowactivate --sync "$window" 2>/dev/null || true
# Orca's log is written in bursts: each step is given the time to be heard,
# and what was spoken is told apart by the time of each line.
sleep 2
: >"$work/marks"
while IFS= read -r step; do
    printf '%s %s\n' "$(date +%H:%M:%S.%6N)" "$step" >>"$work/marks"
    case $step in
    key\ *)
        for k in ${step#key }; do
            # A chord with its modifier held a while around the key, as
            # fingers do: sent at once, Qt may take the modifier for a press
            # of its own (Alt alone enters the menu bar).
            case $k in
            *+*)
                mods=${k%+*}
                xdotool keydown ${mods//+/ }
                sleep 0.1
                xdotool key "${k##*+}"
                sleep 0.1
                xdotool keyup ${mods//+/ }
                ;;
            *) xdotool key "$k" ;;
            esac
            sleep 0.4
        done
        ;;
    type\ *) xdotool type --delay 20 "${step#type }" ;;
    esac
    sleep 2
done <"$work/steps"
kill -TERM "$brelu_pid" 2>/dev/null
wait "$brelu_pid" 2>/dev/null
# Orca refuses to start while another of the user's runs: this one is gone
# before the walk ends.
kill -TERM "$orca_pid" 2>/dev/null
for _ in $(seq 150); do
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
done
kill -KILL "$orca_pid" 2>/dev/null
wait "$orca_pid" 2>/dev/null
speechd_pid=$(cat "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid 2>/dev/null) &&
    kill -TERM "$speechd_pid" 2>/dev/null
EOF

xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" \
    dbus-run-session -- bash "$work/inner.sh" "$work" || true

# Each step and what Orca spoke from its time to the next step's; the echo
# of each key pressed is left out.
awk -v marks="$work/marks" '
    BEGIN {
        while ((getline line < marks) > 0) {
            n++; at[n] = substr(line, 1, 15); step[n] = substr(line, 17)
        }
    }
    /Presenting keyboard event/ { key = NR; next }
    / - SPEECH OUTPUT: / {
        if (key && NR - key <= 4) next
        time = substr($0, 1, 15)
        for (i = n; i >= 1 && at[i] > time; i--) {}
        if (i < 1) next
        text = $0
        sub(/^.*SPEECH OUTPUT: \047/, "", text); sub(/\047 ?\{.*$/, "", text)
        said[i] = said[i] (said[i] == "" ? "" : " / ") text
    }
    END {
        for (i = 1; i <= n; i++) {
            if (step[i] ~ /^mark /) { print "## " substr(step[i], 6); continue }
            printf "%-28s: %s\n", step[i], (said[i] == "" ? "(nothing)" : said[i])
        }
    }' "$work/orca.log" >"$transcript"
if [ -n "${ORCA_WALK_LOG:-}" ]; then cp "$work/orca.log" "$ORCA_WALK_LOG"; cp "$work/marks" "$ORCA_WALK_LOG.marks"; cp "$work/orca.out" "$ORCA_WALK_LOG.out"; fi
