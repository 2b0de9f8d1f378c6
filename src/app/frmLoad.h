#pragma once

#include <QPointer>
#include <QWidget>

class AppState;
class frmMain;
class QLabel;
class QTimer;

// The splash window: it fades in, stays about four seconds, then loads and
// shows the main window and closes itself. A click skips the wait.
class frmLoad final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmLoad)

  public:
    explicit frmLoad(AppState& app, QWidget* parent = nullptr);
    ~frmLoad() override;

    // Starts the fade, shows the splash and starts the wait.
    void startUp();
    // One tick of the fade-in timer.
    void Timer1_Timer();
    // The wait is over: the main window is loaded and shown, the splash closes.
    void startupWaitEnded();

    // The main window once it is loaded (it deletes itself when closed).
    frmMain* mainWindow() const { return m_main.data(); }
    // The fade's stored opacity, 0-255.
    int opacity() const { return m_opacity; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    static QPixmap splashPicture(const QSize& size);
    // Loads (once) and shows the main window, then closes the splash.
    void finishStartUp(bool hideFirst);

    AppState& m_app;
    QPointer<frmMain> m_main;
    int m_opacity = 0;
    bool m_finished = false;

    QLabel* m_picture;
    QLabel* m_lblversion;
    QLabel* m_Label;
    QLabel* m_Label1;
    QLabel* m_lblprogress;
    QTimer* m_Timer1;
    QTimer* m_wait;
};
