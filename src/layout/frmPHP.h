#pragma once

#include "base/layouttables.h"

#include <QMainWindow>
#include <QPointer>

class AppState;
class frmImageInfo;
class frmPref;
class LayoutPreviewWidget;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The layout editor " Edit Slideshow Layout": the page's texts, the ten layout
// lists and a small live preview. It shows app.layoutPreview and app.frmPHP
// and hands every choice to the layout editor operations. Not modal; it is
// loaded when shown and deletes itself when closed, so create it with new
// (LayoutEditor_Show does).
class frmPHP final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPHP)

  public:
    explicit frmPHP(AppState& app, QWidget* parent = nullptr);
    ~frmPHP() override;

    // A click on an element of the preview (here or on the main window's copy
    // of it): the list that sets that element gets the focus.
    void previewClicked(LayoutList list);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void buildControls();
    void buildTextBoxes();
    void buildListPanel();
    void buildButtons();
    void buildMenus();
    void refresh();
    void list_Activated(LayoutList list, int row);
    void txtReplace_Edited(int index, const QString& text);
    void saveAndClose();
    void exitEditor();
    void testRunSlideshow_Click();
    void protect_Click();
    void unprotect_Click();
    void preferences_Click();
    void help_Click();
    void viewBackground_Click();
    void focus_Changed(QObject* control, bool gained);
    void cmdImageInfo_Press();

    AppState& m_app;
    QPointer<frmPref> m_pref;

    QAction* m_saveChangesAndClose = nullptr;
    QAction* m_closeWithoutSaving = nullptr;
    QAction* m_protect = nullptr;
    QAction* m_unprotect = nullptr;
    QAction* m_preferences = nullptr;
    QAction* m_help = nullptr;

    QWidget* m_client = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_lblphpFilePath = nullptr;
    QLabel* m_txtLabels[8] = {};
    QLineEdit* m_txtReplace[8] = {};
    QLabel* m_lblAddCopyright = nullptr;
    QLabel* m_lblSystemFolderType = nullptr;
    QLabel* m_lblNumberColumns = nullptr;

    QFrame* m_panelPHP = nullptr;
    QLabel* m_listLabels[kLayoutListCount] = {};
    QComboBox* m_lists[kLayoutListCount] = {};
    QLabel* m_lblViewBackground = nullptr;
    QLabel* m_lblBackgroundEnd = nullptr;
    QLabel* m_lblSeconds = nullptr;
    QLabel* m_lblRightArrows = nullptr;
    QLabel* m_lblReverseGradient = nullptr;

    LayoutPreviewWidget* m_ImgGradient = nullptr;

    QLabel* m_InfoLine = nullptr;
    QPushButton* m_cmdAccept = nullptr;
    QPushButton* m_cmdTestRunSlideshow = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdImageInfo = nullptr;
    QPointer<frmImageInfo> m_imageInfo;
};

// Opens the layout editor (or brings the open one forward) as a window of
// mainWindow; returns it.
frmPHP* LayoutEditor_Show(AppState& app, QWidget* mainWindow);
// The main window's preview clicked: opens the editor and focuses the list
// that sets the clicked element.
void LayoutEditor_ShowAndFocus(AppState& app, QWidget* mainWindow, LayoutList list);
// Closes the editor if it is open (a folder change ends the slideshow).
void LayoutEditor_Close(QWidget* mainWindow);
// Follows session.layoutChoicesRefreshRequested (the lists and the gradient of
// a just-read slideshow) and session.layoutEditorRequested (opens the editor as a
// window of mainWindow).
void LayoutEditor_InstallHooks(AppState& app, QWidget* mainWindow);
