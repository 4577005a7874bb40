#pragma once
// A planted fault for the layers check: it must refuse this tree.
#include <string>
#include <fstream>
