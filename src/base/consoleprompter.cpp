/*
 * Answers the program's prompts at a console. Messages and input prompts are printed to the chosen
 * stream, questions are answered by the policy, and file dialogs answer empty. The message count
 * lets a caller see how many messages a run produced.
 */
#include "base/consoleprompter.h"

#include <QCoreApplication>

ConsolePrompter::ConsolePrompter(Policy policy, FILE* out) : m_policy(policy), m_out(out) {}

void ConsolePrompter::print(const QString& text)
{
    // CR LF pairs become LF before printing, and the stream is flushed after each text so it
    // appears at once.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs(t.toLocal8Bit().constData(), m_out);
    std::fflush(m_out);
}

Prompter::Answer ConsolePrompter::message(Icon, Buttons buttons, int defaultButton, const QString& title,
                                          const QString& text)
{
    ++m_messages;
    const QList<Answer> answers = answersOf(buttons);
    // The default button stands unless the policy picks another. Yes takes Yes, else Ok; No takes
    // No, else Cancel; a box offering neither keeps its default.
    Answer answer = defaultAnswer(buttons, defaultButton);
    if (m_policy == Policy::Yes) {
        if (answers.contains(Answer::Yes))
            answer = Answer::Yes;
        else if (answers.contains(Answer::Ok))
            answer = Answer::Ok;
    } else if (m_policy == Policy::No) {
        if (answers.contains(Answer::No))
            answer = Answer::No;
        else if (answers.contains(Answer::Cancel))
            answer = Answer::Cancel;
    }
    QString out = QStringLiteral("[%1]\n%2\n").arg(title.trimmed(), text.trimmed());
    // The chosen answer is printed only when there was a choice; a one-button box shows just its
    // title and text.
    if (answers.size() > 1)
        out += QStringLiteral("  -> %1\n").arg(answerName(answer));
    print(out);
    return answer;
}

std::optional<QString> ConsolePrompter::input(const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    print(QStringLiteral("[%1]\n%2\n  -> %3\n").arg(title.trimmed(), prompt.trimmed(), defaultText));
    // Under Policy::No an input counts as cancelled; otherwise the default text is accepted, which
    // is what the printed arrow shows.
    if (m_policy == Policy::No)
        return std::nullopt;
    return defaultText;
}

// Nobody can pick files at the console: the dialogs answer as if cancelled.
QString ConsolePrompter::openFile(const QString&, const QString&, const QString&)
{
    return {};
}
QStringList ConsolePrompter::openFiles(const QString&, const QString&, const QString&)
{
    return {};
}
QString ConsolePrompter::saveFile(const QString&, const QString&, const QString&)
{
    return {};
}

// The pauses exist so that a person can read the status line; at the console
// there is none to read, so the wait only lets events run.
void ConsolePrompter::wait(double)
{
    // Returns at once without sleeping; the seconds are ignored.
    QCoreApplication::processEvents();
}

bool ConsolePrompter::presentTextFile(const QString& path)
{
    print(QStringLiteral("Text file: ") + path + u'\n');
    return true;
}
