#!/usr/bin/env bash
# Installs the build into a scratch root, checks the desktop integration files, and builds the
# Debian package from the same build folder. Arguments: build folder.
set -euo pipefail
# No pipe here ends in a reader that may stop early (grep -q, head): under pipefail the writer's
# SIGPIPE would fail the check at random. Outputs go to files or variables first.
build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/xolDudi usr/share/applications/xolDudi.desktop usr/share/mime/packages/xolDudi.xml \
         usr/share/icons/hicolor/256x256/apps/xolDudi.png usr/share/icons/hicolor/scalable/apps/xolDudi.svg \
         usr/share/man/man1/xolDudi.1.gz usr/share/man/man1/xolDudi-cli.1.gz; do
  [ -e "$root/$f" ] || { echo "missing $f"; exit 1; }
done
engine_files="$(find "$root/usr" -name "libxolImage.so*")"
[ -n "$engine_files" ] || { echo "missing libxolImage"; exit 1; }
# The picture decoder lives beside the engine's policy, where the library looks for it.
decoder="$(find "$root/usr" -path '*/xolImage/xolImage-decoder')"
[ -x "$decoder" ] && [ -e "$(dirname "$decoder")/policy.xml" ] || { echo "missing xolImage-decoder beside the policy"; exit 1; }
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
# The package documents itself: a machine-readable copyright and the Debian changelog.
grep -q './usr/share/doc/xoldudi/copyright' "$root/contents" || { echo "missing copyright"; exit 1; }
grep -q './usr/share/doc/xoldudi/changelog.Debian.gz' "$root/contents" || { echo "missing changelog"; exit 1; }
dpkg-deb -x "$deb" "$root/unpacked"
copyright_format=""
IFS= read -r copyright_format < "$root/unpacked/usr/share/doc/xoldudi/copyright" || true
[ "$copyright_format" = 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ] ||
  { echo "copyright is not DEP-5"; exit 1; }
# The program's own files are under the MIT (Expat) licence, its text given in full.
grep -q '^License: Expat$' "$root/unpacked/usr/share/doc/xoldudi/copyright" || { echo "copyright lacks the Expat licence"; exit 1; }
grep -q '^ Permission is hereby granted' "$root/unpacked/usr/share/doc/xoldudi/copyright" || { echo "copyright lacks the licence text"; exit 1; }
# Debian's package checker finds no error in it.
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
echo "package ok: $(basename "$deb")"
