#!/bin/sh
# Refuses, with one line, any file that is not a 32-bit little-endian ARM ELF
# executable: the only kind of program the handheld can start.
#   check-arm-elf.sh FILE
head=$(od -An -tx1 -N20 "$1" 2>/dev/null | tr -d ' \n')
# magic, 32-bit, little-endian .. type (executable, or position-independent) .. machine ARM (40)
case "$head" in
7f454c460101*)
    type=$(echo "$head" | cut -c33-36)
    machine=$(echo "$head" | cut -c37-40)
    if [ "$machine" = 2800 ] && { [ "$type" = 0200 ] || [ "$type" = 0300 ]; }; then
        exit 0
    fi ;;
esac
echo "tessel: $1 is not a 32-bit ARM program; the handheld's zip needs a build made with its ARM toolchain." >&2
exit 1
