#pragma once

#include <QWidget>

class QLabel;

// The About window: what the slideshow editor is for, a word of warning about
// the batch functions, and the version. No close box: a click on the window
// (or Escape) closes it. It deletes itself when closed, so create it with new.
class frmAbout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmAbout)

  public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* m_lblOpenInfoTitle;
    QLabel* m_lblOpenInfo;
    QLabel* m_lblVersion;
    QLabel* m_lblCopyright;
};
