#pragma once
// The user's settings and data locations ($XDG_CONFIG_HOME, $XDG_DATA_HOME;
// on Windows %APPDATA%, which holds both) pointed into a temporary directory
// for the life of the object, so a test of the installed mode never touches
// the real home folder.

#include "core/workspace.h"
#include "tests/support/temp_dir.h"

#include <QByteArray>
#include <QDir>

#include <ostream>

namespace triptona {

inline void PrintTo(const ProgramFolders& f, std::ostream* os) {
    *os << "{data " << f.dataDir.toStdString() << ", settings " << f.settingsDir.toStdString()
        << ", work " << f.workDir.toStdString() << '}';
}

namespace test {

class UserFolders {
public:
#ifdef Q_OS_WIN
    UserFolders() : saved_{qgetenv("APPDATA")} {
        // Not created here: the program makes its folders on first use.
        qputenv("APPDATA", QDir::toNativeSeparators(configHome()).toLocal8Bit());
    }
    ~UserFolders() { restore("APPDATA", saved_[0]); }
    QString configHome() const { return home_.path() + QStringLiteral("/appdata"); }
    QString dataHome() const { return configHome(); }
#else
    UserFolders() : saved_{qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME")} {
        // Not created here: the program makes its folders on first use.
        qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    }
    ~UserFolders() {
        restore("XDG_CONFIG_HOME", saved_[0]);
        restore("XDG_DATA_HOME", saved_[1]);
    }
    QString configHome() const { return home_.path() + QStringLiteral("/config"); }
    QString dataHome() const { return home_.path() + QStringLiteral("/data"); }
#endif
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

private:
    static void restore(const char* name, const QByteArray& saved) {
        if (saved.isNull())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }
    TempDir home_;
    QByteArray saved_[2];
};

} // namespace test
} // namespace triptona
