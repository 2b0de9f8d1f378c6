#pragma once

#include "base/prompter.h"

#include <QList>
#include <QQueue>

#include <functional>

// The tests' prompter: records every message and answers from a queue. With
// the queue empty a question gets its default button. Waits pass no real time:
// they add to a clock the test can read.
class FakePrompter final : public Prompter
{
  public:
    struct Message
    {
        Icon icon;
        Buttons buttons;
        int defaultButton;
        QString title;
        QString text;
        Answer answer;
    };

    Answer message(Icon icon, Buttons buttons, int defaultButton, const QString& title,
                   const QString& text) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    // Answered from inputs too (nullopt when empty); the prompt goes to inputPrompts.
    std::optional<QString> secret(const QString& prompt, const QString& title) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& path, const QString& filter) override;
    void wait(double seconds) override;

    // Answers for the next questions, in order.
    QQueue<Answer> answers;
    // Answers for input boxes: a value, or nullopt for Cancel.
    QQueue<std::optional<QString>> inputs;
    // Results of the file dialogs.
    QQueue<QStringList> files;

    QList<Message> messages;
    QStringList inputPrompts;
    // The path each save dialog was opened with (folder and proposed name).
    QStringList saveDialogPaths;
    double waitedSeconds = 0;
    // Runs when a message box comes up, before it is answered: what the
    // user might do while the box is shown.
    std::function<void()> onMessage;

    QStringList titles() const;
    void clear();
};
