#pragma once

#include <QString>

// Where Pelmark keeps things on Linux.

// The program folder (templates in css/, the manual, the FTP settings files):
// $PELMARK_HOME when set, else ~/.local/share/Pelmark.
QString Paths_ProgramFolder();
// The templates and other data shipped with the program (share/pelmark beside
// the executable's bin folder); the program folder is filled from here.
QString Paths_InstalledDataFolder();
// The folder of all websites: ~/_WEB_DESIGN.
QString Paths_WebsitesFolder();
// The user's home folder, the stand-in for a bare drive root.
QString Paths_HomeFolder();
// Per-user cache folder for scratch files (never a fixed name in a shared /tmp).
QString Paths_CacheFolder();
// The temporary data folder of the export and printing operations.
QString Paths_TmpDataFolder();
// The folder of the debug viewer's scratch files.
QString Paths_DebugFolder();
// A settings default written the Windows way, read on Linux: "c:\" is the home
// folder and "C:\_WEB_DESIGN" the websites folder; anything else is unchanged.
QString Paths_MapDefault(const QString& windowsPath);
// path with exactly one trailing "/".
QString Paths_WithSlash(const QString& path);
