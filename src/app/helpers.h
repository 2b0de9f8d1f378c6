#pragma once

#include <QString>

class Prompter;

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
bool TmpFolder_Create();
// Empties and removes the temporary data folder. False on any error.
bool TmpFolder_Remove();
