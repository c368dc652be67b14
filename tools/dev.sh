#!/usr/bin/env bash
# Kelvaronde developer entry point.
#   tools/dev.sh run    install what is missing, build, start the clock
#   tools/dev.sh test   install what is missing, build, run every test (offscreen)
#   tools/dev.sh build  install what is missing, build only
#   tools/dev.sh deps   install what is missing only
# KELVARONDE_TEST_TIMEOUT=<seconds> sets the time limit of each test (kept by the build folder).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KELVARONDE_BUILD_DIR:-$here/build}"

# Debian packages the build, the tests and the program need. One list for everything.
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxkbcommon-dev
  libssl-dev libpugixml-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev
  fonts-symbola fonts-dejavu-core
  tzdata
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local options=()
  if [ -n "${KELVARONDE_TEST_TIMEOUT:-}" ]; then
    options+=("-DKELVARONDE_TEST_TIMEOUT=$KELVARONDE_TEST_TIMEOUT")
  fi
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${KELVARONDE_BUILD_TYPE:-RelWithDebInfo}" \
    "${options[@]}" >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}

cmd="${1:-}"
case "$cmd" in
  deps)  install_missing ;;
  build) install_missing; configure_and_build ;;
  run)   install_missing; configure_and_build; exec "$build_dir/kelvaronde" ;;
  test)
    install_missing; configure_and_build
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
    ;;
  *) echo "usage: tools/dev.sh run|test|build|deps" >&2; exit 2 ;;
esac
