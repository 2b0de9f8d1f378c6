/*
 * Lists each button set's answers in left-to-right order, so a 1-based default button resolves to
 * its answer; answerName gives a button's caption, and Result_Report turns a failed Result into
 * one warning box.
 */
#include "base/prompter.h"

#include "base/result.h"

QList<Prompter::Answer> Prompter::answersOf(Buttons buttons)
{
    // Each list follows the buttons' order on screen, which defaultAnswer indexes into.
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

Prompter::Answer Prompter::defaultAnswer(Buttons buttons, int defaultButton)
{
    const QList<Answer> answers = answersOf(buttons);
    // Out of range falls back to the first button: YesNo with 2 gives No, with 0 or 3 gives Yes.
    if (defaultButton < 1 || defaultButton > answers.size())
        return answers.first();
    return answers.at(defaultButton - 1);
}

QString Prompter::answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return QStringLiteral("Cancel");
    case Answer::Abort:
        return QStringLiteral("Abort");
    case Answer::Retry:
        return QStringLiteral("Retry");
    case Answer::Ignore:
        return QStringLiteral("Ignore");
    case Answer::Yes:
        return QStringLiteral("Yes");
    case Answer::No:
        return QStringLiteral("No");
    }
    return {};
}

bool Result_Report(Prompter& prompter, const QString& title, const QString& what, const Result<>& result)
{
    if (result.ok)
        return true;
    QString text = what;
    // The reason goes under a blank line; with no reason, only what is shown.
    if (!result.reason.isEmpty())
        text += QStringLiteral("     \r\n\r\n") + result.reason;
    prompter.inform(Prompter::Icon::Warning, title, text);
    return false;
}
