#!/usr/bin/env bash
# Installs the Debian packages that are missing, using sudo when not root.
#   tools/install-deps.sh          what building and playing need (the compiler, CMake and
#                                  libsodium for the league's signatures)
#   tools/install-deps.sh --test   that, and the test tools: GoogleTest, Google Benchmark,
#                                  libvterm, clang for the fuzz targets, strace, libfaketime
#                                  for the waits' clock-minute tests, dpkg-dev
#                                  with lintian for the package's test, binkd for the league's,
#                                  and the telnet clients, socat, tmux and luit
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libsodium-dev)
if [ "${1:-}" = "--test" ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev clang strace dpkg-dev
             lintian binkd libfaketime
             # The telnet end-to-end tests: a caller's telnet clients in a tmux pane (luit for a
             # code page 437 terminal), the door started inetd style by socat.
             inetutils-telnet telnet-ssl socat tmux luit)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
