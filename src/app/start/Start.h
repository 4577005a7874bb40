#pragma once
#include <string>
#include <vector>

class TfrmMain;

// Start-up: reads the state, decides the command line, and either starts the
// game with no window (nullptr then) or makes the main window and shows it.
TfrmMain* StartKorvanta(const std::vector<std::string>& args);
