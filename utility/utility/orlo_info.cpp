#include "utility/orlo_info.h"

#include "utility/project_info.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace tessarin::utility {

ORLO_INFO::ORLO_INFO(QWidget* owner, const QString& versionFile, const QString& startYear) : QDialog(owner) {
    setupUi(this);
    setModal(true);
    setWindowTitle(QStringLiteral("Über ") + (owner != nullptr ? owner->windowTitle() : QString()));
    FT_VERSION->setText(QStringLiteral("Version ") + readVersion(versionFile));
    // The end year is the current calendar year, read each time the box is built.
    FT_COPYRIGHT->setText(QStringLiteral("© %1-%2 Orlo").arg(startYear).arg(QDate::currentDate().year()));
    const tessarin::utility::ProjectInfo& project = tessarin::utility::projectInfo();
    FT_1->setText(project.name);
    FT_2->setText(QStringLiteral("Herkunft: ") + project.origin);
    FT_3->setText(QStringLiteral("Lizenz: ") + project.licence);
    connect(PB_OK, &QPushButton::clicked, this, &ORLO_INFO::PB_Ok);
}

// Any number outside 1 to 4 gives an empty text.
QString ORLO_INFO::Address(int line) const {
    switch (line) {
    case 1:
        return FT_1->text();
    case 2:
        return FT_2->text();
    case 3:
        return FT_3->text();
    case 4:
        return FT_4->text();
    default:
        return QString();
    }
}

void ORLO_INFO::PB_Ok() {
    accept();
}

QString ORLO_INFO::readVersion(const QString& versionFile) {
    QFile file(versionFile);
    // An empty name and an unreadable file both give "999".
    if (versionFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("999");
    }
    // The file's bytes are taken as Latin-1, a trailing line end included.
    return QString::fromLatin1(file.readAll());
}

namespace {

// "VERSION.DAT" in the current folder, found without regard to case.
QString defaultVersionFile() {
    // Scans the current folder's files so that any spelling of the name in upper or lower case is
    // found; when none exists, the upper-case name is returned and readVersion then gives "999".
    const QDir folder = QDir::current();
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (name.compare(QLatin1String("VERSION.DAT"), Qt::CaseInsensitive) == 0) {
            return folder.filePath(name);
        }
    }
    return folder.filePath(QStringLiteral("VERSION.DAT"));
}

} // namespace

void ORLOINFO(QWidget* owner, const QString& versionFile, const QString& startYear) {
    ORLO_INFO box(owner, versionFile.isEmpty() ? defaultVersionFile() : versionFile,
                  startYear.isEmpty() ? QStringLiteral("1991") : startYear);
    box.exec();
}

} // namespace tessarin::utility
