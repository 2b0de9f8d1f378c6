#pragma once

#include <QString>

#include <exception>

class Prompter;

// The objectName of one control of an indexed group, "name(index)" as in
// "cmdAction(3)": every window names its control arrays this way.
QString Control_IndexedName(const char* name, int index);
// The program's version: major, minor and revision joined by ".".
QString Version_Text();
// True when path names an existing file or folder; never raises.
bool FileOrFolder_Exists(const QString& path);
// Returns after the given seconds, letting the window system run meanwhile.
void Wait_Seconds(Prompter& prompter, double seconds);
// The real wait behind the GUI prompter: sleeps 10 ms at a time and lets
// pending events run until the time has passed.
void Wait_RealSeconds(double seconds);
// Empties the temporary data folder, or creates it. False on any error.
[[nodiscard]] bool TmpFolder_Create();
// Empties and removes the temporary data folder. False on any error.
[[nodiscard]] bool TmpFolder_Remove();

// Runs one window step of a longer sequence (the main window's start, a mode
// switch) in which a step that fails is skipped and the next one still runs.
// Only the window's own steps go through here: they run widget code handed in
// by the window, which can throw (a screen that cannot be reached, memory for a
// large list). Pelmark's logic throws nothing and is called directly.
template <typename Step>
void ViewStep_Attempt(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}
