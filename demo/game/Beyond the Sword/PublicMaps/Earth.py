# Earth: a demo stand-in for a Beyond the Sword map script.
from CvPythonExtensions import *
