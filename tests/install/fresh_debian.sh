#!/usr/bin/env bash
# The .deb on a fresh Debian 12: makes a minimal bookworm root with debootstrap, installs the package
# there with apt from Debian's own archive, and checks that the dependencies resolve, that nothing is
# missing on that system, that the installed game starts headless and in a window on an Xvfb of this
# machine before anything else is installed in the root (a few moments of the screenshot checks in
# several languages, without the CJK font collection, compared with their references when the release
# build has the comparer), that the menu entry is valid, and that the game starts the way the
# desktop's menu starts it. Needs root, Xvfb, the network and a few minutes: not part of the test
# command.
#   sudo bash tests/install/fresh_debian.sh [--deb FILE] [--out DIR] [--mirror URL] [--keep]
# The package defaults to build/release/purrimeter_*.deb; the pictures and logs go to
# /tmp/purrimeter-fresh-debian (--out). --keep leaves the root in DIR/root for a look inside.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
deb= out=/tmp/purrimeter-fresh-debian mirror=http://deb.debian.org/debian keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --deb) deb=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --mirror) mirror=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "fresh_debian.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
fail() { echo "fresh Debian check: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "run as root (debootstrap and chroot need it)"
command -v debootstrap >/dev/null || fail "debootstrap missing: apt-get install debootstrap"
if [ -z "$deb" ]; then
  deb=$(ls "$checkout"/build/release/purrimeter_*.deb 2>/dev/null | head -1) ||
    true
  [ -n "$deb" ] || fail "no package: cmake --build --preset release --target package"
fi
[ -f "$deb" ] || fail "no package at $deb"
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")

mkdir -p "$out"
out=$(cd "$out" && pwd)
root=$out/root
[ ! -e "$root" ] || fail "$root is left from an earlier run: remove it (after unmounting)"
mounts=()
in_root() {  # the ids of the processes running inside the root (all of them started here)
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && echo "${p#/proc/} $(cat "$p/comm" 2>/dev/null)"
  done
  return 0
}
cleanup() {
  local pid _
  while read -r pid _; do kill "$pid" 2>/dev/null || true; done < <(in_root)
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
  sleep 1
  # Unmount in reverse; the root is removed only once nothing is mounted inside it any more.
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true; done
  if [ "$keep" = 0 ] && [ -d "$root" ]; then
    if findmnt -rn -o TARGET | grep -q "^$root"; then
      echo "fresh Debian check: something is still mounted under $root: left in place" >&2
    else
      rm -rf "$root"
    fi
  fi
}
trap cleanup EXIT

echo "== debootstrap bookworm (minbase) into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$out/debootstrap.log" 2>&1 ||
  { tail -20 "$out/debootstrap.log"; fail "debootstrap failed"; }
for m in proc dev dev/pts sys; do
  case $m in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sys "$root/sys" ;;
    *) mount --bind "/$m" "$root/$m" ;;
  esac
  mounts+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Only Debian's own archive: whatever the package needs must come from there.
echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
cp "$deb" "$root/tmp/"
inside() {  # inside COMMAND: a login-free shell in the root, with a clean environment
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive bash -c "$1"
}

echo "== apt-get install ./$(basename "$deb")"
inside "apt-get update -q && apt-get install -y -q /tmp/$(basename "$deb")" >"$out/install.log" 2>&1 ||
  { tail -30 "$out/install.log"; fail "the package does not install on a fresh bookworm"; }
inside 'dpkg -L purrimeter' | grep -v '^/usr' | grep -v '^/\.$' && fail "the package puts files outside /usr"
inside 'ldd /usr/bin/purrimeter' | grep 'not found' && fail "a library the program needs is not installed"
if inside 'dpkg -s fonts-noto-cjk' >/dev/null 2>&1; then fail "fonts-noto-cjk came along: the check means its absence"; fi

echo "== headless, from the installed path"
inside 'cd /tmp && purrimeter --headless --seconds 5 --data-dir /tmp/headless' >"$out/headless.log" 2>&1 ||
  { cat "$out/headless.log"; fail "the installed game did not run headless"; }
inside '[ -s /tmp/headless/myinfo.txt ]' || fail "the headless run wrote no save"

# A display number free on this machine.
free_display() {
  local n
  for n in $(seq "$1" 400); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] ||
      grep -q "@/tmp/.X11-unix/X$n\b" /proc/net/unix 2>/dev/null || { echo "$n"; return; }
  done
  fail "no free X display number"
}

echo "== in a window, with only what the package brought along"
# The desktop's X server belongs to the machine, not to the package: an Xvfb here, its socket folder
# lent to the root, so the game draws with nothing in the root but the package and what it pulled in.
command -v Xvfb >/dev/null || fail "Xvfb missing here: apt-get install xvfb"
display=$(free_display 120)
Xvfb ":$display" -screen 0 1280x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -S "/tmp/.X11-unix/X$display" ] || { cat "$out/xvfb.log"; fail "Xvfb did not start"; }
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mounts+=("$root/tmp/.X11-unix")

# name scenario seconds language window: the screenshot checks' moments, the same arguments.
shots=(
  "fresh fresh 2.2 English 1280x720"
  "fresh_4x3 fresh 2.2 English 1024x768"
  "busy busy 9 English 1280x720"
  "title_ko title 2 Korean 1280x720"
  "summon_zh summon 2 ChineseSimplified 1280x720"
  "lesson3_ja lesson3 3 Japanese 1280x720"
  "languages_ru languages 2.6 Russian 1280x720"
  "lesson2merge_de lesson2merge 2.5 German 1280x720"
)
mkdir -p "$out/shots"
compare=$(ls "$checkout"/build/release/tests/screenshots/purr_shotcompare 2>/dev/null || true)
[ -n "$compare" ] || echo "   (no release build of purr_shotcompare: the pictures are not compared)"
differ=0
for s in "${shots[@]}"; do
  read -r name scenario seconds lang window <<<"$s"
  inside "cd /tmp && DISPLAY=:$display purrimeter --data-dir /tmp/d-$name --seed 20240310 --lang $lang \
    --fixed-step --scenario $scenario --seconds $seconds --screenshot /tmp/$name.png --window $window" \
    >"$out/shots/$name.log" 2>&1 || { cat "$out/shots/$name.log"; fail "$name: the installed game did not run in a window"; }
  cp "$root/tmp/$name.png" "$out/shots/$name.png"
  # (No sound card in the root: the game says so and plays on silently.)
  if grep -Ei 'cannot|missing|no font|error' "$out/shots/$name.log" | grep -v 'No sound device found'; then
    fail "$name: the installed game reported a problem"
  fi
  ref=$checkout/tests/screenshots/ref/$name.png
  if [ -n "$compare" ] && [ -f "$ref" ]; then
    "$compare" "$out/shots/$name.png" "$ref" --diff "$out/shots/$name-diff.png" || differ=1
  fi
  echo "   $out/shots/$name.png"
done
[ "$differ" = 0 ] || fail "a picture differs from its reference (the -diff.png beside it shows where)"

echo "== the menu entry, and the game started the way the menu starts it"
inside 'apt-get install -y -q --no-install-recommends desktop-file-utils libglib2.0-bin x11-apps netpbm' \
  >"$out/tools.log" 2>&1 || { tail -20 "$out/tools.log"; fail "could not install the tools for the menu checks"; }
entry=/usr/share/applications/purrimeter.desktop
inside "desktop-file-validate $entry" || fail "the menu entry is not valid"
exec_line=$(inside "sed -n 's/^Exec=//p' $entry")
icon=$(inside "sed -n 's/^Icon=//p' $entry")
inside "command -v ${exec_line%% *}" >/dev/null || fail "the menu entry starts '$exec_line', which is not on PATH"
inside "[ -f /usr/share/icons/hicolor/48x48/apps/$icon.png ] && [ -f /usr/share/icons/hicolor/scalable/apps/$icon.svg ]" ||
  fail "the menu entry's icon '$icon' is not installed"
inside "rm -rf /root/.local/share/Purrimeter && cd / && DISPLAY=:$display gio launch $entry && sleep 12 &&
  xwd -root -display :$display | xwdtopnm 2>/dev/null | pnmtopng >/tmp/menu.png" >"$out/menu.log" 2>&1 ||
  { cat "$out/menu.log"; fail "gio launch failed"; }
cp "$root/tmp/menu.png" "$out/shots/menu.png"
game=
while read -r pid comm; do [ "$comm" = purrimeter ] && game=$pid; done < <(in_root)
[ -n "$game" ] || { cat "$out/menu.log"; fail "the game started from the menu entry is not running after 12 s"; }
kill "$game"
for _ in $(seq 50); do [ -d "/proc/$game" ] || break; sleep 0.2; done
inside '[ -s /root/.local/share/Purrimeter/Purrimeter/myinfo.txt ]' ||
  fail "the game started from the menu saved nothing in the default data folder when ended"
echo "   $out/shots/menu.png"
echo "fresh Debian check: installed on a fresh bookworm from Debian's archive alone, started headless," \
  "in a window and from the menu entry"
