# Shared by the scripts: the packages the build and the tests use, installed when missing.
QK_PACKAGES="build-essential cmake ninja-build pkg-config python3 libsdl2-dev libx11-dev libgl-dev libegl-dev libopengl-dev libgl1-mesa-dri
libfreetype-dev libfontconfig-dev fonts-ipafont-gothic libvorbis-dev libogg-dev
libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libstb-dev zlib1g-dev
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool espeak-ng"
QK_FUZZ_PACKAGES="clang libclang-rt-14-dev"

qk_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

qk_install_missing() {
  local missing=()
  for p in $*; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

qk_configure_build() {
  # $1 build folder, $2 build type, rest: extra cmake arguments
  local dir=$1 type=$2; shift 2
  cmake -S "$QK_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
  cmake --build "$dir" -j "$(nproc)"
}
