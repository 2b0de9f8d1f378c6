#pragma once

#include <QWidget>

#include <memory>

class AppState;
class QLabel;
class QLineEdit;
class QPushButton;
struct NewSlideshowState;

// The new-slideshow window: a title, then "Create Folder", "Import Images" and
// "Create JavaScript" in turn. Not modal, no close box; it closes by "Exit",
// after "Create JavaScript", or when the main window closes it. The work is
// done by the routines of newshow.h; the window shows their state. It deletes
// itself when closed (it is loaded on demand), so create it with new.
class frmNew final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmNew)

  public:
    explicit frmNew(AppState& app, QWidget* parent = nullptr);
    ~frmNew() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void txtSubFolder_Change(const QString& text);
    void cmdAction_Click(int index);
    void showState();

    AppState& m_app;
    std::unique_ptr<NewSlideshowState> m_state;
    bool m_closed = false;

    QLabel* m_lblFolderPath0;
    QLabel* m_lblSlideshowFolder0;
    QLabel* m_lblSubFolder;
    QLineEdit* m_txtSubFolder;
    QLabel* m_lblFolderPath1;
    QLabel* m_lblSlideshowFolder1;
    QLabel* m_InfoLine;
    QPushButton* m_cmdAction[4];
};
