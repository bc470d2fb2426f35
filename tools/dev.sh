#!/usr/bin/env bash
# Sets up a fresh Debian/Ubuntu machine, builds Tavrin and then either starts
# the program on its default data folder (run) or runs every test (test).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TAVRIN_BUILD_DIR:-$here/build}"
packages=(build-essential cmake ninja-build ccache pkg-config
          qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n libzip-dev qt6-tools-dev qt6-documentation-tools
          python3
          libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev zlib1g-dev sqlite3 libsqlite3-dev libsodium-dev
          poppler-utils fonts-liberation)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

configure_and_build() {
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tavrin-ccache}" CCACHE_BASEDIR="$here"
  cmake -S "$here" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}

# The fuzz build: clang with libFuzzer and the sanitizers, in a folder of its
# own; then each target runs for a while (tools/fuzz/run.py).
fuzz_packages=(clang libclang-rt-14-dev)
fuzz() {
  packages+=("${fuzz_packages[@]}")
  install_missing
  local fbuild="${TAVRIN_FUZZ_BUILD_DIR:-$here/build-fuzz}"
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tavrin-ccache}" CCACHE_BASEDIR="$here"
  CC=clang CXX=clang++ cmake -S "$here" -B "$fbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTAVRIN_FUZZ=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build "$fbuild" --parallel "$(nproc)" --target fuzz_all metabuild
  python3 "$here/tools/fuzz/run.py" "$fbuild" "$@"
}

# The crash harness: the normal build, then tools/crash/run.py kills program
# operations at many points under strace and checks the next start.
crash() {
  packages+=(strace)
  install_missing
  configure_and_build
  python3 "$here/tools/crash/run.py" "$build" "$@"
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build
    exec "$build/bin/tavrin"
    ;;
  test)
    install_missing
    configure_and_build
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest -j "$(nproc)" --output-on-failure --timeout 600
    ;;
  build)
    install_missing
    configure_and_build
    ;;
  fuzz)
    shift
    fuzz "${@:-60}"
    ;;
  crash)
    shift
    crash "$@"
    ;;
  *)
    echo "usage: tools/dev.sh run|test|build|fuzz [SECONDS [TARGET...]]|crash [--points N] [OPERATION...]" >&2
    exit 2
    ;;
esac
