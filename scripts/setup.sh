#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need
# that this machine lacks; does nothing when everything is there. make demo,
# make check and CI run it first. Needs root, or sudo, to install.
set -euo pipefail

# package: the file or command that shows it is installed
packages=(
  "cmake:cmake"
  "ninja-build:ninja"
  "g++:g++"
  "gfortran:gfortran"
  "python3:python3"
  "libc-bin:gencat"
  "libgtest-dev:/usr/lib/x86_64-linux-gnu/libgtest.a"
  "llvm-14-tools:/usr/lib/llvm-14/bin/FileCheck"
  "clang-format-14:clang-format-14"
  "autoconf:autoconf"
  "automake:automake"
  "libtool:libtoolize"
  "clang-14:clang++-14"
  "libclang-rt-14-dev:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a"
  "llvm-14:/usr/lib/llvm-14/bin/llvm-symbolizer"
  "acl:setfacl"
  "valgrind:valgrind"
)

need=()
for entry in "${packages[@]}"; do
  package=${entry%%:*}
  probe=${entry#*:}
  if [[ $probe == /* ]]; then
    [[ -e $probe ]] || need+=("$package")
  else
    command -v "$probe" >/dev/null || need+=("$package")
  fi
done
[[ ${#need[@]} -eq 0 ]] && exit 0

echo "installing: ${need[*]}" >&2
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y "${need[@]}"
