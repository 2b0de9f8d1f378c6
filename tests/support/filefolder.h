// A folder of plain files for the batch tools' tests: each file holds its own
// name, so a test can tell after a rename which file became which.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

class AppState;
class TestEnv;

// Makes the folder relative (below the test's root) with the files names and
// shows it in app.File1.
QString FileFolder_Make(const TestEnv& env, AppState& app, const QString& relative, const QStringList& names);

// The names of the files in folder, sorted.
QStringList FileFolder_Names(const QString& folder, QDir::Filters filters = QDir::Files | QDir::Hidden);
