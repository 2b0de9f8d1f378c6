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

// The main window: the folder navigator, the image file list, the Java file
// list, the status line and the mode panels. It shows the state kept in
// AppState and hands its load and close to the lifecycle operations.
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

private:
    void buildControls();
    void buildMenus();
    void load();
    void setSizeAndCaption();
    void setDateAndTime();
    void enterImageMode();
    void setDrive(const QString& path);
    void setFolder(const QString& path);
    void rememberFolder();
    void fillDriveList();
    void Drive1_Change(int index);
    void Dir1_DblClick(QListWidgetItem* item);
    void Preferences_Click();
    void Exit_Click();
    void List1_BackColorChanged(const QString& colour);
    void bindSelection(QListView* view, ListModel& model);
    // Closes every window but this one, newest first; afterWait pauses a
    // second after each, as the final stage of closing does.
    void unloadOtherWindows(bool afterWait);

    AppState& m_app;
    QString m_folder;
    bool m_closing = false;
    bool m_closed = false;
    QPointer<frmPref> m_pref;

    QMenu* m_file = nullptr;
    QAction* m_fileExit = nullptr;
    QAction* m_preferences = nullptr;

    QWidget* m_client = nullptr;
    QComboBox* m_Drive1 = nullptr;
    QListWidget* m_Dir1 = nullptr;
    QLabel* m_Label0 = nullptr;
    QListView* m_File1 = nullptr;
    QLabel* m_Label1 = nullptr;
    QListView* m_List1 = nullptr;
    QLabel* m_InfoLine = nullptr;
    QPushButton* m_cmdImageMode = nullptr;

    QFrame* m_panelImg = nullptr;
    QLabel* m_Label2 = nullptr;

    QFrame* m_panelDateTime = nullptr;
    QLabel* m_Label4 = nullptr;
    QLineEdit* m_txtNewDate = nullptr;
    QLabel* m_Label5 = nullptr;
    QLineEdit* m_txtNewTime = nullptr;

    QFrame* m_panelBatch = nullptr;
    QRadioButton* m_optFront0 = nullptr;
    QRadioButton* m_optFront1 = nullptr;
    QLabel* m_lblHelp = nullptr;
};
