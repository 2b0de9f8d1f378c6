#pragma once

#include <QString>
#include <QStringList>

class ProgramLauncher;
class Prompter;
class SettingsStore;

// What the debug viewer needs: who tells the user, what starts programs, and
// the settings that name the viewer.
struct TextViewer
{
    Prompter& prompter;
    ProgramLauncher& launcher;
    const SettingsStore& settings;
};

// The debug viewer: shows a file, or a text, in the external text viewer. The
// text goes, with an optional header, into a numbered scratch file
// "DUMMY_n.TXT" of the debug folder, and the viewer opens that copy, so the
// original is never touched. With filePath and text both empty, or cleanUp
// set, the call only deletes the scratch files. Failures end in one message.
void ShowFile_NotePadPlus(const TextViewer& viewer, const QString& filePath, const QString& text,
                          const QString& language, bool cleanUp, const QString& comment);

// The viewer to start: the settings key TextViewer, else notepad++ when it is
// on the PATH, else xdg-open.
QString TextViewer_Program(const SettingsStore& settings);

// The arguments for the viewer: the scratch file, and for notepad++ the
// syntax-highlighting switch of the language ("html" -> "-lhtml", "js" ->
// "-ljavascript", "n" -> "-ltex", unknown -> "-lnormal").
QStringList TextViewer_Arguments(const QString& program, const QString& scratchFile, const QString& language);
