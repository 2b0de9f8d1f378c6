#pragma once

#include <QObject>
#include <QString>

class FileCommands;

// A command or job holding FileCommands for as long as it lives; an empty
// hold (the lock was taken) holds nothing. Moves, never copies.
class [[nodiscard]] FileCommandHold final
{
  public:
    FileCommandHold() = default;
    FileCommandHold(FileCommandHold&& other) noexcept;
    FileCommandHold& operator=(FileCommandHold&& other) noexcept;
    FileCommandHold(const FileCommandHold&) = delete;
    FileCommandHold& operator=(const FileCommandHold&) = delete;
    ~FileCommandHold();

    // True when this hold took the lock.
    explicit operator bool() const { return m_lock != nullptr; }
    // Ends the hold now rather than at its end of life.
    void release();

  private:
    friend class FileCommands;
    explicit FileCommandHold(FileCommands* lock) : m_lock(lock) {}
    FileCommands* m_lock = nullptr;
};

// The one command or job at a time that changes the slideshow's files: a
// save, an upload, a folder change. Nothing re-enters the event loop in the
// middle of a command, but a job (the upload) runs while the windows stay
// alive: while it runs, the commands that would change the same files do
// not start, and the windows disable them (busyChanged).
class FileCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileCommands)

  public:
    FileCommands() = default;

    bool busy() const { return !m_holder.isEmpty(); }
    // What holds the lock ("an upload"); empty when nothing does.
    QString holder() const { return m_holder; }
    // The lock for what (a short name, "a save"), or an empty hold while
    // another command or job has it.
    FileCommandHold tryHold(const QString& what);

  signals:
    void busyChanged(bool busy);

  private:
    friend class FileCommandHold;
    void release();
    QString m_holder;
};
