# lanx-tool never echoes raw input: every message stays one short line without control bytes.
# Usage: hostile_input.sh <lanx-tool> <scratch folder>
set -u
tool=$1
dir=$2
rm -rf "$dir" && mkdir -p "$dir" || exit 1
esc=$(printf '\033')
csi=$(printf '\302\233') # the one-character CSI of UTF-8 terminals
long=$(head -c 100000 /dev/zero | tr '\0' 'x')
printf '1. e4 %s %sc *\n' "$long" "$esc" > "$dir/long_move.pgn"
printf '1. e4 %sc *\n' "$esc" > "$dir/escape_move.pgn"
printf '[Variant "%s"]\n1. e4 *\n' "$long" > "$dir/variant.pgn"
failed=0
# Runs the tool, then checks the status and that stderr is one line of at most 300 bytes
# without an ESC byte.
check() {
    want=$1
    shift
    "$tool" "$@" > "$dir/out" 2> "$dir/err"
    status=$?
    lines=$(wc -l < "$dir/err")
    bytes=$(wc -c < "$dir/err")
    if [ "$status" != "$want" ] || [ "$lines" != 1 ] || [ "$bytes" -gt 300 ] \
        || grep -q -e "$esc" -e "$csi" "$dir/err" "$dir/out"; then
        echo "FAILED: status $status (want $want), $lines lines, $bytes bytes: $(head -c 300 "$dir/err")"
        failed=1
    fi
}
check 1 import "$dir/long_move.pgn" "$dir/never.Lanx"
check 1 import "$dir/escape_move.pgn" "$dir/never.Lanx"
check 1 import "$dir/variant.pgn" "$dir/never.Lanx"
check 2 "frobnicate${esc}c$long"
check 2 perft "${long}${esc}c w - - 0 1" 1
check 2 perft "4k3/8/8/8/8/8/8/4K3 w - - 0 0${long}300" 1
check 2 puzzle "7k/8/6K1/8/8/8/8/RR6 w - - 0 1" 1 "Matt ${csi}2J" "$dir/never.rejt"
check 1 dump "$dir/${esc}c-missing"
check 1 pgn "$dir/${esc}c-missing"
check 1 import "$dir/${esc}c-missing.pgn" "$dir/never.Lanx"
test ! -e "$dir/never.Lanx" && test ! -e "$dir/never.rejt" || { echo "FAILED: a refused import wrote a file"; failed=1; }
exit $failed
