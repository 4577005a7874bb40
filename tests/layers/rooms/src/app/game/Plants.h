#pragma once
// Planted: the game room reaching for a window. The layers check must refuse it.
#include "app/windows/MainForm.h"
