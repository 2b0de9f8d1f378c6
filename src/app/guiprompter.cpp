/*
 * Shows the prompter's questions as Qt dialogs parented to the application's active window.
 * message turns the button set into a list of answers and normalises CRLF breaks. Texts with more
 * than 24 line breaks or 2400 characters go to a scrolling dialog built here; shorter ones go to a
 * QMessageBox. Both paths widen the box to the bold title's width from TitleBar_Width, and both
 * answer Cancel, or else the last answer, when closed without a button. The input dialogs give no
 * value when rejected, and the file choices and the wait pass straight on to QFileDialog and
 * Wait_RealSeconds.
 */
#include "app/guiprompter.h"

#include "base/helpers.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The width a window needs for the window manager to show its whole title:
// titles are bold on most desktops, and the bar's buttons and icon take about
// 120 pixels beside it.
int TitleBar_Width(const QWidget& window, const QString& title)
{
    QFont bold = window.font();
    bold.setBold(true);
    // Example: a title 300 pixels wide in bold asks for 440; the 140 is 20 more than the roughly
    // 120 pixels of bar buttons and icon.
    return QFontMetrics(bold).horizontalAdvance(title) + 140;
}

// Every Answer maps to a different button, so message can map the box's result back to the Answer
// through this same function.
QMessageBox::StandardButton standardButton(Prompter::Answer answer)
{
    switch (answer) {
    case Prompter::Answer::Ok:
        return QMessageBox::Ok;
    case Prompter::Answer::Cancel:
        return QMessageBox::Cancel;
    case Prompter::Answer::Abort:
        return QMessageBox::Abort;
    case Prompter::Answer::Retry:
        return QMessageBox::Retry;
    case Prompter::Answer::Ignore:
        return QMessageBox::Ignore;
    case Prompter::Answer::Yes:
        return QMessageBox::Yes;
    case Prompter::Answer::No:
        return QMessageBox::No;
    }
    // Reached only for a value outside the enumerators.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::None:
        return QMessageBox::NoIcon;
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The long message is not a QMessageBox, so it draws the style's standard pixmap itself; None
// never gets here, since longMessage checks for it first.
QStyle::StandardPixmap iconPixmap(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Critical:
        return QStyle::SP_MessageBoxCritical;
    case Prompter::Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case Prompter::Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case Prompter::Icon::Information:
    case Prompter::Icon::None:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// A message too long for a message box (an upload's summary of hundreds of
// pictures, a list of files to delete) scrolls inside a box that fits on the
// screen, with its buttons always in reach.
bool Text_IsLong(const QString& text)
{
    // Example: 25 lines joined by 24 breaks stay in a message box; a 26th line, or a single line
    // of 2401 characters, moves to the scrolling box.
    return text.count(u'\n') > 24 || text.size() > 2400;
}

Prompter::Answer longMessage(QWidget* parent, Prompter::Icon icon, const QList<Prompter::Answer>& answers,
                             Prompter::Answer defaultAnswer, const QString& title, const QString& text)
{
    // The dialog is on the stack and exec blocks, so the button lambdas can capture box and chosen
    // by reference: the buttons die with the box before this function returns.
    QDialog box(parent);
    box.setObjectName(QStringLiteral("LongMessageBox"));
    box.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&box);
    auto* row = new QHBoxLayout;
    if (icon != Prompter::Icon::None) {
        auto* picture = new QLabel(&box);
        // The style's message box icon size, so the picture matches QMessageBox's icons.
        const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        picture->setPixmap(box.style()->standardIcon(iconPixmap(icon)).pixmap(side, side));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture);
    }
    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("LongMessageText"));
    view->setReadOnly(true);
    view->setPlainText(text);
    // Trimmed, since titles may keep a leading blank.
    view->setAccessibleName(title.trimmed());
    row->addWidget(view, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(&box);
    // Starts as the answer Escape or the close button gives, Cancel where offered, else the last
    // button; a button click overwrites it.
    Prompter::Answer chosen =
        answers.contains(Prompter::Answer::Cancel) ? Prompter::Answer::Cancel : answers.last();
    for (const Prompter::Answer a : answers) {
        // QMessageBox and QDialogButtonBox give their standard buttons the same values, so the
        // cast picks the matching button.
        QPushButton* b = buttons->addButton(QDialogButtonBox::StandardButton(int(standardButton(a))));
        // Each button records its own answer, so exec's return value is never read.
        QObject::connect(b, &QPushButton::clicked, &box, [&box, &chosen, a] {
            chosen = a;
            box.done(QDialog::Accepted);
        });
        if (a == defaultAnswer) {
            b->setDefault(true);
            b->setFocus();
        }
    }
    layout->addWidget(buttons);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen, a 1024 by 768 area stands in.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Example on a 1920 by 1080 area: a 2000-pixel line asks for 2120 and gets 1280; 100 lines at
    // 16 pixels ask for 1756 and get 720.
    box.resize(std::min(area.width() * 2 / 3, std::max({420, widest + 120, TitleBar_Width(box, title)})),
               std::min(area.height() * 2 / 3, metrics.lineSpacing() * int(text.count(u'\n') + 1) + 140));
    box.exec();
    return chosen;
}

} // namespace

QWidget* GuiPrompter::parentWindow()
{
    return QApplication::activeWindow();
}

Prompter::Answer GuiPrompter::message(Icon icon, Buttons buttons, int defaultButton, const QString& title,
                                      const QString& text)
{
    const QList<Answer> answers = answersOf(buttons);
    // Normalised first, so a Windows break counts as one character toward the 2400.
    const QString plain = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (Text_IsLong(plain))
        return longMessage(parentWindow(), icon, answers, defaultAnswer(buttons, defaultButton), title,
                           plain);
    QMessageBox box(parentWindow());
    box.setIcon(boxIcon(icon));
    box.setWindowTitle(title); // titles keep their leading blank
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QMessageBox::StandardButtons set;
    for (const Answer a : answers)
        set |= standardButton(a);
    box.setStandardButtons(set);
    box.setDefaultButton(standardButton(defaultAnswer(buttons, defaultButton)));
    // Escape answers Cancel only when it is offered; otherwise QMessageBox picks its own escape
    // button.
    if (answers.contains(Answer::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    // A short text makes a narrow box, and the window manager then cuts its
    // title (" WRON... ORD!"). QMessageBox sets its own size from its layout,
    // so the room for the title goes in as a spacer across the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(TitleBar_Width(box, title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    // exec returns the clicked standard button's value, which the loop maps back to its Answer.
    const int result = box.exec();
    for (const Answer a : answers)
        if (result == standardButton(a))
            return a;
    // Closed without a button: as Escape would answer.
    return answers.contains(Answer::Cancel) ? Answer::Cancel : answers.last();
}

std::optional<QString> GuiPrompter::secret(const QString& prompt, const QString& title)
{
    QInputDialog box(parentWindow());
    box.setInputMode(QInputDialog::TextInput);
    // Typed characters are hidden.
    box.setTextEchoMode(QLineEdit::Password);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    QFont bold = box.font();
    bold.setBold(true);
    // The same rule as TitleBar_Width, worked out inline: at least the dialog's own hint.
    const int width = std::max(box.sizeHint().width(), QFontMetrics(bold).horizontalAdvance(title) + 140);
    box.setMinimumWidth(width);
    box.resize(width, box.sizeHint().height());
    // Cancel gives nullopt, which differs from an empty entry's empty string.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

std::optional<QString> GuiPrompter::input(const QString& prompt, const QString& title,
                                          const QString& defaultText)
{
    QInputDialog box(parentWindow());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    // A box only as wide as its field would have its title cut short.
    const int width = std::max(box.sizeHint().width(), TitleBar_Width(box, title));
    // The minimum also keeps the user from narrowing the box until the title is cut.
    box.setMinimumWidth(width);
    box.resize(width, box.sizeHint().height());
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString GuiPrompter::openFile(const QString& title, const QString& folder, const QString& filter)
{
    // QFileDialog gives an empty string when the user cancels; the list and save versions do the
    // same.
    return QFileDialog::getOpenFileName(parentWindow(), title, folder, filter);
}

QStringList GuiPrompter::openFiles(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parentWindow(), title, folder, filter);
}

QString GuiPrompter::saveFile(const QString& title, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, path, filter);
}

void GuiPrompter::wait(double seconds)
{
    // Hands the time to Wait_RealSeconds.
    Wait_RealSeconds(seconds);
}
