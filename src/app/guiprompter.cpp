#include "app/guiprompter.h"

#include "base/helpers.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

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

} // namespace

QWidget* GuiPrompter::parentWindow() { return QApplication::activeWindow(); }

Prompter::Answer GuiPrompter::message(Icon icon, Buttons buttons, int defaultButton, const QString& title,
                                      const QString& text)
{
    const QList<Answer> answers = answersOf(buttons);
    QMessageBox box(parentWindow());
    box.setIcon(boxIcon(icon));
    box.setWindowTitle(title); // titles keep their leading blank
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QMessageBox::StandardButtons set;
    for (const Answer a : answers)
        set |= standardButton(a);
    box.setStandardButtons(set);
    box.setDefaultButton(standardButton(defaultAnswer(buttons, defaultButton)));
    if (answers.contains(Answer::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    const int result = box.exec();
    for (const Answer a : answers)
        if (result == standardButton(a))
            return a;
    // Closed without a button: as Escape would answer.
    return answers.contains(Answer::Cancel) ? Answer::Cancel : answers.last();
}

std::optional<QString> GuiPrompter::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog box(parentWindow());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    // The window manager draws the title in its bar beside its buttons; a box
    // only as wide as its field cuts a long title short. Window titles are
    // bold on most desktops; the buttons and the icon take about 120 pixels.
    QFont bold = box.font();
    bold.setBold(true);
    const int width = std::max(box.sizeHint().width(), QFontMetrics(bold).horizontalAdvance(title) + 140);
    box.setMinimumWidth(width);
    box.resize(width, box.sizeHint().height());
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString GuiPrompter::openFile(const QString& title, const QString& folder, const QString& filter)
{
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

void GuiPrompter::yield() { QApplication::processEvents(); }

void GuiPrompter::wait(double seconds) { Wait_RealSeconds(seconds); }
