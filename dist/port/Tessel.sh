#!/bin/bash
# tessel on today's Linux handhelds, through PortMaster: a sliding-tile puzzle.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

source $controlfolder/control.txt
[ -f "${controlfolder}/mod_${CFW_NAME}.txt" ] && source "${controlfolder}/mod_${CFW_NAME}.txt"
get_controls

GAMEDIR=/$directory/ports/tessel
cd "$GAMEDIR"
> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

# SDL2_ttf and FreeType with what they need come with the port, the C++
# library is inside the game; SDL2 and the C runtime are the device's. The game
# reads the pad by the firmware's controller mapping itself, and scales its
# picture to the screen with sharp pixels.
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}:$LD_LIBRARY_PATH"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"

# gptokeyb only for the firmware's hotkey exit, whose SIGTERM ends the game at
# once: no mapping file, so it sends no key of its own and no press reaches the
# game twice. START ends the game itself.
$GPTOKEYB "tessel.${DEVICE_ARCH}" &
pm_platform_helper "$GAMEDIR/tessel.${DEVICE_ARCH}"
./tessel.${DEVICE_ARCH}

pm_finish
