#!/usr/bin/env bash
# Sets up, builds and runs the control gallery (VelaGallery.exe) under Wine.
#   CORVANE_DISPLAY=:0   on one's own screen, until its window is closed
#   otherwise            on an Xvfb screen (by default the build's), saving each page as
#                        build/gallery-shots/<page>.png
# scripts/gallery.sh --references rewrites tests/gallery/reference/ from the real gallery
# (gallery_test with GALLERY_REFERENCES=1), for review before they are committed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${CORVANE_BUILD:-$root/build}"
"$root/scripts/setup.sh" || exit 1

. "$root/scripts/wine-env.sh"
wine_env "$build" || exit 1
gallery="$build/gallery"

if [ "${1:-}" = "--references" ]; then
  GALLERY_REFERENCES=1 ctest --test-dir "$build" -R '^gallery_test$' --output-on-failure
  rc=$?
  wineserver -k 2>/dev/null || true
  git -C "$root" status --short tests/gallery/reference
  exit $rc
fi

if [ "${CORVANE_DISPLAY:-}" = ":0" ]; then
  cd "$gallery" && exec wine VelaGallery.exe "$@"
fi

shots="$build/gallery-shots"
mkdir -p "$shots"
rc=0
for page in basics toggles scrolling companions text buttons values; do
  (cd "$gallery" && exec wine VelaGallery.exe --page "$page") &
  pid=$!
  window=""
  for _ in $(seq 100); do  # up to 10 s for the window to map and paint
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Vela gallery"/ && /800x560/ {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -n "$window" ]; then
    sleep 1
    import -window "$window" "$shots/$page.png" && echo "$shots/$page.png"
  else
    echo "gallery.sh: no window for page $page" >&2
    rc=1
  fi
  wineserver -k 2>/dev/null || true  # this build's prefix: the gallery and nothing else
  wait "$pid" 2>/dev/null
done
exit $rc
