#!/bin/sh
# Refuses, with one line, any file that the handheld cannot start: it takes
# only a 32-bit little-endian ARM ELF executable built for the old ARM ABI.
#   check-arm-elf.sh FILE
head=$(od -An -tx1 -N40 "$1" 2>/dev/null | tr -d ' \n')
# magic, 32-bit, little-endian .. type (executable, or position-independent) .. machine ARM (40)
case "$head" in
7f454c460101*)
    type=$(echo "$head" | cut -c33-36)
    machine=$(echo "$head" | cut -c37-40)
    if [ "$machine" = 2800 ] && { [ "$type" = 0200 ] || [ "$type" = 0300 ]; }; then
        # The top byte of e_flags holds an EABI program's EABI version; the
        # old ABI leaves it 0. The handheld's Linux 2.4 speaks only the old ABI.
        eabi=$(echo "$head" | cut -c79-80)
        if [ "$eabi" = 00 ]; then
            exit 0
        fi
        echo "tessel: $1 is an EABI program (version $((0x$eabi))); the handheld's Linux 2.4 runs only old-ABI programs, made with its own toolchain." >&2
        exit 1
    fi ;;
esac
echo "tessel: $1 is not a 32-bit ARM program; the handheld's zip needs a build made with its ARM toolchain." >&2
exit 1
