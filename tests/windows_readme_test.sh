#!/usr/bin/env bash
# The Windows README.txt is made from README.md: every row of its controls
# table and its flashing warning are there, with every option the game's
# --help lists, in Windows line endings; and a row added to README.md shows
# up in README.txt.
# Usage: windows_readme_test.sh SOURCE-DIR GAME
set -euo pipefail
source_dir=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

make_txt() {  # README.md README.txt
    cmake -DREADME_MD="$1" -DTEMPLATE="$source_dir/tools/windows/README.txt.in" \
        -DOUTPUT="$2" -P "$source_dir/tools/windows/readme_txt.cmake"
}

# The cells of the controls table, as README.md has them, without the
# backquotes of code, which plain text has no use for.
controls_cells() {  # README.md
    awk '/^## Controls/ { on = 1; next } on && /^\|/ { rows++; if (rows > 2) print; next }
         on && rows { exit }' "$1" | tr -d '`' |
        sed 's/^| *//; s/ *|$//' | awk -F' *[|] *' '{ for (i = 1; i <= NF; i++) if ($i != "") print $i }'
}

make_txt "$source_dir/README.md" "$work/README.txt" || exit 1
txt=$work/README.txt
[[ $(controls_cells "$source_dir/README.md" | wc -l) -ge 20 ]] || { echo "no controls table read"; fail=1; }
while IFS= read -r cell; do
    grep -qF -- "$cell" "$txt" || { echo "README.txt lacks '$cell'"; fail=1; }
done < <(controls_cells "$source_dir/README.md")
for phrase in "Photosensitivity warning" "calm" "--calm" "--fullscreen" "--scale N" \
    "F11 or Alt+Enter" "keyboard: P" "keyboard: M" "Press Z to start"; do
    grep -qF -- "$phrase" "$txt" || { echo "README.txt lacks '$phrase'"; fail=1; }
done
# A control without a pad button has no pad line.
! grep -qE 'game pad: *.$' "$txt" || { echo "README.txt has an empty game pad line"; fail=1; }
options=$("$game" --help | sed -n 's/^  \(--[a-z]*\).*/\1/p')
[[ $(wc -l <<<"$options") -ge 6 ]] || { echo "no options read from the game's --help"; fail=1; }
for option in $options; do
    grep -qE -- "^  $option( |$)" "$txt" || { echo "README.txt's Options lack $option"; fail=1; }
done
lines=$(wc -l <"$txt")
crlf=$(grep -c $'\r$' "$txt" || true)
[[ $lines -gt 50 && $crlf -eq $lines && $(tail -c1 "$txt" | od -An -c) == *'\n'* ]] ||
    { echo "README.txt: $crlf of $lines lines end in CR LF"; fail=1; }

# A control added to README.md appears in README.txt.
sed 's/^| quit |/| wave hello | H; also Shift+H |  |\n| quit |/' "$source_dir/README.md" >"$work/README.md"
make_txt "$work/README.md" "$work/again.txt" || exit 1
grep -qF "wave hello" "$work/again.txt" && grep -qF "keyboard: H; also Shift+H" "$work/again.txt" ||
    { echo "a control added to README.md is not in README.txt"; fail=1; }
exit $fail
