#pragma once

#include <QWidget>

class QComboBox;

class AppState;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The Preferences window: the local web server's document root and address,
// the thumbnail orientation and the debug switch. Not modal, no close box; it
// closes by "Accept" or when the program closes it, and every way of closing
// stores the two server texts. The window deletes itself when closed (it is
// loaded on demand), so create it with new.
class frmPref final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPref)

  public:
    explicit frmPref(AppState& app, QWidget* parent = nullptr);
    ~frmPref() override;

  signals:
    // The window has stored its settings and is closing: the main window shows itself.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void load();
    void chkThumbnailOrientation_Click(bool checked);
    void chkDebugOn_Click(bool checked);
    void store();

    AppState& m_app;
    bool m_stored = false;

    QLabel* m_label8;
    QLabel* m_label11;
    QCheckBox* m_chkThumbnailOrientation;
    QFrame* m_line2;
    QLabel* m_label2;
    QLabel* m_label0;
    QLineEdit* m_txtServerSettings0;
    QLabel* m_label1;
    QLineEdit* m_txtServerSettings1;
    QFrame* m_line0;
    QCheckBox* m_chkDebugOn;
    QPushButton* m_cmdPrefClose;
    // Upload: seconds each upload status stays (UploadStatusPause).
    QLabel* m_lblUploadStatusPause = nullptr;
    QLineEdit* m_txtUploadStatusPause = nullptr;
    QLabel* m_lblUploadOriginals = nullptr;
    QComboBox* m_cmbUploadOriginals = nullptr;
};
