#!/usr/bin/env bash
# Renders the program icon from src/app/icons/knight5.svg into the hicolor sizes that a
# Linux desktop looks up and into a Windows .ico. The results are committed, so building the
# program never needs these tools; run this again only after changing the picture.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
icons="$root/src/app/icons"
svg="$icons/knight5.svg"
sizes=(256 128 64 48 32 16)

missing=()
command -v rsvg-convert >/dev/null 2>&1 || missing+=(librsvg2-bin)
command -v icotool >/dev/null 2>&1 || missing+=(icoutils)
if ((${#missing[@]})); then
    as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
        { "${as_root[@]}" apt-get update && "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

pngs=()
for n in "${sizes[@]}"; do
    out="$icons/hicolor/${n}x${n}/apps/knight5.png"
    mkdir -p "$(dirname "$out")"
    # Each size is drawn from the vector picture rather than scaled down from a larger PNG,
    # which keeps the small ones sharp.
    rsvg-convert --width "$n" --height "$n" --format png --output "$out" "$svg"
    pngs+=("$out")
done

# The 256 px image goes in as PNG (--raw): a 256 px bitmap entry would be 256 KiB, and every
# reader of .ico files since Windows Vista accepts PNG entries.
icotool --create --bit-depth=32 --output="$icons/knight5.ico" \
    --raw="${pngs[0]}" "${pngs[@]:1}"

icotool --list "$icons/knight5.ico"
