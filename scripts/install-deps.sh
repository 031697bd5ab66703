#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Corvina need.
# Only missing packages are installed, so a machine that has them is done at once.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev gstreamer1.0-plugins-base qt6-image-formats-plugins libgl-dev
  libjpeg62-turbo-dev libgif-dev
  libhunspell-dev hunspell-en-us
  libsane-dev libsane1
  # run
  fonts-liberation2 shared-mime-info desktop-file-utils xdg-utils
  # tests: a real X server for screenshots, sanitizers and fuzzing
  bc xvfb xauth clang libclang-rt-14-dev chromium firefox-esr
  # site upload: the command-line FTP clients, and the FTP server the upload tests start
  ftp lftp openssh-client python3-pyftpdlib
  # and the SSH and TLS servers they start for SFTP and FTPS
  openssh-server python3-openssl
)
# The browser checks drive the browsers from Node.js; a machine whose Node.js came with its own
# npm (not Debian's packages) keeps it, since Debian's npm would conflict with it.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(nodejs npm)
fi
# Word import (.doc, .docx, .odt) converts through LibreOffice when it is installed; the
# program and its tests work without it (the import then says it cannot read the document).
if [[ "${CORVINA_WITH_LIBREOFFICE:-}" == 1 ]]; then
  PACKAGES+=(libreoffice-writer-nogui)
fi
if [[ "${CORVINA_WITH_BENCH_PEERS:-}" == 1 ]]; then
  PACKAGES+=(imagemagick libjpeg-turbo-progs libvips-tools libx11-dev time python3-pil)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
