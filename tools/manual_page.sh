#!/bin/sh
# Writes the manual page with VERSION in its header (the .TH line's
# "Nodapex N" field), and beside it the page compressed as Debian does: best
# compression, no name or time in the gzip header, so the same page always
# gives the same bytes. Usage: tools/manual_page.sh SOURCE VERSION OUT
set -eu
source=$1
version=$2
out=$3
sed "/^[.]TH /s/\"Nodapex [^\"]*\"/\"Nodapex $version\"/" "$source" > "$out.tmp"
mv "$out.tmp" "$out"
gzip -9n < "$out" > "$out.gz.tmp"
mv "$out.gz.tmp" "$out.gz"
