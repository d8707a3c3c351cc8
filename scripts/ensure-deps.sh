#!/usr/bin/env bash
# Makes sure what KOV needs for a purpose is here:
#
#   scripts/ensure-deps.sh [build] [test] [package] [fuzz] [lint]
#
# build (the default) is what building and running the program need: a C++
# compiler, CMake, make, pkg-config and the libraries the program links.
# Each other purpose adds its own tools to those. Whatever is here is found
# as it is used (the command on the PATH, pkg-config, the compiler), never
# by asking the package manager, so a machine with everything needed goes
# on at once, whatever the package manager is doing, and one without apt
# goes on too. What is missing is named; on Debian or Ubuntu it is installed
# with apt-get, as root or through sudo, or else the exact command to run is
# printed and the script stops.
set -euo pipefail

CXX_PROBE=${CXX:-c++}

# probe KIND WHAT: whether WHAT is here.
probe() {
  case $1 in
    command) command -v "$2" >/dev/null 2>&1 ;;
    pkg-config) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "$2" ;;
    header)
      command -v "$CXX_PROBE" >/dev/null 2>&1 &&
        printf '#if !__has_include(<%s>)\n#error missing\n#endif\n' "$2" |
          "$CXX_PROBE" -E -x c++ - >/dev/null 2>&1 ;;
    fuzzer)
      # clang with its libFuzzer runtime: a harness links.
      command -v clang++ >/dev/null 2>&1 || return 1
      local dir status
      dir=$(mktemp -d)
      printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$dir/h.cpp"
      clang++ -fsanitize=fuzzer "$dir/h.cpp" -o "$dir/h" >/dev/null 2>&1 && status=0 || status=1
      rm -rf "$dir"
      return $status ;;
  esac
}

# One need a line: the purpose, how it is probed, what is probed, the Debian
# package that brings it, and its name for someone without apt.
needs() {
  cat <<'EOF'
build   command    c++          g++              a C++20 compiler (c++)
build   command    cmake        cmake            CMake
build   command    make         make             make
build   command    pkg-config   pkg-config       pkg-config
build   pkg-config libpng       libpng-dev       libpng (pkg-config libpng)
build   pkg-config libsixel     libsixel-dev     libsixel (pkg-config libsixel)
build   pkg-config tinfo        libncurses-dev   terminfo of ncurses (pkg-config tinfo)
build   header     boost/math/distributions/fisher_f.hpp libboost-dev the Boost.Math headers
build   header     readstat.h   libreadstat-dev  ReadStat (readstat.h)
build   header     nlohmann/json.hpp nlohmann-json3-dev nlohmann/json (nlohmann/json.hpp)
test    pkg-config gtest        libgtest-dev     GoogleTest (pkg-config gtest)
test    pkg-config vterm        libvterm-dev     libvterm (pkg-config vterm)
test    command    tmux         tmux             tmux
test    command    groff        groff-base       groff
test    command    man          man-db           man
test    command    lintian      lintian          lintian
package command    dpkg-shlibdeps dpkg-dev       dpkg-shlibdeps and dpkg-deb (dpkg-dev)
package command    file         file             file
package command    objcopy      binutils         objcopy and strip (binutils)
fuzz    command    clang++      clang            clang++ (clang)
fuzz    fuzzer     libFuzzer    libclang-rt-dev  clang's libFuzzer runtime
lint    command    clang++      clang            clang++ (clang)
lint    command    clang-format clang-format     clang-format
lint    command    clang-tidy   clang-tidy       clang-tidy
EOF
}

# What each purpose takes in: the tests build the package and check it too.
purposes=("${@:-build}")
wanted=" build "
for p in "${purposes[@]}"; do
  case $p in
    build | package | fuzz | lint) wanted+="$p " ;;
    test) wanted+="test package " ;;
    *) echo "kov: ensure-deps: unknown purpose '$p' (build, test, package, fuzz or lint)" >&2; exit 2 ;;
  esac
done

missing=() packages=()
while read -r purpose kind what package name; do
  [[ $wanted == *" $purpose "* ]] || continue
  probe "$kind" "$what" && continue
  missing+=("$name")
  [[ " ${packages[*]:-} " == *" $package "* ]] || packages+=("$package")
done < <(needs)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "kov: missing for ${purposes[*]}:" >&2
printf 'kov:   %s\n' "${missing[@]}" >&2
if ! command -v apt-get >/dev/null 2>&1; then
  echo "kov: no apt-get here: install them with this system's package manager and run make again" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo)
else
  echo "kov: please run:  sudo apt-get update && sudo apt-get install -y ${packages[*]}" >&2
  exit 1
fi
echo "kov: installing ${packages[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# Another program holding the package lock is waited for a while, not
# taken for a failure at once.
apt=(apt-get -o DPkg::Lock::Timeout=120)
"${SUDO[@]}" "${apt[@]}" update -qq
"${SUDO[@]}" "${apt[@]}" install -y -qq "${packages[@]}"
