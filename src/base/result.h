#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// What an operation that can fail hands back: its value when it worked, or,
// when not, why, in words a user can read. The operation says what happened;
// the caller decides how the user learns it (a message box, the status line,
// a line on the console). The type itself is [[nodiscard]], so a caller that
// drops the outcome of a write or a copy is caught by the compiler.
//
//   Result<>        worked or not, and why not (Result<>::success(), ::failure(why))
//   Result<QString> the same with a value (Result<QString>::success(path))
template <class T = void> class [[nodiscard]] Result
{
  public:
    static Result success(T value)
    {
        Result r;
        r.m_value.emplace(std::move(value));
        return r;
    }
    static Result failure(const QString& why)
    {
        Result r;
        r.ok = false;
        r.reason = why;
        return r;
    }

    explicit operator bool() const { return ok; }
    // The value of a result that worked; a failure has none.
    const T& value() const
    {
        Q_ASSERT(ok);
        return *m_value;
    }
    T& value()
    {
        Q_ASSERT(ok);
        return *m_value;
    }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    bool ok = true;
    QString reason; // empty when ok

  private:
    Result() = default;
    std::optional<T> m_value;
};

template <> class [[nodiscard]] Result<void>
{
  public:
    static Result success() { return {}; }
    static Result failure(const QString& why) { return {false, why}; }
    // A bool-and-reason pair from the file routines (TextFile_Write and friends).
    static Result from(bool done, const QString& why) { return done ? success() : failure(why); }

    explicit operator bool() const { return ok; }

    bool ok = true;
    QString reason; // empty when ok
};
