#!/usr/bin/env bash
# Installs everything Juxtra needs to build, run and test on Debian 12:
# Debian packages (as root) and the npm packages from the lock files.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # toolchain
  build-essential cmake pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  # desktop host
  libwebkit2gtk-4.1-dev libgtk-3-dev libbrotli-dev brotli libgl1-mesa-dri
  # engines: image decoding for the command-line driver, WebAssembly
  libpng-dev libspng-dev libdeflate-dev zlib1g-dev libjpeg-dev emscripten node-acorn
  # server
  libcpp-httplib-dev libsqlite3-dev nettle-dev wrk libsimdjson-dev
  # office conversion
  libreoffice-core libreoffice-writer libreoffice-impress libreoffice-calc qpdf
  # headless testing
  xvfb xauth dbus dbus-x11 imagemagick webkit2gtk-driver xdotool python3-gi
  chromium poppler-utils fonts-dejavu-core fonts-noto-cjk time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! command -v node >/dev/null || [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "setup: Node.js 20 or newer is required (found $(node --version 2>/dev/null || echo none))" >&2
  exit 1
fi

# npm packages exactly as locked; skipped when the lock file has not changed.
install_npm() {
  local dir=$1
  [ -f "$dir/package-lock.json" ] || return 0
  local stamp="$dir/node_modules/.juxtra-lock"
  if [ -f "$stamp" ] && cmp -s "$dir/package-lock.json" "$stamp"; then return 0; fi
  (cd "$dir" && npm ci --no-audit --no-fund)
  cp "$dir/package-lock.json" "$stamp"
}
install_npm .
