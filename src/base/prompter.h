#pragma once

#include "base/result.h"

#include <QString>
#include <QStringList>

#include <optional>

// The one way Pelmark reaches the user. The application answers with Qt dialogs,
// pelmark-cli with the console, and the tests with a scripted fake, so every
// operation runs the same code whoever sits at the other end.
class Prompter
{
  public:
    enum class Icon
    {
        None,
        Critical,
        Question,
        Warning,
        Information
    };
    enum class Buttons
    {
        Ok,
        OkCancel,
        AbortRetryIgnore,
        YesNoCancel,
        YesNo,
        RetryCancel
    };
    enum class Answer
    {
        Ok,
        Cancel,
        Abort,
        Retry,
        Ignore,
        Yes,
        No
    };

    virtual ~Prompter() = default;

    // A modal message box. defaultButton counts the buttons from 1, left to right.
    virtual Answer message(Icon icon, Buttons buttons, int defaultButton, const QString& title,
                           const QString& text) = 0;
    // An input box; nullopt when the user cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // An input box for a secret (a passphrase): what is typed is not shown.
    // nullopt when the user cancels, or where no one can type one unseen.
    virtual std::optional<QString> secret(const QString& prompt, const QString& title)
    {
        (void)prompt;
        (void)title;
        return std::nullopt;
    }
    // File dialogs; an empty result (or list) when the user cancels.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QStringList openFiles(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& path, const QString& filter) = 0;
    // Return after the given seconds, keeping the program responsive meanwhile.
    virtual void wait(double seconds) = 0;

    // A text file the program would open in the external text viewer. True
    // when this prompter showed it itself (the console prints its path), so no
    // desktop program is started; false leaves it to the viewer.
    virtual bool presentTextFile(const QString& path)
    {
        (void)path;
        return false;
    }

    // Shorthand for the most common box: one OK button.
    void inform(Icon icon, const QString& title, const QString& text)
    {
        message(icon, Buttons::Ok, 1, title, text);
    }

    static QList<Answer> answersOf(Buttons buttons);
    // The answer of the default button (1-based; out of range counts as the first).
    static Answer defaultAnswer(Buttons buttons, int defaultButton);
    static QString answerName(Answer answer);
};

// The one way a failed operation is told to the user: a warning box titled
// title, with what (the thing that was not done) and the failure's reason
// under it. Nothing is shown for a result that went well. Returns result.ok.
bool Result_Report(Prompter& prompter, const QString& title, const QString& what, const Result<>& result);
