#pragma once

#include <QWidget>

class AppState;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class UploadWindowModel;

// The upload window: the FTP settings of the current website, the FTP
// password box, "Check Connection", "Show Plan", "Start Uploading", "Edit
// FTP Settings" and "Exit". It shows UploadWindowModel, which does the work.
class frmUpload final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmUpload)

  public:
    explicit frmUpload(AppState& app, const QString& folder, QWidget* parent = nullptr);
    ~frmUpload() override;

    UploadWindowModel& model() { return *m_model; }
    // True once the window asked to close itself (no usable settings file).
    bool closing() const { return m_closing; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void refresh();
    void pastePassword();

    AppState& m_app;
    UploadWindowModel* m_model;
    QLabel* m_Label1[7] = {};
    QLineEdit* m_txtUpload[6] = {};
    QProgressBar* m_ProgressBar = nullptr;
    QLabel* m_InfoLine = nullptr;
    QPushButton* m_cmdAction[4] = {};
    QPushButton* m_cmdShowPlan = nullptr;
    QLabel* m_lblUploadCounter = nullptr;
    bool m_closing = false;
    bool m_closeAfterRun = false; // closed during a run: closes once it ended
};

// Opens the upload window for folder (one at a time), or raises the open one.
frmUpload* UploadWindow_Show(AppState& app, const QString& folder, QWidget* mainWindow);
// Closes the upload window of mainWindow, unless an upload is running.
void UploadWindow_Close(QWidget* mainWindow);
