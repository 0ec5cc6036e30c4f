#!/bin/sh
# Runs the arm64 program @PROGRAM@ under qemu-user with the options given,
# from the folder this launcher is really in, also when it is started
# through a symbolic link.
here=$(dirname "$(readlink -f "$0")")
program=$here/aarch64/@PROGRAM@
if [ ! -x "$program" ]; then
    echo "@PROGRAM@: no arm64 program at $program (build it with tools/arm64.sh)" >&2
    exit 1
fi
if [ ! -x "@QEMU@" ]; then
    echo "@PROGRAM@: no qemu-user at @QEMU@ (tools/install-deps.sh --arm64 installs it)" >&2
    exit 1
fi
exec "@QEMU@" "$program" "$@"
