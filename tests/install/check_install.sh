#!/usr/bin/env bash
# The install is complete and starts on its own: installs the build into a temporary prefix, checks
# that every data table and every built picture, font, sound and icon is there unchanged, that the
# menu entry is valid and that the manual page (naming the options --help lists) and the change log
# are there, moves the prefix elsewhere, then starts the installed game headless and in an offscreen
# window on a temporary data folder.
#   check_install.sh CMAKE BUILD_DIR SOURCE_ASSETS
set -euo pipefail
cmake=$1 build=$2 source=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/first" >/dev/null
# Wherever the prefix ends up, the game reads what was installed with it.
mv "$tmp/first" "$tmp/prefix"
prefix=$tmp/prefix
assets=$prefix/share/purrimeter/assets
[ -x "$prefix/bin/purrimeter" ] || fail "no program in bin/"

same() {  # same FILE COPY
  [ -f "$2" ] || fail "missing ${2#"$prefix"/} (from $1)"
  cmp -s "$1" "$2" || fail "${2#"$prefix"/} differs from $1"
}
count=0
while IFS= read -r -d '' f; do
  rel=${f#"$source"/}
  same "$f" "$assets/$rel"
  count=$((count + 1))
done < <(find "$source" -name '*.json' -not -path "$source/art/*" -not -path "$source/sound/*" -print0)
[ "$count" -gt 20 ] || fail "only $count data tables found in $source"
built=$build/assets
[ -f "$built/atlas/atlas.json" ] || fail "the build has no atlas: build the assets first"
for pattern in 'atlas/*.json' 'atlas/*.png' 'fonts/*.otf' 'sound/*.wav'; do
  found=0
  for f in $built/$pattern; do
    [ -f "$f" ] || continue
    same "$f" "$assets/${f#"$built"/}"
    found=1
  done
  [ "$found" = 1 ] || fail "the build has no $pattern"
done

icons=0
for png in "$built"/icons/*.png; do
  size=$(basename "$png" .png)
  same "$png" "$prefix/share/icons/hicolor/${size}x${size}/apps/purrimeter.png"
  # The theme's folder promises the picture's size: the PNG header's width and height.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icons/$size.png is ${w}x${h}"
  icons=$((icons + 1))
done
[ "$icons" -ge 5 ] || fail "only $icons icon sizes were built"
same "$built/icons/icon.svg" "$prefix/share/icons/hicolor/scalable/apps/purrimeter.svg"
desktop=$prefix/share/applications/purrimeter.desktop
[ -f "$desktop" ] || fail "no menu entry"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing: run scripts/setup.sh"
desktop-file-validate "$desktop" || fail "the menu entry is not valid"
exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$prefix/bin/$exe" ] || fail "the menu entry starts '$exe', which is not the installed program"
[ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "the menu entry's icon '$icon' is not installed"

# The manual page (section 6) and the change log, compressed; the page names exactly the options the
# program's own --help lists (and --help itself, which that list leaves out).
man=$prefix/share/man/man6/purrimeter.6.gz
[ -f "$man" ] || fail "no manual page in share/man/man6/"
gzip -t "$man" 2>/dev/null || fail "share/man/man6/purrimeter.6.gz is not gzip"
zcat "$man" | grep -q '^\.TH PURRIMETER 6 ' || fail "the manual page has no .TH line for section 6"
man_options=$(zcat "$man" | sed 's/\\-/-/g' | grep -o -- '--[a-z][a-z-]*' | grep -vx -- --help | sort -u)
help_options=$("$prefix/bin/purrimeter" --help 2>&1 | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$help_options" ] || fail "the installed program's --help lists no options"
[ "$man_options" = "$help_options" ] ||
  fail "the manual page's options differ from --help's: $(diff <(echo "$man_options") <(echo "$help_options") | grep '^[<>]' | tr '\n' ' ')"
changelog=$prefix/share/doc/purrimeter/changelog.gz
[ -f "$changelog" ] || fail "no change log in share/doc/purrimeter/"
zcat "$changelog" | head -1 | grep -q '^purrimeter (' || fail "the change log does not start with an entry"

# The installed game starts, plays two seconds and saves, headless and in a window.
export SDL_AUDIODRIVER=dummy
"$prefix/bin/purrimeter" --headless --seconds 2 --data-dir "$tmp/data" >"$tmp/headless.out" 2>&1 ||
  { cat "$tmp/headless.out"; fail "the installed game did not run headless"; }
[ -s "$tmp/data/myinfo.txt" ] || fail "the installed game wrote no save"
# (In the sanitizer build the system GL driver's own allocations are reported as leaks at exit, in a
# module already unloaded: the window run skips only that exit-time check, as the screenshot checks do.)
LP_NUM_THREADS=2 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_VIDEODRIVER=offscreen "$prefix/bin/purrimeter" --seconds 2 --data-dir "$tmp/window" \
  --screenshot "$tmp/shot.png" >"$tmp/window.out" 2>&1 ||
  { cat "$tmp/window.out"; fail "the installed game did not run in a window"; }
[ -s "$tmp/shot.png" ] || fail "the installed game drew no picture"
# (SDL 2.26 now and then fails a first sound conversion on a busy machine, "No conversion from source
# format to float available", whatever folder the sound comes from: not a fault of the install.)
if grep -Ei 'cannot|missing|no font|error' "$tmp/headless.out" "$tmp/window.out" |
  grep -v 'No conversion from source format'; then
  fail "the installed game reported a problem"
fi
echo "install check: $count data tables, the built assets, icons, menu entry, manual page and change log installed; the game ran"
