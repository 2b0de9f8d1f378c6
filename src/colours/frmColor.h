#pragma once

#include <QWidget>

class AppState;
class ColourReference;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The colour reference window: the fourteen colours of the program and the web
// layout with their values, a try-out of text and background colours and a
// converter from web values to the program notation. The work is done by
// ColourReference; the window shows it and puts copied values on the
// clipboard. Modeless; it deletes itself when closed, so create it with new.
class frmColor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmColor)

  public:
    explicit frmColor(AppState& app, QWidget* parent = nullptr);
    ~frmColor() override;

    ColourReference& model() const { return *m_model; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildRows();
    void buildConverter();
    void show_State();
    void cmdHuevane_Click();

    AppState& m_app;
    ColourReference* m_model;

    QLabel* m_lblColorTitel[4] = {};
    QList<QLabel*> m_lblColors;
    QFrame* m_PanelColor = nullptr;
    QList<QLabel*> m_lblColorName;
    QList<QLabel*> m_lblColorVB;
    QList<QLabel*> m_lblColorWEB;

    QLabel* m_lblConversionTitle = nullptr;
    QLabel* m_lblColorsSample = nullptr;
    QLabel* m_LabellblEnter = nullptr;
    QLineEdit* m_txtConvertHeXColorValues = nullptr;
    QLabel* m_lbnConversion[4] = {};
    QLabel* m_lblConvertValue[4] = {};
    QLabel* m_lblSelColor[2] = {};
    QLabel* m_lblColorValue[2] = {};
    QPushButton* m_cmdHuevane = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
