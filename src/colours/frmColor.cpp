/*
 * Builds the colour window from fixed positions in twips and keeps it a thin view over a
 * ColourReference model that it owns as a child. eventFilter passes mouse presses on samples and
 * value labels to the model, and the entry box forwards edits and Enter. Every changed() signal
 * repaints all labels from the model's getters in show_State. Only the lambdas connected to
 * copyRequested and entryFilled touch the clipboard and the entry box's focus. The widget lists
 * are filled in table order, so a label's index in its list is the table row handed to the model.
 * Both builders must run before the first show_State, which reads every widget they make.
 */
#include "colours/frmColor.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "base/helpers.h"
#include "colours/colours.h"
#include "platform/launcher.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// The window's place in twips: the rows of the table on top, the converter,
// the chosen colours and the buttons in a band below them.
constexpr int kRowTop = 420;
// One row every 420 twips from 420, so row i's sample starts at 420 + 420 x i and row 13's at
// 5880.
constexpr int kRowStep = 420;
constexpr int kSampleLeft = 120;
constexpr int kSampleWidth = 3915;
// 185 twips wider than a normal sample: from its left at 120 the wide one reaches 4220, 80 twips
// past the panel's left edge at 4140.
constexpr int kSampleWideWidth = 4100;
constexpr int kSampleHeight = 360;
constexpr int kPanelLeft = 4140;
constexpr int kPanelWidth = 5820;
// 420 + 14 x 420 + 60 = 6360, which is 60 twips below the panel's bottom at 360 + 5940 = 6300.
constexpr int kBandTop = kRowTop + 14 * kRowStep + 60;

QFont Font_Console(double points)
{
    // setFamilies tries the names in order and takes the first one installed; the Monospace hint
    // picks a fixed-width font when none of them is.
    QFont font;
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(points);
    return font;
}

void setColours(QWidget* widget, const QString& text, const QString& back)
{
    // Starts from the widget's current palette, so a colour passed empty keeps whatever the widget
    // had.
    QPalette palette = widget->palette();
    if (!text.isEmpty())
        palette.setColor(QPalette::WindowText, QColor(text));
    if (!back.isEmpty())
        palette.setColor(QPalette::Window, QColor(back));
    // With no background the fill is turned off and the parent shows through; show_State uses this
    // for a clipboard label with nothing copied.
    widget->setAutoFillBackground(!back.isEmpty());
    widget->setPalette(palette);
}

} // namespace

frmColor::frmColor(AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_app(app), m_model(new ColourReference(this))
{
    setObjectName(QStringLiteral("frmColor"));
    // The model is a child of the window, so closing the window deletes both.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Font and Back Colors Used in Program and Web"));
    // The band under the table needs a little more room than the old window
    // had: four lines of values and two buttons.
    setFixedSize(tw(10080), tw(kBandTop + 1620));
    setFont(Font_Of(QStringLiteral("Arial"), 8.25));
    setColours(this, QString(), QStringLiteral("#F0F0F0"));

    // Both builders must run before the connections and show_State, which read every widget and
    // list they fill.
    buildRows();
    buildConverter();

    // Each change in the model repaints the whole window; nothing is updated piecemeal.
    connect(m_model, &ColourReference::changed, this, &frmColor::show_State);
    connect(m_model, &ColourReference::copyRequested, this,
            [](const QString& text) { QGuiApplication::clipboard()->setText(text); });
    connect(m_model, &ColourReference::entryFilled, this, [this](const QString& text) {
        // setText does not emit textEdited, so filling the box here does not reach entryEdited.
        m_txtConvertHeXColorValues->setText(text);
        m_txtConvertHeXColorValues->setFocus();
    });
    show_State();

    // Centred on the primary screen's available area. With no primary screen the window keeps its
    // default place.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    Window_FollowDesktop(this);
}

frmColor::~frmColor() = default;

void frmColor::buildRows()
{
    const QFont bold = Font_Of(QStringLiteral("Arial"), 8.25, true);
    const QString valueTip = QStringLiteral(" Click to Copy value to Clipboard and 'Enter Value' Field ");
    struct Title
    {
        const char* text;
        int left;
        const char* tip;
    };
    const Title titles[4] = {
        {"Font & Background Color Samples", kSampleLeft, " Click = ForeColor, Shift-Click = BackColor "},
        {"VB Constant Name", kPanelLeft + 120, ""},
        {"VB Value", kPanelLeft + 2640, " Click to Copy value to Clipboard and 'Enter Value' Field "},
        {"Web Value", kPanelLeft + 4500, " Click to Copy value to Clipboard and 'Enter Value' Field "},
    };
    for (int i = 0; i < 4; ++i) {
        // Title 0 spans the sample column; the others are 2400 wide. Their lefts, the panel's left
        // plus 120, 2640 and 4500, match the value columns inside the panel, so each heading sits
        // over its column.
        m_lblColorTitel[i] =
            Label_Make(this, Control_IndexedName("lblColorTitel", i), QString::fromLatin1(titles[i].text),
                       twipsRect(titles[i].left, 90, i == 0 ? kSampleWidth : 2400, 270));
        m_lblColorTitel[i]->setFont(bold);
        m_lblColorTitel[i]->setToolTip(QString::fromLatin1(titles[i].tip));
    }

    m_PanelColor = new QFrame(this);
    m_PanelColor->setObjectName(QStringLiteral("PanelColor"));
    m_PanelColor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Starts 60 twips above the first row and is 14 rows plus 60 tall: from 360 to 6300.
    m_PanelColor->setGeometry(twipsRect(kPanelLeft, kRowTop - 60, kPanelWidth, 14 * kRowStep + 60));

    const QFont console = Font_Console(9);
    const QList<ColourRow>& table = ColourTable();
    for (int i = 0; i < table.size(); ++i) {
        const ColourRow& row = table.at(i);
        const int top = kRowTop + i * kRowStep;
        QLabel* sample = Label_Make(this, Control_IndexedName("lblColors", i), QString(),
                                    twipsRect(kSampleLeft, top, kSampleWidth, kSampleHeight));
        sample->setToolTip(QStringLiteral(" Click: Set Foreground,  Shift-Click: Set Background"));
        sample->setFrameStyle(QFrame::Box | QFrame::Plain);
        setColours(sample, QString(), Colour_FromBgr(row.sampleBgr));
        // Samples, program values and web values get the filter. Name labels do not, so clicking a
        // name does nothing.
        sample->installEventFilter(this);
        // Appended in table order: a label's index in these lists is the table row that
        // eventFilter hands to the model.
        m_lblColors.append(sample);

        // The rows inside the panel, at the height of their samples.
        const int inPanel = top - (kRowTop - 60) + 45;
        // For row 0: 420 - 360 + 45 = 105 inside the panel, which is 465 on the window and 45
        // below the sample's top. Each further row adds 420.
        QLabel* name = Label_Make(m_PanelColor, Control_IndexedName("lblColorName", i), row.name,
                                  twipsRect(120, inPanel, 2450, 300));
        QLabel* program = Label_Make(m_PanelColor, Control_IndexedName("lblColorVB", i), row.programValue,
                                     twipsRect(2640, inPanel, 1800, 300));
        QLabel* web = Label_Make(m_PanelColor, Control_IndexedName("lblColorWEB", i), row.webValue,
                                 twipsRect(4500, inPanel, 1200, 300));
        for (QLabel* label : {name, program, web})
            label->setFont(console);
        for (QLabel* label : {program, web}) {
            label->setToolTip(valueTip);
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
        }
        m_lblColorName.append(name);
        m_lblColorVB.append(program);
        m_lblColorWEB.append(web);
    }
}

void frmColor::buildConverter()
{
    const int top = kBandTop;
    const int line = 360;
    m_lblConversionTitle =
        Label_Make(this, QStringLiteral("lblConversionTitle"), QStringLiteral("Convert Web & VB Codes :"),
                   twipsRect(120, top + 60, 3000, 270));
    m_lblConversionTitle->setFont(Font_Of(QStringLiteral("Arial"), 8.25, true));

    m_LabellblEnter = Label_Make(this, QStringLiteral("LabellblEnter"), QStringLiteral("Enter Value:"),
                                 twipsRect(120, top + line + 90, 1050, 270));
    m_txtConvertHeXColorValues = new QLineEdit(this);
    m_txtConvertHeXColorValues->setObjectName(QStringLiteral("txtConvertHeXColorValues"));
    m_txtConvertHeXColorValues->setGeometry(twipsRect(1200, top + line + 30, 1200, 360));
    // Matches the six digits entryEnter converts; the model still checks the length itself.
    m_txtConvertHeXColorValues->setMaxLength(6);
    m_txtConvertHeXColorValues->setAlignment(Qt::AlignCenter);
    m_txtConvertHeXColorValues->setFont(Font_Console(9.75));
    m_txtConvertHeXColorValues->setToolTip(QStringLiteral(" Change value and press [Enter]"));
    connect(m_txtConvertHeXColorValues, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only for the user's edits, not for the setText below, so this handler
        // does not call itself.
        m_model->entryEdited(text);
        // Letters are shown as capitals; the cursor stays where the user typed.
        const int cursor = m_txtConvertHeXColorValues->cursorPosition();
        // setText moves the cursor to the end, so its position is saved beforehand and put back
        // afterwards.
        m_txtConvertHeXColorValues->setText(m_model->entryText());
        m_txtConvertHeXColorValues->setCursorPosition(cursor);
    });
    // Enter goes straight to the model, where a length other than six does nothing.
    connect(m_txtConvertHeXColorValues, &QLineEdit::returnPressed, m_model, &ColourReference::entryEnter);

    m_lblColorsSample =
        Label_Make(this, QStringLiteral("lblColorsSample"), QString(), twipsRect(2520, top + 60, 900, 1140));
    m_lblColorsSample->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblColorsSample->setToolTip(QStringLiteral(" Color Sample "));

    // Web value, program value, name and clipboard, one a line.
    const char* captions[4] = {"Web Value = ", "VB Value = ", "VB Name = ", "Clipboard = "};
    for (int i = 0; i < 4; ++i) {
        // Lines are 360 twips apart: web, program, name and clipboard sit at top + 60, 420, 780
        // and 1140.
        const int y = top + 60 + i * line;
        m_lbnConversion[i] = Label_Make(this, Control_IndexedName("lbnConversion", i),
                                        QString::fromLatin1(captions[i]), twipsRect(3600, y, 1200, 300));
        m_lbnConversion[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lblConvertValue[i] = Label_Make(this, Control_IndexedName("lblConvertValue", i),
                                          QStringLiteral("?"), twipsRect(4860, y, 1800, 300));
        m_lblConvertValue[i]->setFont(Font_Console(9));
        // All four are filtered, but the model ignores clicks on 2 and 3; only 0 and 1 get the
        // hand cursor below.
        m_lblConvertValue[i]->installEventFilter(this);
    }
    for (int i : {0, 1}) {
        m_lblConvertValue[i]->setToolTip(QStringLiteral(" Click to Copy value to Clipboard "));
        m_lblConvertValue[i]->setCursor(Qt::PointingHandCursor);
    }
    m_lblConvertValue[3]->setToolTip(QStringLiteral(" The value last copied to the clipboard "));

    const char* selected[2] = {"ForeColor = ", "BackColor = "};
    for (int i = 0; i < 2; ++i) {
        // ForeColor and BackColor share the first two lines of the converted values, in the column
        // to their right.
        const int y = top + 60 + i * line;
        m_lblSelColor[i] = Label_Make(this, Control_IndexedName("lblSelColor", i),
                                      QString::fromLatin1(selected[i]), twipsRect(6780, y, 1050, 300));
        m_lblSelColor[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lblColorValue[i] = Label_Make(this, Control_IndexedName("lblColorValue", i), QString(),
                                        twipsRect(7860, y, 2100, 300));
        m_lblColorValue[i]->setFont(Font_Of(QStringLiteral("Arial"), 8.25, true));
    }

    m_cmdHuevane = new QPushButton(QStringLiteral("Open Advanced Color Editor"), this);
    m_cmdHuevane->setObjectName(QStringLiteral("cmdHuevane"));
    m_cmdHuevane->setToolTip(QStringLiteral(" Open Huevane - an advanced program for color management "));
    // Third line of the right column. Close sits one line and 60 twips lower, at top + 1200, and
    // ends at top + 1560, inside the 1620 the window's height leaves for the band.
    m_cmdHuevane->setGeometry(twipsRect(6780, top + 60 + 2 * line, 3180, 360));
    connect(m_cmdHuevane, &QPushButton::clicked, this, &frmColor::cmdHuevane_Click);

    m_cmdClose = new QPushButton(QStringLiteral("Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setGeometry(twipsRect(6780, top + 60 + 3 * line + 60, 3180, 360));
    // With WA_DeleteOnClose, closing deletes the window and its model.
    connect(m_cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmColor::show_State()
{
    const ColourReference& state = *m_model;
    for (int i = 0; i < m_lblColors.size(); ++i) {
        QLabel* sample = m_lblColors.at(i);
        // Only the row of the last modifier click is wide; -1 matches none.
        const bool wide = i == state.wideSample();
        sample->setFrameStyle(wide ? QFrame::NoFrame : (QFrame::Box | QFrame::Plain));
        // resize keeps the left and top, so the wider sample grows to the right.
        sample->resize(tw(wide ? kSampleWideWidth : kSampleWidth), tw(kSampleHeight));
    }
    // All three columns take the chosen text and background colours, and the panel takes the
    // background, so every row previews the pair.
    for (const QList<QLabel*>* column : {&m_lblColorName, &m_lblColorVB, &m_lblColorWEB})
        for (QLabel* label : *column)
            setColours(label, state.foreColour(), state.backColour());
    setColours(m_PanelColor, QString(), state.backColour());

    m_lblColorValue[0]->setText(state.foreName());
    m_lblColorValue[1]->setText(state.backName());
    for (int i = 0; i < 4; ++i)
        m_lblConvertValue[i]->setText(state.convertedValue(i));
    switch (state.clipboardLook()) {
    case ColourReference::ClipboardLook::None:
        // An empty background turns the label's fill off through setColours.
        setColours(m_lblConvertValue[3], QString(), QString());
        break;
    case ColourReference::ClipboardLook::Fresh:
        setColours(m_lblConvertValue[3], QString(), QStringLiteral("#FFFF00"));
        break;
    case ColourReference::ClipboardLook::Stale:
        setColours(m_lblConvertValue[3], QString(), QStringLiteral("#E0E0E0"));
        break;
    }
    setColours(m_lblColorsSample, QString(), state.sampleColour());
    // Six characters that are no web value show in red until they change.
    QPalette entry = m_txtConvertHeXColorValues->palette();
    // Dark red while entryWrong is set; entryEdited clears it on the next change.
    entry.setColor(QPalette::Text, state.entryWrong() ? QColor(0xC0, 0, 0) : QColor(Qt::black));
    m_txtConvertHeXColorValues->setPalette(entry);
    // setText would move the cursor to the end, so the box is rewritten only when its text differs
    // from the model's, for example after a row click.
    if (m_txtConvertHeXColorValues->text() != state.entryText())
        m_txtConvertHeXColorValues->setText(state.entryText());
}

void frmColor::cmdHuevane_Click()
{
    // A missing editor is told by ColorEditor_Start; the window stays.
    static_cast<void>(ColorEditor_Start(m_app));
}

bool frmColor::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses are handled; releases, moves and all other events pass on as usual.
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Each label was appended to just one list, so the first list that finds the widget gives its
    // only row.
    if (const int row = m_lblColors.indexOf(watched); row >= 0) {
        // Shift, or any other modifier key, chooses the background.
        m_model->sampleClick(row, mouse->modifiers() != Qt::NoModifier);
        // Returning true consumes the press, so the label itself never sees it.
        return true;
    }
    if (const int row = m_lblColorVB.indexOf(watched); row >= 0) {
        m_model->programValueClick(row);
        return true;
    }
    if (const int row = m_lblColorWEB.indexOf(watched); row >= 0) {
        m_model->webValueClick(row);
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (watched == m_lblConvertValue[i]) {
            m_model->convertedValueClick(i);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
