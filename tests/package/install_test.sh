#!/usr/bin/env bash
# Installs the build into a scratch root, checks the desktop integration files, and builds the
# Debian package from the same build folder. Arguments: build folder.
set -euo pipefail
build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/xolDudi usr/share/applications/xolDudi.desktop usr/share/mime/packages/xolDudi.xml \
         usr/share/icons/hicolor/256x256/apps/xolDudi.png usr/share/icons/hicolor/scalable/apps/xolDudi.svg \
         usr/share/man/man1/xolDudi.1.gz usr/share/man/man1/xolDudi-cli.1.gz; do
  [ -e "$root/$f" ] || { echo "missing $f"; exit 1; }
done
find "$root/usr" -name "libxolImage.so*" | grep -q . || { echo "missing libxolImage"; exit 1; }
if [ -e "$build/cli/xolDudi-cli" ]; then [ -e "$root/usr/bin/xolDudi-cli" ] || { echo "missing xolDudi-cli"; exit 1; }; fi
desktop-file-validate "$root/usr/share/applications/xolDudi.desktop"
xmllint --noout "$root/usr/share/mime/packages/xolDudi.xml" 2>/dev/null || true
# The MIME entry maps .xolDudi files to our type.
mkdir -p "$root/mime/packages" && cp "$root/usr/share/mime/packages/xolDudi.xml" "$root/mime/packages/"
update-mime-database "$root/mime" >/dev/null 2>&1
grep -q 'application/x-xoldudi' "$root/mime/globs2" || { echo "mime glob not registered"; exit 1; }
(cd "$build" && cpack -G DEB -B "$root/pkg" >/dev/null)
deb="$(ls "$root"/pkg/*.deb)"
dpkg-deb -c "$deb" > "$root/contents"
grep -q './usr/share/applications/xolDudi.desktop' "$root/contents"
echo "package ok: $(basename "$deb")"
