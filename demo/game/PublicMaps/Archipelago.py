# Archipelago: a demo stand-in for the game's map script of that name.
from CvPythonExtensions import *


def getDescription():
    return "TXT_KEY_MAP_SCRIPT_ARCHIPELAGO_DESCR"


def isAdvancedMap():
    return 0
