#pragma once

#include <QString>

#include <exception>

class Prompter;

// The objectName of one control of an indexed group, "name(index)" as in
// "cmdAction(3)": every window names its control arrays this way.
QString Control_IndexedName(const char* name, int index);
// The program's version: major, minor and revision joined by ".".
QString Version_Text();
// The value of a hexadecimal digit (0-9, a-f, A-F), -1 for any other character.
inline int HexDigit_Value(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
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
template <typename Step> void ViewStep_Attempt(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}
