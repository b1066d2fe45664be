"""A stand-in PortMaster folder, as a firmware has one, for running the port's
launch script: control.txt with the functions and settings the script takes
from it (each function notes what it was given in a record file), the
firmware's own mod file, and a gptokeyb that notes how it was started."""
import os
import shlex


def stand_in(control, record, directory, mapping):
    """Writes the stand-in into the folder control: each call noted, a line each,
    in the file record (a path as the script will see it); the ports folder is
    /directory/ports, and get_controls gives the pad mapping."""
    os.makedirs(control, exist_ok=True)
    quoted = shlex.quote(record)
    files = {
        "control.txt": "\n".join([
            'record() { echo "$*" >> %s; }' % quoted,
            "export directory=%s" % shlex.quote(directory),
            "export DEVICE_ARCH=aarch64",
            "export CFW_NAME=standin",
            'export ESUDO=""',
            'export GPTOKEYB="$controlfolder/gptokeyb -1"',
            "get_controls() { record get_controls; sdl_controllerconfig=%s; }" % shlex.quote(mapping),
            'pm_platform_helper() { record "pm_platform_helper $*"; }',
            "pm_finish() { record pm_finish; }",
            ""]),
        # The firmware's own additions, which the script takes after control.txt.
        "mod_standin.txt": "record mod_standin\n",
        "gptokeyb": '#!/bin/sh\necho "gptokeyb $*" >> %s\n' % quoted,
    }
    for name, text in files.items():
        with open(os.path.join(control, name), "w") as f:
            f.write(text)
    os.chmod(os.path.join(control, "gptokeyb"), 0o755)
