/*
 * Builds a test folder whose files hold their own names and shows it in app.File1; it also lists a
 * folder's entries, sorted.
 */
#include "filefolder.h"

#include "app/appstate.h"
#include "testenv.h"

QString FileFolder_Make(const TestEnv& env, AppState& app, const QString& relative, const QStringList& names)
{
    const QString folder = env.makeFolder(relative);
    for (const QString& name : names)
        env.writeFile(relative + u'/' + name, name.toUtf8());
    app.File1.setPath(folder);
    return folder;
}

QStringList FileFolder_Names(const QString& folder, QDir::Filters filters)
{
    QStringList names = QDir(folder).entryList(filters);
    names.sort();
    return names;
}
