#pragma once
// A desktop of the test's own for the desktop's opener ("xdg-open"), for the
// life of a test: its association folders are empty temporary folders, no
// desktop environment is named and no browser is tried, so that nothing on
// the machine opens a file unless the test associates a program with it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <map>
#include <optional>
#include <string>

namespace tessarin::testing {

class PrivateDesktop {
public:
    PrivateDesktop() {
        set("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")));
        set("XDG_DATA_DIRS", dir_.filePath(QStringLiteral("system-data")));
        set("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")));
        set("XDG_CONFIG_DIRS", dir_.filePath(QStringLiteral("system-config")));
        // The opener looks up associations only where a display is named;
        // this one names none that a program could reach.
        set("DISPLAY", QStringLiteral(":tessarin-test"));
        // A browser is the opener's last resort: this one takes nothing.
        set("BROWSER", QStringLiteral("false"));
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY"})
            set(name, std::nullopt);
        for (const char* folder : {"data/applications", "system-data", "config", "system-config"})
            QDir(dir_.path()).mkpath(QString::fromLatin1(folder));
    }
    ~PrivateDesktop() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The desktop's type of `file`, as the opener determines it.
    static QString typeOf(const QString& file) {
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file});
        query.waitForFinished(-1);
        return QString::fromUtf8(query.readAllStandardOutput()).section(QLatin1Char(';'), 0, 0).trimmed();
    }

    // Makes `command` (its words; "%f" for the file) the program that opens
    // files of `type`.
    void associate(const QString& type, const QString& command) {
        QFile entry(dir_.filePath(QStringLiteral("data/applications/betrachter.desktop")));
        entry.open(QIODevice::WriteOnly | QIODevice::Truncate);
        entry.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Betrachter\nExec=%1\nMimeType=%2;\n")
                .arg(command, type)
                .toUtf8());
        QFile list(dir_.filePath(QStringLiteral("config/mimeapps.list")));
        list.open(QIODevice::WriteOnly | QIODevice::Truncate);
        list.write(QStringLiteral("[Default Applications]\n%1=betrachter.desktop\n").arg(type).toUtf8());
    }

private:
    void set(const char* name, const std::optional<QString>& value) {
        if (saved_.find(name) == saved_.end())
            saved_[name] =
                qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }

    QTemporaryDir dir_;
    std::map<std::string, std::optional<QByteArray>> saved_;
};

} // namespace tessarin::testing
