#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// How the logic reaches the windows: operations emit these signals and a
// window that wants them connects with itself as the context object, so a
// window that is gone is never called. pelmark-cli and the tests listen to
// the same signals. A signal nobody listens to does nothing, except where a
// has...() check below lets the operation do the windowless step instead.
class AppSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppSession)

  public:
    AppSession() = default;

    // True while something shows folders (the main window's folder list);
    // without it the operations move File1 themselves.
    bool hasFolderView() const;
    // True while something opens addresses (the default browser); without it
    // the preview only names the address on the status line.
    bool hasAddressOpener() const;

  signals:
    // The main window's folder list moves to folder and is refreshed (the
    // folder change of the navigator).
    void folderRequested(const QString& folder);
    // The layout editor's lists follow the layout state (a slideshow's system
    // files were just read).
    void layoutChoicesRefreshRequested();
    // The layout editor opens (system files were repaired).
    void layoutEditorRequested();
    // The slideshow's loaded state changed: menus and controls follow it.
    void menusAndControlsChanged();
    // The main window shows AppState::frmMain again.
    void mainWindowChanged();
    // Enables or disables "Correct Illegal File Names" and "Change File Name".
    void validateTitlesEnabled(bool enabled);
    // A folder change closes the layout editor, the Preferences and the upload
    // window where they are open.
    void folderWindowsCloseRequested();
    // The new-slideshow window closes.
    void newSlideshowWindowCloseRequested();
    // Every thumbnail and single image window closes (the thumbnail grid
    // passes it on to its windows as ThumbnailGrid::clearRequested).
    void imageWindowsCloseRequested();
    // An address opens in the default browser.
    void addressRequested(const QUrl& url);
    // The program ends (after a fatal error); the main window closes once the
    // operation that asked has returned.
    void closeRequested();
};
