#pragma once

#include <QString>

#include <functional>

class AppState;

// --- Splash fade-in ------------------------------------------------------------

// What one tick of the splash fade does: the opacity (0-255) to apply, and
// whether the fade is over (the timer stops).
struct SplashFadeStep
{
    int applied = 0;
    bool finished = false;
};

// One 60 ms tick of the splash fade. opacity is the stored whole-number state
// (0 at the start); it grows by 12.8, rounded, and on reaching 256 or more the
// fade ends at 255 and the state goes back to 0 for a later fade.
SplashFadeStep SplashFade_Tick(int& opacity);

// Milliseconds between two fade ticks, and how long the splash stays.
constexpr int kSplashFadeIntervalMs = 60;
constexpr int kSplashShowMs = 4000;

// --- Main window load and close -----------------------------------------------

// The steps of the main window's load that only the window can do. The load
// calls each one that is set, in its place in the sequence; the tests leave
// them unset and check the state alone.
struct MainWindowLoadView
{
    std::function<void()> setSizeAndCaption;
    std::function<void()> showFolderLists;
    std::function<void()> setDateAndTime;
    std::function<void()> selectModifyFromLeft;
    std::function<void(const QString& path)> setDrive;
    std::function<void(const QString& folder)> setFolder;
    std::function<void()> showImagePanel;
    std::function<void(const QString& text)> setBatchHelp;
    std::function<void()> switchMode;
    std::function<void(bool loaded)> setMenusAndControls;
};

// The main window's caption.
QString MainWindow_Caption();
// The batch panel's help text.
QString BatchHelp_Text();

// The main window's load: program flags to their start values, the settings
// read, the last image folder shown (or the program folder when it is gone),
// the image file records sized to the file list, the temporary data folder
// emptied or created and the status line set. Every step is attempted; one
// that fails is skipped and the next runs.
void MainWindow_Load(AppState& app, const MainWindowLoadView& view = {});

// The first stage of closing the main window. Returns false when the user
// chose to keep the program running (or a requested save failed); true when
// the window may close. unloadOtherWindows, when set, closes every window but
// the main one at its place in the sequence.
bool MainWindow_QueryUnload(AppState& app, const std::function<void()>& unloadOtherWindows = {});

// The preview pages a slideshow folder may hold; removed at exit.
void PreviewFiles_Delete(const QString& slideshowFolder);
