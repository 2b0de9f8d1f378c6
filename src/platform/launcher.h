#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Starts outside programs (the text viewer, the helper programs) detached,
// always with an argument list, so no shell ever sees a path or a name.
// Every start request is announced first; in dry-run mode (the tests) that
// announcement is all that happens and nothing is started.
class ProgramLauncher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramLauncher)

  public:
    struct Request
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    ProgramLauncher() = default;

    // True when the program was started (or, in dry-run mode, recorded).
    [[nodiscard]] bool start(const QString& program, const QStringList& arguments,
                             const QString& workingFolder);

    void setDryRun(bool dryRun) { m_dryRun = dryRun; }
    bool dryRun() const { return m_dryRun; }
    // Every request made so far, oldest first.
    const QList<Request>& requests() const { return m_requests; }

  signals:
    void startRequested(const QString& program, const QStringList& arguments, const QString& workingFolder);

  private:
    bool m_dryRun = false;
    QList<Request> m_requests;
};

// A helper program shipped with Pelmark (pelmark-huevane, pelmark-glyphor):
// the executable of that name in the program folder, else (for pelmark
// itself) in its libexec/pelmark folder or beside it, else on the PATH; empty
// when none has it.
QString HelperProgram_Find(const QString& programFolder, const QString& name);

// How starting a helper program ended.
struct HelperStart
{
    enum class Outcome
    {
        Started,
        Missing,   // neither the program folder nor the PATH has it
        NotStarted // found, but the system would not start it
    };
    Outcome outcome = Outcome::Missing;
    QString program; // the executable found, or the bare name when missing
    bool ok() const { return outcome == Outcome::Started; }
};

// Finds the helper program name and starts it in the program folder with
// arguments, without waiting for it.
[[nodiscard]] HelperStart HelperProgram_Start(ProgramLauncher& launcher, const QString& programFolder,
                                              const QString& name, const QStringList& arguments);
