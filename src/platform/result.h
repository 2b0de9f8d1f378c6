#pragma once

#include <QString>

// What an operation that can fail hands back: whether it worked and, when not,
// why, in words a user can read. The type itself is [[nodiscard]], so a caller
// that drops the outcome of a write or a copy is caught by the compiler.
struct [[nodiscard]] Result
{
    bool ok = true;
    QString reason;

    static Result success() { return {}; }
    static Result failure(const QString& why) { return {false, why}; }
    // A bool-and-reason pair from the file routines (TextFile_Write and friends).
    static Result from(bool done, const QString& why) { return done ? success() : failure(why); }

    explicit operator bool() const { return ok; }
};
