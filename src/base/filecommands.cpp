/*
 * A move-only hold and the lock it holds: tryHold records the holder's name and signals busy, and
 * the hold's release or destruction clears it.
 */
#include "base/filecommands.h"

#include <utility>

FileCommandHold::FileCommandHold(FileCommandHold&& other) noexcept
    : m_lock(std::exchange(other.m_lock, nullptr))
{
}

FileCommandHold& FileCommandHold::operator=(FileCommandHold&& other) noexcept
{
    if (this != &other) {
        release();
        m_lock = std::exchange(other.m_lock, nullptr);
    }
    return *this;
}

FileCommandHold::~FileCommandHold()
{
    release();
}

void FileCommandHold::release()
{
    // Exchanging the pointer out first means a hold released early does nothing at its
    // destruction.
    if (FileCommands* lock = std::exchange(m_lock, nullptr))
        lock->release();
}

FileCommandHold FileCommands::tryHold(const QString& what)
{
    if (busy() || what.isEmpty())
        return {};
    m_holder = what;
    emit busyChanged(true);
    return FileCommandHold(this);
}

void FileCommands::release()
{
    m_holder.clear();
    emit busyChanged(false);
}
