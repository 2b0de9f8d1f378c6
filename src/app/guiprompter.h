#pragma once

#include "base/prompter.h"

class QWidget;

// The application's prompter: Qt dialogs with the exact titles, texts, icons,
// buttons and default button that the operations ask for.
class GuiPrompter final : public Prompter
{
  public:
    GuiPrompter() = default;

    Answer message(Icon icon, Buttons buttons, int defaultButton, const QString& title,
                   const QString& text) override;
    std::optional<QString> secret(const QString& prompt, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& path, const QString& filter) override;
    void wait(double seconds) override;

  private:
    static QWidget* parentWindow();
};
