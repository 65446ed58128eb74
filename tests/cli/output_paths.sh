# lanx-tool writes only regular files or new names: never over a pipe, a device or its own
# input, and through a symbolic link to the file it names.
# Usage: output_paths.sh <lanx-tool> <game.pgn> <scratch folder>
set -u
tool=$1
pgn=$2
dir=$3
rm -rf "$dir" && mkdir -p "$dir" || exit 1
cp "$pgn" "$dir/source.pgn" || exit 1
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}
# The input itself, by its name and through a link: status 1, the PGN unchanged.
ln -s source.pgn "$dir/source-link.pgn"
for out in "$dir/source.pgn" "$dir/source-link.pgn"; do
    "$tool" import "$dir/source.pgn" "$out" 2> "$dir/err"
    [ $? = 1 ] || fail "import over its input $out: status not 1"
done
cmp -s "$pgn" "$dir/source.pgn" || fail "the source PGN was changed"
# A pipe, and a link to it, stay a pipe; a device is never replaced.
mkfifo "$dir/fifo" && ln -s fifo "$dir/fifo-link"
for out in "$dir/fifo" "$dir/fifo-link"; do
    "$tool" import "$dir/source.pgn" "$out" 2> "$dir/err"
    [ $? = 1 ] || fail "import to $out: status not 1"
    [ "$(wc -l < "$dir/err")" = 1 ] || fail "import to $out: not one line: $(cat "$dir/err")"
done
test -p "$dir/fifo" || fail "the pipe was replaced"
"$tool" puzzle "7k/8/6K1/8/8/8/8/RR6 w - - 0 1" 1 "x" "$dir/fifo" 2> /dev/null
[ $? = 1 ] || fail "puzzle to a pipe: status not 1"
test -p "$dir/fifo" || fail "the pipe was replaced by the puzzle"
"$tool" import "$dir/source.pgn" /dev/null 2> /dev/null
[ $? = 1 ] || fail "import to /dev/null: status not 1"
test -c /dev/null || fail "/dev/null was replaced"
# A link is written through: the link stays, the file it names gets the game.
ln -s game.Lanx "$dir/link.Lanx"
"$tool" import "$dir/source.pgn" "$dir/link.Lanx" > /dev/null 2>&1 || fail "import through a link"
test -L "$dir/link.Lanx" || fail "the link was replaced"
"$tool" dump "$dir/game.Lanx" > /dev/null 2>&1 || fail "the link's file holds no game"
exit $failed
