#pragma once

#include "base/projectstate.h"

#include <QMainWindow>
#include <QPointer>

class AppState;
class ControlStretch;
class frmColor;
class frmPref;
class frmWeb;
class LayoutPreviewWidget;
class ListModel;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QTextEdit;
class ThumbnailPresenter;
enum class LayoutList;
struct ModeLook;
// Batch tools' controls (declared in the batch block below).
class AudioPlayback;
class QCheckBox;
class QProgressBar;
class QSlider;

// The main window: the folder navigator, the image file list, the Java file
// list, the legend box, the status line and the mode panels. It shows the
// state kept in AppState (the list models, app.frmMain, the layout preview)
// and hands every event to the operations that work on that state.
class frmMain final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMain)

  public:
    explicit frmMain(AppState& app, QWidget* parent = nullptr);
    ~frmMain() override;

    // The folder the folder list shows.
    QString folder() const { return m_folder; }
    // Opens folder as a click in the folder list does; a slideshow folder
    // (one with _jas.js) is then imported as by the Slideshow menu, with its
    // questions. The command line and a second start come here.
    void openFolder(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildImagePanel();
    void buildLayoutPreview();
    void buildOtherPanels();
    void buildMenus();
    void buildPopupMenus();
    void installHooks();
    void load();
    void setSizeAndCaption();
    // Keeps the window's size and place for the next start.
    void savePlace();
    void setDateAndTime();

    // What the window shows again after an operation changed the state.
    void refresh();
    void applyMenusAndControls(bool loaded);
    // Greys (or gives back) the commands that change the slideshow's files
    // while a job holds AppState::fileCommands.
    void showFileCommandsBusy(bool busy);
    void raiseColumnHeads();
    void applyModeLook(const ModeLook& look);

    // Navigation: the folder list alone, or the folder list and the folder
    // change behind it.
    void showFolderList(const QString& path);
    void moveFolder(const QString& path);
    // Selects the drive holding path; true when that is another drive.
    bool selectDrive(const QString& path);
    void switchDrive(const QString& path);
    void fillDriveList();

    void Drive1_Change(int index);
    // The drive list now shows the drive at index; previous is the one it
    // showed before, put back when the new drive cannot be read.
    void driveChange(int index, int previous);
    void Dir1_Click(QListWidgetItem* item);
    void Dir1_DblClick(QListWidgetItem* item);
    void cmdImageMode_Click();
    void previewElement_Click(LayoutList list);
    void NewSlideshow_Click();
    void LayoutEditor_Click();
    void Preferences_Click();
    void About_Click();
    void Exit_Click();
    void bindSelection(QListView* view, ListModel& model);

    // --- Upload (src/upload/frmMainUpload.cpp) ---
    void buildUploadControls();
    void UploadSlideshow_Click();
    // Closes every window but this one, newest first; afterWait pauses a
    // second after each, as the final stage of closing does.
    void unloadOtherWindows(bool afterWait);

    // --- Exports and printing (src/legends/frmMainExport.cpp) ---------------
    // Adds the Save menu's legend block exports, the File menu's "Save File
    // List", "Print Directory List..." and "Print File List..." and the Java
    // list pop-up's "Save Legend Block:  utf-8..." to the menus built before.
    void buildExportMenus();
    void SaveSlideshowItem_Click(int index);
    void SaveItem_Click(int index);
    void PrintDirOption_Click(int index);
    void PrintFileList_Click();
    // -------------------------------------------------------------------------
    // --- Legends: the Legend menu, the legend box, the double-clicks on the
    // lists, "Add Images" and "Show Legends" (src/legends/frmMainLegends.cpp).
    void buildLegendControls();
    void LegendItem_Click(int index);
    void List1Actions_Legends(int index);
    void List1_DblClick(const QModelIndex& index);
    void File1_DblClick(const QModelIndex& index);
    void legendBoxChanged();
    QMenu* m_legend = nullptr;
    QPushButton* m_cmdInsertBreak = nullptr;
    // --- end of Legends

    AppState& m_app;
    QString m_folder;
    int m_driveIndex = -1; // the drive the folder list is on
    QString m_shownFavicon;
    bool m_closing = false;
    bool m_closed = false;
    bool m_copyingSelection = false; // a list view and its model are being brought into step
    QPointer<frmPref> m_pref;

    QMenu* m_file = nullptr;
    QMenu* m_save = nullptr;
    QAction* m_fileSaveItem = nullptr; // FileItem(1)
    bool m_fileCommandsGreyed = false;
    QMenu* m_slideshow = nullptr;
    QAction* m_preferences = nullptr;
    QMenu* m_help = nullptr;
    QMenu* m_popupjava = nullptr;
    QMenu* m_popupfile1 = nullptr;
    QAction* m_importItem = nullptr;      // SlideshowItem(0)
    QAction* m_popupImportItem = nullptr; // PopUpJavaItem(2)

    QWidget* m_client = nullptr;
    ControlStretch* m_stretch = nullptr; // lets the lists take a larger window's room
    QComboBox* m_Drive1 = nullptr;
    QListWidget* m_Dir1 = nullptr;
    QLabel* m_Label0 = nullptr;
    QListView* m_File1 = nullptr;
    QLabel* m_Label1 = nullptr;
    QListView* m_List1 = nullptr;
    QTextEdit* m_txtJaSLegend = nullptr;
    QLabel* m_InfoLine = nullptr;
    QLabel* m_lblIcon = nullptr;
    QPushButton* m_cmdList1Function[4] = {};
    QPushButton* m_cmdValidateTitles[2] = {};
    QPushButton* m_cmdImageMode = nullptr;
    ProgramMode m_modeOnClick = ProgramMode::Image; // the mode cmdImageMode offers

    QFrame* m_panelImg = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Favicon = nullptr;
    LayoutPreviewWidget* m_ImgGradient_main = nullptr;

    QFrame* m_panelDateTime = nullptr;
    QLabel* m_Label4 = nullptr;
    QLineEdit* m_txtNewDate = nullptr;
    QLabel* m_Label5 = nullptr;
    QLineEdit* m_txtNewTime = nullptr;

    QFrame* m_panelBatch = nullptr;
    QRadioButton* m_optFront0 = nullptr;
    QRadioButton* m_optFront1 = nullptr;
    QLabel* m_lblHelp = nullptr;

    // --- Debug and Help menus, the colour window (src/preview/frmMainDebug.cpp) ---
    void buildDiagnostics();
    void DebugItem_Click(int index);
    void UserManual_Click();
    void ColorWindow_Show();
    void cmdColor_Click();
    QMenu* m_debug = nullptr;
    QPushButton* m_cmdColor = nullptr;
    QPointer<frmWeb> m_helpWindow;
    QPointer<frmColor> m_colorWindow;
    // --- Batch tools: the batch and date-time panels, the image list's file
    // buttons, separator images, colour editor and audio (src/batch/frmMainBatch.cpp)
    void buildBatchControls();
    void buildFileButtons();
    void buildFilePopupEntries();
    void applyBatchModeLook(const ModeLook& look);
    void optFront_Click(int index);
    void cmdAction_Click(int index);
    void txtEditFileTitle_Edited(const QString& text);
    void cmdDateTime_DT_Click();
    void cmdModeBatch_DT_Click();
    void cmdDateTimeClear_Click();
    void cmdDateTimeSelAll_Click();
    void cmdDateTimeAction_Click();
    void File1_CurrentChanged(int index);
    void cmdCreateSeparator_Click();
    void cmdPlaySelected_Click();
    QRadioButton* m_optFront2 = nullptr;
    QFrame* m_Frame1 = nullptr;
    QLineEdit* m_txtEditFileTitle = nullptr;
    QPushButton* m_cmdAction[4] = {};
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cmdDateTime_DT = nullptr;
    QPushButton* m_cmdPlaySelected = nullptr;
    QSlider* m_Slider1 = nullptr;
    QLabel* m_lblCurrentDateTime = nullptr;
    QCheckBox* m_chkDateFromPhoto = nullptr;
    QPushButton* m_cmdCreateSeparator = nullptr;
    AudioPlayback* m_audio = nullptr;
    // --- Images: the thumbnail buttons and pop-up entries and the thumbnail
    // grid's window side (src/images/frmMainImages.cpp) ---
    void buildImageControls();
    QPushButton* m_cmdImgThumbnails[3] = {};
    QPushButton* m_cmdList1Thumbnails[3] = {}; // cmdList1Function(4..6)
    ThumbnailPresenter* m_thumbnails = nullptr;
    // --- Desktop: drops from a file manager, the Java file list's keys, menu
    // mnemonics, tab order and the first-start line (src/app/frmMainDesktop.cpp)
    void buildDesktop();
    // True when the event was a drop or list key handled here.
    bool desktopEvent(QObject* watched, QEvent* event);
    void showFirstStartHint(const QString& text);
    // Accessible names for the controls without words of their own, and the
    // states shown by colour in words.
    void nameControls();
    void describeStates();
    QFrame* m_firstStart = nullptr;
    // --- end of Desktop
};
