#pragma once

#include <QWidget>

class AppState;
class QTextBrowser;

// The built-in browser window: shows a local HTML page (the manual, a legend
// preview). Each caller sets the caption and, where it wants, the place and
// size, then shows a page. Closing it lets the main window's status line count
// the slideshow's files again.
class frmWeb final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmWeb)

  public:
    explicit frmWeb(AppState& app, QWidget* parent = nullptr);

    // Shows the local file filePath under caption. An empty geometry keeps the
    // window's size, centred on the screen.
    void showPage(const QString& caption, const QString& filePath, const QRect& geometry = QRect());
    QTextBrowser* browser() const { return m_WebBrowser; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AppState& m_app;
    QTextBrowser* m_WebBrowser;
};

// Lets the preview open its address in the default browser (the preview's
// logic only asks for it through session.addressRequested), for as long as
// context lives. Call once when the main window starts.
void Browser_InstallHooks(AppState& app, QObject* context);
