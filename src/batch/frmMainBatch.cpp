// The main window's batch tools: the batch panel (file titles), the date-time
// panel, the image list's "Add New Files" and "Detete Files" buttons with
// their pop-up entries, the separator and colour buttons and the audio
// playback. The work is done in src/batch; these handlers show it.

#include "app/appstate.h"
#include "app/batchcalls.h"
#include "app/frmMain.h"
#include "app/guilook.h"
#include "app/mainwindowstate.h"
#include "app/navigation.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "batch/datetime.h"
#include "batch/filetitles.h"
#include "batch/guiaudio.h"
#include "batch/separator.h"
#include "platform/textfile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

using Text::kCrLf;
// kGrey is the background of every button built in the batch and date-time panels; kCyan is used
// only by the separator button.
const QString kGrey = QStringLiteral("#E0E0E0");
const QString kCyan = QStringLiteral("#D8FAFA");

} // namespace

// Builds and wires the controls of the batch panel and the date-time panel. m_optFront0,
// m_optFront1 and m_lblHelp must already exist, because they are only positioned here. Everything
// else is created here, including optFront(2), the text box, the buttons, the progress bar and the
// audio controls. m_txtNewDate and m_txtNewTime must exist before chkDateFromPhoto is first
// toggled.
void frmMain::buildBatchControls()
{
    const QFont verdana = Font_Of(QStringLiteral("Verdana"), 8.25);

    // --- Batch panel: file titles -----------------------------------------------
    m_Frame1 = new QFrame(m_panelBatch);
    m_Frame1->setObjectName(QStringLiteral("Frame1"));
    m_Frame1->setFrameShape(QFrame::StyledPanel);
    m_Frame1->setToolTip(QStringLiteral("Edit the parts of file title from left or right "));
    m_Frame1->setGeometry(twipsRect(60, 60, 2640, 1040));
    // The frame is created after the radio buttons it surrounds. Lowering it to the bottom of the
    // panel's stacking order keeps those buttons drawn above it and clickable.
    m_Frame1->lower();
    m_optFront0->setGeometry(twipsRect(150, 120, 2400, 300));
    m_optFront1->setGeometry(twipsRect(150, 420, 2400, 300));
    m_optFront2 = new QRadioButton(QStringLiteral("Remove WORD"), m_panelBatch);
    m_optFront2->setObjectName(QStringLiteral("optFront(2)"));
    m_optFront2->setToolTip(QStringLiteral(" Remove single word in file title "));
    m_optFront2->setGeometry(twipsRect(150, 720, 2400, 300));
    // The loop index is the optFront index handed to optFront_Click, which casts it to TitleSide:
    // 0 Left, 1 Right, 2 Word.
    QRadioButton* options[] = {m_optFront0, m_optFront1, m_optFront2};
    for (int i = 0; i < 3; ++i)
        connect(options[i], &QRadioButton::clicked, this, [this, i] { optFront_Click(i); });

    Label_Make(m_panelBatch, QStringLiteral("Label1"), QStringLiteral("Characters to Add / Remove"),
               twipsRect(2900, 90, 2900, 270));
    m_txtEditFileTitle = new QLineEdit(m_panelBatch);
    m_txtEditFileTitle->setObjectName(QStringLiteral("txtEditFileTitle"));
    m_txtEditFileTitle->setGeometry(twipsRect(2900, 360, 2900, 330));
    m_txtEditFileTitle->setAlignment(Qt::AlignCenter);
    m_txtEditFileTitle->setFont(verdana);
    // Caps the Add/Remove text at 20 characters; this is also the text FileTitle_Counter reads for
    // a "#" counter.
    m_txtEditFileTitle->setMaxLength(20);
    connect(m_txtEditFileTitle, &QLineEdit::textEdited, this, &frmMain::txtEditFileTitle_Edited);

    // index is both the cmdAction slot and the operation number passed on to
    // FileTitleAction_Click. left is the button's horizontal position.
    struct ActionButton
    {
        int index;
        int left;
        const char* caption;
        const char* tip;
    };
    // The array is in on-screen order, not index order: Format (index 3) sits left of Undo (index
    // 2). The lefts step by 730, which is the 710 width plus a 20 gap: 2900, 3630, 4360, 5090.
    const ActionButton actions[] = {
        {0, 2900, "Add", " Append selected characters to file titles "},
        {1, 3630, "Remove", " Remove selected characters from file titles "},
        {3, 4360, "Format", " First character upper case, rest lower case "},
        {2, 5090, "Undo", " Undo batch changes (max 10 operations) "},
    };
    for (const ActionButton& a : actions) {
        m_cmdAction[a.index] = Button_Make(m_panelBatch, Control_IndexedName("cmdAction", a.index),
                                           QString::fromLatin1(a.caption), QString::fromLatin1(a.tip), kGrey,
                                           twipsRect(a.left, 780, 710, 330));
        // Captures the button's own index by value, so the Format button calls cmdAction_Click(3),
        // not its array position 2.
        connect(m_cmdAction[a.index], &QPushButton::clicked, this,
                [this, i = a.index] { cmdAction_Click(i); });
    }

    m_progress = new QProgressBar(m_panelBatch);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setToolTip(QStringLiteral(" Renaming progress "));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(twipsRect(2900, 1200, 2900, 210));
    // The bar follows BatchTools' progressChanged signal while a rename operation runs; it starts
    // at 0 in a 0 to 100 range and shows no text.
    connect(&m_app.batch, &BatchTools::progressChanged, m_progress, &QProgressBar::setValue);

    m_lblHelp->setGeometry(twipsRect(150, 1440, 5700, 650));
    m_lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_cmdDateTime_DT =
        Button_Make(m_panelBatch, QStringLiteral("cmdDateTime_DT"), QStringLiteral("Date && Time"),
                    QStringLiteral(" Switch to Date Time mode "), kGrey, twipsRect(150, 2160, 1400, 330));
    connect(m_cmdDateTime_DT, &QPushButton::clicked, this, &frmMain::cmdDateTime_DT_Click);

    // Audio: shown when the current file of the list is an audio file.
    m_cmdPlaySelected = Button_Make(m_panelBatch, QStringLiteral("cmdPlaySelected"),
                                    QStringLiteral("Play Selected Audio Files"), QString(), kGrey,
                                    twipsRect(1700, 2160, 2300, 330));
    m_Slider1 = new QSlider(Qt::Horizontal, m_panelBatch);
    m_Slider1->setObjectName(QStringLiteral("Slider1"));
    m_Slider1->setRange(0, 100);
    m_Slider1->setValue(50);
    m_Slider1->setToolTip(QStringLiteral(" Volume "));
    m_Slider1->setGeometry(twipsRect(4150, 2175, 1700, 300));
    m_cmdPlaySelected->hide();
    m_Slider1->hide();
    // The playback object is parented to the window, which owns it; all its signals are connected
    // just below.
    m_audio = new AudioPlayback(this);
    connect(m_cmdPlaySelected, &QPushButton::clicked, this, &frmMain::cmdPlaySelected_Click);
    connect(m_Slider1, &QSlider::valueChanged, m_audio, &AudioPlayback::setVolume);
    connect(m_audio, &AudioPlayback::fileStarted, this, [this](const QString& path) {
        // chopped(4) removes the last four characters of the file name, so "song.mp3" shows as "
        // Playing: song".
        m_app.InfoLine.setText(QStringLiteral(" Playing: ") + QFileInfo(path).fileName().chopped(4));
        // Stores the status line's revision right after writing the playing text, so the finished
        // handler can tell whether that text is still what is shown.
        m_app.batch.PlayingStatusRevision = m_app.InfoLine.revision();
    });
    connect(m_audio, &AudioPlayback::fileEnded, this, [this](const QString& path) {
        // indexOf gives -1 when the file is no longer in the list; nothing is unselected then.
        // Otherwise the finished file's row loses its selection.
        const int row = int(m_app.File1.items().indexOf(QFileInfo(path).fileName()));
        if (row >= 0)
            m_app.File1.setSelected(row, false);
    });
    connect(m_audio, &AudioPlayback::failed, this,
            [this](const QString& message) { m_app.InfoLine.setText(message); });
    connect(m_audio, &AudioPlayback::finished, this, [this] {
        m_app.batch.AudioPlaying = false;
        m_cmdPlaySelected->setText(QStringLiteral("Play Selected Audio Files"));
        m_cmdPlaySelected->hide();
        m_Slider1->hide();
        // Clears the status line only when its revision still equals the one stored with the last
        // "Playing:" text; otherwise whatever it now shows is kept.
        if (m_app.InfoLine.revision() == m_app.batch.PlayingStatusRevision)
            m_app.InfoLine.setText(QString());
    });

    // --- Date-time panel ------------------------------------------------------------
    auto* label3 =
        Label_Make(m_panelDateTime, QStringLiteral("Label3"), QStringLiteral("Current Date and Time Format:"),
                   twipsRect(150, 120, 2900, 300));
    label3->setFont(Font_Of(QStringLiteral("Tahoma"), 9, true));
    m_lblCurrentDateTime = Label_Make(m_panelDateTime, QStringLiteral("lblCurrentDateTime"), QString(),
                                      twipsRect(3000, 120, 2850, 300));
    m_lblCurrentDateTime->setFont(Font_Of(QStringLiteral("Verdana"), 9, true));
    m_lblCurrentDateTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_SetTextColour(m_lblCurrentDateTime, QStringLiteral("#800000"));
    auto* label6 =
        Label_Make(m_panelDateTime, QStringLiteral("Label6"),
                   QStringLiteral("Warning!    This operation cannot be undone. When entering new date "
                                  "and time values, use the displayed format."),
                   twipsRect(150, 1500, 5700, 480));
    label6->setWordWrap(true);
    Label_SetTextColour(label6, QStringLiteral("#000080"));
    m_chkDateFromPhoto = new QCheckBox(QStringLiteral("Take the date from the photo"), m_panelDateTime);
    m_chkDateFromPhoto->setObjectName(QStringLiteral("chkDateFromPhoto"));
    m_chkDateFromPhoto->setToolTip(
        QStringLiteral(" Set each selected JPEG file's date and time to the moment the photo was taken "));
    m_chkDateFromPhoto->setGeometry(twipsRect(3400, 580, 2580, 330));
    // While the photo date is chosen, the typed date and time boxes are disabled.
    // cmdDateTimeAction_Click still passes their text, but with StampSource::PhotoDate.
    connect(m_chkDateFromPhoto, &QCheckBox::toggled, this, [this](bool photo) {
        m_txtNewDate->setEnabled(!photo);
        m_txtNewTime->setEnabled(!photo);
    });

    struct DateButton
    {
        const char* name;
        const char* caption;
        const char* tip;
        int left;
        // A pointer to a frmMain member function, so connect can take each button's handler
        // straight from the table.
        void (frmMain::*handler)();
    };
    // The four buttons stand 1450 apart, which is the 1350 width plus a 100 gap, on the same row
    // as the batch panel's Date && Time button.
    const DateButton dateButtons[] = {
        {"cmdModeBatch_DT", "File Titles", " Switch to Batch mode ", 150, &frmMain::cmdModeBatch_DT_Click},
        {"cmdDateTimeClear", "Clear", " Clear selection ", 1600, &frmMain::cmdDateTimeClear_Click},
        {"cmdDateTimeSelAll", "Select All", " Select all files ", 3050, &frmMain::cmdDateTimeSelAll_Click},
        {"cmdDateTimeAction", "Action", " Change Date and Time stamp for all files ", 4500,
         &frmMain::cmdDateTimeAction_Click},
    };
    for (const DateButton& b : dateButtons) {
        QPushButton* button =
            Button_Make(m_panelDateTime, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                        QString::fromLatin1(b.tip), kGrey, twipsRect(b.left, 2160, 1350, 330));
        connect(button, &QPushButton::clicked, this, b.handler);
    }

    // The current file of the list: the audio buttons and the date label follow it.
    connect(&m_app.File1, &ListModel::listIndexChanged, this, &frmMain::File1_CurrentChanged);
}

// The two project-file buttons go on the image panel, with the delete button placed above the add
// button (top 1560 against 1920). The separator button goes on the window's client area instead.
void frmMain::buildFileButtons()
{
    constexpr int width = 1380;
    constexpr int height = 315;
    const QString yellow = QStringLiteral("#FFFFE5");
    QPushButton* add =
        Button_Make(m_panelImg, Control_IndexedName("cmdFile1Actions", 0), QStringLiteral("Add New Files"),
                    QStringLiteral(" Import new image file(s) to project "), yellow,
                    twipsRect(3060, 1920, width, height));
    QPushButton* remove =
        Button_Make(m_panelImg, Control_IndexedName("cmdFile1Actions", 1), QStringLiteral("Detete Files"),
                    QStringLiteral(" Delete highlighted image file(s) from project "), yellow,
                    twipsRect(3060, 1560, width, height));
    connect(add, &QPushButton::clicked, this, [this] { File1Actions_Add(m_app); });
    connect(remove, &QPushButton::clicked, this, [this] { File1Actions_Delete(m_app); });

    // On the window, below the panels, in image mode.
    m_cmdCreateSeparator = Button_Make(
        m_client, QStringLiteral("cmdCreateSeparator"), QStringLiteral("Create Slideshow Separator"),
        QStringLiteral(" Create separator text image  between slideshow images "), kCyan,
        twipsRect(3690, 6660, 2290, 315));
    connect(m_cmdCreateSeparator, &QPushButton::clicked, this, &frmMain::cmdCreateSeparator_Click);
}

// Every entry is inserted before entry 10, in the order 7, separator 8, 9, so they end up in that
// order ahead of it. If entry 10 is not found, before is null and Qt appends the entries at the
// end of the menu.
void frmMain::buildFilePopupEntries()
{
    // Entries 7 and 9 of the image file list's pop-up, in their place before
    // the separator of "Compare File List and Java File List...".
    QAction* before = m_popupfile1->findChild<QAction*>(Control_IndexedName("PopUpFile1Item", 10));
    // Each entry's lambda captures its own index by value, so entry 7 calls PopUpFile1Item_Click
    // with 7 and entry 9 with 9.
    const auto add = [this, before](int index, const QString& caption) {
        auto* action = new QAction(caption, m_popupfile1);
        action->setObjectName(Control_IndexedName("PopUpFile1Item", index));
        m_popupfile1->insertAction(before, action);
        connect(action, &QAction::triggered, this, [this, index] { PopUpFile1Item_Click(m_app, index); });
    };
    add(7, QStringLiteral("Add New Image File(s) To Project..."));
    QAction* separator = m_popupfile1->insertSeparator(before);
    separator->setObjectName(Control_IndexedName("PopUpFile1Item", 8));
    add(9, QStringLiteral("Delete Selected File(s) From Project..."));
}

// Switching to image mode stops any playback, so audio does not keep running once the batch
// panel's controls are out of view.
void frmMain::applyBatchModeLook(const ModeLook& look)
{
    m_cmdCreateSeparator->setVisible(look.slideshowButtonsVisible);
    if (look.imageMode && m_audio->isPlaying())
        m_audio->stop();
}

// Add (cmdAction(0)) is disabled while Word is chosen; per the title operations, only Remove works
// on a word.
void frmMain::optFront_Click(int index)
{
    m_app.InfoLine.setText(TitleSide_InfoText(TitleSide(index)));
    m_cmdAction[0]->setEnabled(index != 2);
}

// A change made through setText does not emit textEdited, so rewriting the text here does not call
// this handler again.
void frmMain::txtEditFileTitle_Edited(const QString& text)
{
    // Typed or pasted, every character goes through the same rule.
    QString accepted;
    // Each refused character before the cursor moves it back one place. Example: with 4
    // characters, the cursor at 3 and the character at position 1 refused, 3 characters remain and
    // the cursor goes to 2.
    int cursor = m_txtEditFileTitle->cursorPosition();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = EditFileTitle_Key(text.at(i));
        if (c.isNull()) {
            if (i < cursor)
                --cursor;
            continue;
        }
        accepted.append(c);
    }
    // This also runs when nothing was refused but a character changed case, since the accepted
    // text then differs from what was typed.
    if (accepted != text) {
        m_txtEditFileTitle->setText(accepted);
        m_txtEditFileTitle->setCursorPosition(qMax(0, cursor));
    }
}

// Word wins when optFront(2) is checked, then Right; Left is used otherwise, including when no
// option is checked.
void frmMain::cmdAction_Click(int index)
{
    const TitleSide side = m_optFront2->isChecked()   ? TitleSide::Word
                           : m_optFront1->isChecked() ? TitleSide::Right
                                                      : TitleSide::Left;
    // All four buttons stay disabled while the operation runs, including while its question is
    // open, so no second operation can be started from them.
    for (QPushButton* button : m_cmdAction)
        button->setEnabled(false);
    const TitleEditResult result = FileTitleAction_Click(m_app, index, side, m_txtEditFileTitle->text());
    for (QPushButton* button : m_cmdAction)
        button->setEnabled(true);
    // Keeps the text after Cancel or Undo (index 2). After Add, Remove or Format it is cleared,
    // even when the operation failed.
    if (!result.cancelled && index != 2)
        m_txtEditFileTitle->clear();
}

// Every selection is cleared before the date-time panel is shown, so that panel starts with no
// file selected.
void frmMain::cmdDateTime_DT_Click()
{
    m_app.File1.selectAll(false);
    m_panelImg->hide();
    m_panelBatch->hide();
    m_panelDateTime->show();
}

void frmMain::cmdModeBatch_DT_Click()
{
    m_panelImg->hide();
    m_panelDateTime->hide();
    m_panelBatch->show();
}

void frmMain::cmdDateTimeClear_Click()
{
    m_app.File1.selectAll(false);
    m_app.InfoLine.setText(QStringLiteral(" No files currently selected."));
    m_lblCurrentDateTime->clear();
}

void frmMain::cmdDateTimeSelAll_Click()
{
    m_app.File1.selectAll(true);
    m_app.InfoLine.setText(QStringLiteral(" All ") + QString::number(m_app.File1.count()) +
                           QStringLiteral(" files in this folder selected."));
    m_lblCurrentDateTime->clear();
}

void frmMain::cmdDateTimeAction_Click()
{
    DateTime_Action(m_app, m_txtNewDate->text(), m_txtNewTime->text(),
                    m_chkDateFromPhoto->isChecked() ? StampSource::PhotoDate : StampSource::TypedDateTime);
}

// Does nothing in image mode. The date label is filled only while the date-time panel is visible
// and the current item has a name; otherwise it is cleared.
void frmMain::File1_CurrentChanged(int index)
{
    if (m_app.ImageMode)
        return;
    const QString name = m_app.File1.item(index);
    // The date label shows the file's present stamp in the form the boxes use.
    if (m_panelDateTime->isVisible() && !name.isEmpty()) {
        // The file is located by joining the list's folder and the item name, and the label shows
        // its last-modified stamp in the system's short date and time forms.
        const QDateTime modified = QFileInfo(m_app.File1.path() + u'/' + name).lastModified();
        const QLocale locale = QLocale::system();
        m_lblCurrentDateTime->setText(locale.toString(modified.date(), QLocale::ShortFormat) + u' ' +
                                      locale.toString(modified.time(), QLocale::ShortFormat));
    } else {
        m_lblCurrentDateTime->clear();
    }
    // During playback the audio controls are left alone, so the Stop button stays visible even
    // when the new current file is not audio.
    if (m_audio->isPlaying())
        return;
    const bool audio = AudioFile_Is(name);
    m_cmdPlaySelected->setVisible(audio);
    m_Slider1->setVisible(audio);
}

void frmMain::cmdCreateSeparator_Click()
{
    CreateSeparator_Click(m_app);
}

// The same button starts and stops playback; the playing flag set below is cleared again by the
// finished handler.
void frmMain::cmdPlaySelected_Click()
{
    if (m_audio->isPlaying()) {
        // Stop ends the whole walk: a user who presses Stop wants silence.
        m_audio->stop();
        m_app.InfoLine.setText(QString());
        return;
    }
    // Only selected audio files are collected, in the order selectedRows returns them. The list
    // may be empty, and start's return then decides what happens.
    QStringList paths;
    for (const int row : m_app.File1.selectedRows())
        if (AudioFile_Is(m_app.File1.item(row)))
            paths.append(m_app.File1.path() + u'/' + m_app.File1.item(row));
    QString error;
    if (!m_audio->start(paths, m_Slider1->value(), &error)) {
        m_app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" AUDIO"),
                              error + QStringLiteral("     "));
        return;
    }
    // The playing flag and the Stop caption are set only after start succeeded; on failure the
    // button keeps its caption.
    m_app.batch.AudioPlaying = true;
    m_cmdPlaySelected->setText(QStringLiteral("Stop Playing Audio Files"));
}
