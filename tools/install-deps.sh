#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, skipping those present.
set -euo pipefail
packages=(
  cmake ninja-build g++ make pkg-config git procps python3 zip unzip ccache mold lld
  qt6-base-dev qt6-declarative-dev qt6-webengine-dev libgl-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-window
  qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtquick-shapes
  qml6-module-qtwebengine qml6-module-qttest
  fonts-inter fonts-dejavu-core fonts-material-design-icons-iconfont xvfb xauth
  libsqlite3-dev sqlite3 libssl-dev libplist-dev libplist-utils libicu-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  python3-html5lib libpython3.11-testsuite
  dbus-daemon
)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
