#pragma once
// The user's settings and data locations ($XDG_CONFIG_HOME, $XDG_DATA_HOME)
// pointed into a temporary directory for the life of the object, so a test of
// the installed mode never touches the real home folder.

#include "core/workspace.h"
#include "tests/support/temp_dir.h"

#include <QByteArray>

#include <ostream>

namespace triptona {

inline void PrintTo(const ProgramFolders& f, std::ostream* os) {
    *os << "{data " << f.dataDir.toStdString() << ", settings " << f.settingsDir.toStdString()
        << ", work " << f.workDir.toStdString() << '}';
}

namespace test {

class UserFolders {
public:
    UserFolders() : savedConfig_(qgetenv("XDG_CONFIG_HOME")), savedData_(qgetenv("XDG_DATA_HOME")) {
        // Not created here: the program makes its folders on first use.
        qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    }
    ~UserFolders() {
        restore("XDG_CONFIG_HOME", savedConfig_);
        restore("XDG_DATA_HOME", savedData_);
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    QString configHome() const { return home_.path() + QStringLiteral("/config"); }
    QString dataHome() const { return home_.path() + QStringLiteral("/data"); }

private:
    static void restore(const char* name, const QByteArray& saved) {
        if (saved.isNull())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }
    TempDir home_;
    QByteArray savedConfig_, savedData_;
};

} // namespace test
} // namespace triptona
