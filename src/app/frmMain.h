#pragma once

#include <QMainWindow>
#include <QPointer>

class AppState;
class frmPref;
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
class QPushButton;
class QRadioButton;
class QTextEdit;
class ThumbnailPresenter;
class frmThumbStandIn;
struct ModeLook;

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
    void setDateAndTime();

    // What the window shows again after an operation changed the state.
    void refresh();
    void refreshPreview();
    void applyMenusAndControls(bool loaded);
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
    void previewElement_Click(const QString& name);
    void NewSlideshow_Click();
    void LayoutEditor_Click();
    void Preferences_Click();
    void About_Click();
    void Exit_Click();
    void bindSelection(QListView* view, ListModel& model);
    // Closes every window but this one, newest first; afterWait pauses a
    // second after each, as the final stage of closing does.
    void unloadOtherWindows(bool afterWait);

    AppState& m_app;
    QString m_folder;
    int m_driveIndex = -1; // the drive the folder list is on
    QString m_shownFavicon;
    QString m_shownGradient;
    bool m_closing = false;
    bool m_closed = false;
    QPointer<frmPref> m_pref;

    QMenu* m_file = nullptr;
    QMenu* m_save = nullptr;
    QMenu* m_slideshow = nullptr;
    QAction* m_preferences = nullptr;
    QMenu* m_help = nullptr;
    QMenu* m_popupjava = nullptr;
    QMenu* m_popupfile1 = nullptr;
    QAction* m_importItem = nullptr;      // SlideshowItem(0)
    QAction* m_popupImportItem = nullptr; // PopUpJavaItem(2)

    QWidget* m_client = nullptr;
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

    QFrame* m_panelImg = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Favicon = nullptr;
    QLabel* m_ImgGradient_main = nullptr;
    QLabel* m_lblLegend_main = nullptr;
    QLabel* m_lblNumColumns_main = nullptr;
    QLabel* m_lblauto_main = nullptr;
    QLabel* m_lblTimePerSlide_main = nullptr;
    QLabel* m_lblSubTitle_main = nullptr;

    QFrame* m_panelDateTime = nullptr;
    QLabel* m_Label4 = nullptr;
    QLineEdit* m_txtNewDate = nullptr;
    QLabel* m_Label5 = nullptr;
    QLineEdit* m_txtNewTime = nullptr;

    QFrame* m_panelBatch = nullptr;
    QRadioButton* m_optFront0 = nullptr;
    QRadioButton* m_optFront1 = nullptr;
    QLabel* m_lblHelp = nullptr;

    // --- Images: the thumbnail buttons and pop-up entries and the thumbnail
    // grid's window side (src/images/frmMainImages.cpp) ---
    void buildImageControls();
    QPushButton* m_cmdImgThumbnails[3] = {};
    QPushButton* m_cmdList1Thumbnails[3] = {}; // cmdList1Function(4..6)
    ThumbnailPresenter* m_thumbnails = nullptr;
    frmThumbStandIn* m_thumbStandIn = nullptr; // until frmImg is merged
};
