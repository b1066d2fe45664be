"""The game's actions as dist/controls.tsv names them, for the asset generator
and for the test that holds every other place to the same names."""
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dist", "controls.tsv")


def controls():
    """Each action as (name, handheld control, key as typed, what it does), in the table's order."""
    with open(TABLE, encoding="utf-8") as table:
        return [tuple(line.rstrip("\n").split("\t")) for line in table if line.strip() and not line.startswith("#")]
