#pragma once

#include <QWidget>

#include <memory>

class AppState;
class LegendEditor;
class QLabel;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The legend editor: every image of the slideshow with its legend in one
// table; a line's legend is edited in the text box, stored with Save Line
// and written into _jas.js with Update and Close. The work is LegendEditor's;
// the window shows its lines and passes the box's text.
class frmLegend final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmLegend)

  public:
    explicit frmLegend(AppState& app, QWidget* parent = nullptr);
    ~frmLegend() override;

    LegendEditor& editor() { return *m_editor; }
    // The window's event handlers, callable as the events would call them.
    void lineClicked(int row);
    void lineRightClicked(int row);
    void columnClicked(int column);
    void editButton(int index);
    void actionButton(int index);

    // The text box's text in edit form (CR LF line breaks).
    QString boxText() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void fillTable();
    void setBoxText(const QString& editText);
    void measure(const QString& normalColour);

    AppState& m_app;
    std::unique_ptr<LegendEditor> m_editor;
    bool m_filling = false;
    bool m_closeAccepted = false;

    QTreeWidget* m_lvwLegend = nullptr;
    QTextEdit* m_txtLegend = nullptr;
    QPushButton* m_cmdEdit[11] = {};
    QPushButton* m_cmdAction[4] = {};
    QLabel* m_lblFontSizeValue = nullptr;
    QLabel* m_lblWidthValue = nullptr;
    QLabel* m_lblNumLinesValue = nullptr;
    QLabel* m_lblNumChars = nullptr;
    QLabel* m_lblDummy = nullptr;
};

// The open legend editor window, or none.
frmLegend* LegendEditor_Window();
// Opens the legend editor, or brings the open one to the front.
frmLegend* LegendEditor_Show(AppState& app, QWidget* parent);
