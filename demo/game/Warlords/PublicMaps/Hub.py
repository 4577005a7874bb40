# Hub: a demo stand-in for the Warlords map script of that name.
from CvPythonExtensions import *


def getDescription():
    return "TXT_KEY_MAP_SCRIPT_HUB_DESCR"


def isAdvancedMap():
    return 0
