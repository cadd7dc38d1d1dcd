#!/usr/bin/env bash
# Plays the bot on one content folder for several players at once, a report each.
#
#   tools/balance/bots.sh ASSETS OUT RUN...       RUN = cast:seed:sessions[:away], e.g. casual:1:1x70m
#
# Each run is `reeldeep --autoplay 1000000 --cast CAST --seed SEED --sessions SESSIONS [--away AWAY]`
# (greedy, plain payouts) on the content of ASSETS (a copy of assets/ with candidate config files),
# writing OUT/CAST-SEED-SESSIONS.txt and .csv. REELDEEP (default build/release/reeldeep) is the
# game, JOBS (default 12) the runs played side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
assets=$(cd "$1" && pwd)
out=$2
shift 2
mkdir -p "$out"
game=${REELDEEP:-$root/build/release/reeldeep}
printf '%s\n' "$@" | xargs -P "${JOBS:-12}" -I{} bash -c '
    IFS=: read -r cast seed sessions away <<< "{}"
    name="'"$out"'/$cast-$seed-$sessions"
    extra=()
    [ -n "$away" ] && extra=(--away "$away") && name="$name-$away"
    REELDEEP_ASSETS="'"$assets"'" "'"$game"'" --autoplay 1000000 --cast "$cast" --seed "$seed" \
        --sessions "$sessions" "${extra[@]}" --report "$name.csv" > "$name.txt" 2>&1 || echo "failed: {}" >&2
'
