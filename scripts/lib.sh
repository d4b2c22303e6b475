# Shared by the scripts: the packages the build and the tests use, installed when missing.
QK_PACKAGES="build-essential cmake ninja-build pkg-config python3 libsdl2-dev libx11-dev libgl-dev libegl-dev libopengl-dev libgl1-mesa-dri
libfreetype-dev libfontconfig-dev fonts-ipafont-gothic libvorbis-dev libogg-dev
libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libstb-dev zlib1g-dev
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool openbox espeak-ng"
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

qk_configure() {
  # $1 build folder, $2 build type, rest: extra cmake arguments. ccache launches the compilers where it
  # is installed; every script configures a folder the same way, or the next would rebuild all of it.
  local dir=$1 type=$2; shift 2
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$QK_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@"
}

qk_configure_sanitized() {
  # build-sanitize/: everything built with AddressSanitizer and UndefinedBehaviorSanitizer.
  qk_configure "$QK_ROOT/build-sanitize" RelWithDebInfo -DQK_SANITIZE=address,undefined
}

qk_build() {
  # $1 build folder, rest: the targets (all when none)
  local dir=$1; shift
  cmake --build "$dir" -j "$(nproc)" ${1:+--target "$@"}
}

qk_run_tests() {
  # $1 build folder, rest: ctest's selection. Headless, and never with the player's own settings or
  # saves. Many game programs run at once; Mesa's software renderer would start a thread per core in
  # each of them.
  local dir=$1; shift
  (
    export QK_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
    export XDG_CONFIG_HOME="$dir/test-home/config" XDG_RUNTIME_DIR="$dir/test-home/run"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    cd "$dir"
    ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
  )
}

qk_sanitizer_environment() {
  # For programs built with -fsanitize=address,undefined (the tools run during the build too):
  # every report ends the program with a failure. Leaks inside the system libraries are suppressed by
  # scripts/lsan.supp; ours are not.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:verify_asan_link_order=0"
  export LSAN_OPTIONS="suppressions=$QK_ROOT/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
}

qk_keep_gl_driver_loaded() {
  # Running sanitized programs that open a GL window: Mesa unloads its driver when the window's GL
  # goes, and what the driver's own data still pointed to would then be reported as leaked, with a
  # stack of unknown frames that no suppression can name. Loaded first, the driver stays to the end.
  local driver
  driver=$(dpkg-query -L libgl1-mesa-dri | grep '/swrast_dri\.so$' | head -1)
  if [ -n "$driver" ]; then export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"; fi
}
