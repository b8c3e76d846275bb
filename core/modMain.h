#pragma once
// Start-up: command line, debug log, identity, splash, the initialisation steps of
// every subsystem in their fixed order, then the main window.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::modMain {

// Splits the command line (the text after the program's name) at blanks and tabs.
// Element 0 stays empty; elements 1..N hold the arguments, N = max(1, count);
// at most `limit` arguments are collected. Quotes have no special meaning.
std::vector<std::string> getCommandLine(std::string_view commandLine, int limit);

struct StartupStep {
    std::string logLine;      // written to the debug log first, when it is on
    bool eventsBefore = true; // pending events run before the action, or after it
    std::function<void()> action;
};

struct Startup {
    std::string commandLine;    // the text after the program's name
    std::string programFolder;  // the folder of the data and settings files
    std::vector<StartupStep> steps;
    std::function<void()> showMainWindow;
    // Runs before the splash, once curFolder is set (points the draw database at its file).
    std::function<void()> pointDataFiles;
};

// Runs start-up; false when a step failed (the system-error box was shown and the
// main window is not shown) or when another copy of the program runs on the same
// program folder (a box says so; this copy then does nothing more). The program
// folder stays taken until the program ends or Main runs again.
bool Main(const Startup& startup);

}  // namespace qv::modMain
