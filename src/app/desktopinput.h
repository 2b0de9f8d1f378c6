#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class AppState;

// What the main window does with a desktop's own ways in: files and folders
// dragged from a file manager, and the keys of the Java file list. The window
// turns the events into these calls; the work is the same as the buttons'.

// The local paths of a drop (text/uri-list). Remote addresses (http:, sftp:,
// a network share a file manager has not mounted) and paths that are gone by
// the time of the drop are listed by their text in refused.
struct FileDrop
{
    QStringList files;
    QStringList folders;
    QStringList refused;
};
FileDrop FileDrop_Read(const QList<QUrl>& urls);

// A drop on the image file list. The files the list would show (its pattern)
// are added as "Add New Files" adds the files chosen in its dialog, with its
// checks and questions; anything else in the drop is named in one message
// afterwards. False when nothing was added.
bool ImageFileList_Drop(AppState& app, const QList<QUrl>& urls);

// A drop on the folder list: the one folder to open, or empty after a message
// saying what can be dropped there.
QString FolderList_DropTarget(AppState& app, const QList<QUrl>& urls);

// Delete in the Java file list: the selected entries leave the slideshow as
// with "Remove Images", after a question, since a key is more easily pressed
// by mistake than a named button and the list is written at once. False when
// nothing was removed.
bool JavaFileList_DeleteKey(AppState& app);

// Ctrl+Up (up true) and Ctrl+Down in the Java file list: the selected block
// moves as with the arrow buttons under the list. False when no slideshow is
// loaded.
bool JavaFileList_MoveKey(AppState& app, bool up);

// The main window's welcome line on the first start: where the demo website
// is and what to try first. Empty on every later start; the first call
// records that it was shown.
QString FirstStart_Hint(AppState& app);
