#pragma once

#include "base/prompter.h"

#include <cstdio>

// The prompter of pelmark-cli: every message is printed as its title and text;
// questions take the default button unless the command line chose Yes or No.
class ConsolePrompter final : public Prompter
{
  public:
    enum class Policy
    {
        DefaultButton,
        Yes,
        No
    };

    explicit ConsolePrompter(Policy policy = Policy::DefaultButton, FILE* out = stdout);

    Answer message(Icon icon, Buttons buttons, int defaultButton, const QString& title,
                   const QString& text) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& path, const QString& filter) override;
    void wait(double seconds) override;
    // Prints the path: a console program never starts a desktop program.
    bool presentTextFile(const QString& path) override;

    int messageCount() const { return m_messages; }

  private:
    void print(const QString& text);

    Policy m_policy;
    FILE* m_out;
    int m_messages = 0;
};
