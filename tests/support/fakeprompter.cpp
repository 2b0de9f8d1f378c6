/*
 * Implements the test prompter. Each dialog call records what was asked and takes its reply from
 * the front of the matching queue, falling back to a default when that queue is empty. clear()
 * resets every record, every queue and the wait clock.
 */
#include "fakeprompter.h"

#include <QCoreApplication>

Prompter::Answer FakePrompter::message(Icon icon, Buttons buttons, int defaultButton, const QString& title,
                                       const QString& text)
{
    if (onMessage) {
        // A copy keeps the callable alive even if it assigns onMessage, which would otherwise
        // destroy the function while it runs.
        const std::function<void()> hook = onMessage; // the hook may replace itself
        hook();
    }
    Answer answer = answers.isEmpty() ? defaultAnswer(buttons, defaultButton) : answers.dequeue();
    messages.append({icon, buttons, defaultButton, title, text, answer});
    return answer;
}

std::optional<QString> FakePrompter::input(const QString& prompt, const QString&, const QString& defaultText)
{
    inputPrompts.append(prompt);
    if (inputs.isEmpty())
        return defaultText;
    return inputs.dequeue();
}

std::optional<QString> FakePrompter::secret(const QString& prompt, const QString&)
{
    inputPrompts.append(prompt);
    if (inputs.isEmpty())
        return std::nullopt;
    return inputs.dequeue();
}

QString FakePrompter::openFile(const QString&, const QString&, const QString&)
{
    if (files.isEmpty())
        return {};
    const QStringList f = files.dequeue();
    // An empty list in the queue stands for a cancelled dialog and gives an empty path.
    return f.isEmpty() ? QString() : f.first();
}

QStringList FakePrompter::openFiles(const QString&, const QString&, const QString&)
{
    return files.isEmpty() ? QStringList() : files.dequeue();
}

QString FakePrompter::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    saveDialogPaths.append(folder);
    // Save dialogs draw from the same files queue as open dialogs, taking the first path of the
    // next entry.
    return openFile(title, folder, filter);
}

void FakePrompter::wait(double seconds)
{
    waitedSeconds += seconds;
    QCoreApplication::processEvents();
}

QStringList FakePrompter::titles() const
{
    QStringList t;
    for (const Message& m : messages)
        t.append(m.title);
    return t;
}

void FakePrompter::clear()
{
    messages.clear();
    inputPrompts.clear();
    saveDialogPaths.clear();
    answers.clear();
    inputs.clear();
    files.clear();
    waitedSeconds = 0;
}
