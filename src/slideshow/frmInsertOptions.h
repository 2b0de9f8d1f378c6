#pragma once

#include "slideshow/insertfiles.h"

#include <QDialog>

class AppState;
class PictureBox;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The insert options window: where the highlighted image files go into the
// slideshow and in which order. A green bar stands for the Java file list,
// four red numbered boxes show the place and the order of the new images,
// and two pictures show the images on either side of the insert point.
// Modal; it closes only through its two buttons.
class frmInsertOptions final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmInsertOptions)

  public:
    explicit frmInsertOptions(AppState& app, QWidget* parent = nullptr);

    InsertChoice choice() const { return m_choice; }
    // A check box of either group pressed (0-2 position, 3-4 order).
    void optionClicked(int index);
    // cmdMove(0) up, cmdMove(1) down.
    void moveClicked(int index);
    // cmdAction(0) insert, cmdAction(1) exit without inserting.
    void actionClicked(int index);
    // The first numbered box shown on the bar, -1 for none.
    int shownBox() const { return m_shownBox; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void buildControls();
    void refresh();
    void showPoint(const InsertPointView& view);
    void insertInfoShow(int position, bool descending);

    AppState& m_app;
    InsertChoice m_choice;
    int m_currentInsertIndex = 0;
    int m_shownBox = -1;
    bool m_mayClose = false;

    QCheckBox* m_chkInsertOptions[5] = {};
    QLabel* m_lblFilesSelected[2] = {};
    QLabel* m_lblNumSelImageFiles[2] = {};
    QLabel* m_lblMainInfo = nullptr;
    QLabel* m_lblInfo[25] = {};
    QLabel* m_lblInsertInfo[4] = {};
    QFrame* m_hLine2 = nullptr;
    QFrame* m_vLine2 = nullptr;
    QLabel* m_lblArrow2 = nullptr;
    PictureBox* m_imgInsert[2] = {};
    QLabel* m_lblSelImage[2] = {};
    QPushButton* m_cmdMove[2] = {};
    QPushButton* m_cmdAction[2] = {};
};

// JavaScript_InsertFiles' questions answered with the window.
class InsertOptionsWindowAsker final : public InsertOptionsAsker
{
  public:
    InsertOptionsWindowAsker(AppState& app, QWidget* parent) : m_app(app), m_parent(parent) {}
    InsertChoice ask() override;
    void showImageThumbnails() override;
    void closeThumbnails() override;

  private:
    AppState& m_app;
    QWidget* m_parent;
};
