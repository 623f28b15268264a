#include "shell/wdta_info.h"

#include "base/common_helpers.h"
#include "base/shell_icons.h"
#include "fennick/program_folder.h"
#include "shell/copyright_notice.h"
#include "shell/orlo_animation.h"
#include "shell/version_text.h"
#include "tables/table_folder.h"
#include "utility/project_info.h"
#include "win/date_format.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tessarin::shell {

WDTAINFO::WDTAINFO(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    setWindowTitle(QStringLiteral("Über Kardune Tessarin"));
    setWindowIcon(tessarin::base::shellIcon(QStringLiteral("ICOINFO")));
    tessarin::base::LOGGING(QStringLiteral("Show wdtaInfo"));
    const QString arxFile = tessarin::tables::fileIn(tessarin::fennick::siblingFolder(QStringLiteral("PRG")),
                                                     QStringLiteral("TESSARIN.ARX"));
    const QFileInfo arx(arxFile);
    // Without the module its date is blank: nothing follows "CAD: ".
    const QString arxDate = arx.exists() ? tessarin::win::dateText(arx.lastModified().date()) : QString();
    tessarin::base::LOGGING(QStringLiteral("Show wdtaInfo - x"));
    // The version text may hold a line end (only blanks are trimmed); the
    // line shows what stands before it, whole.
    const QString version = GETVERSION();
    FT_VERSION->setText(QStringLiteral("Version: ") +
                        version.left(version.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")))));
    FTDETAIL->setText(QStringLiteral("DB: 15.18.05 CAD: ") + arxDate);
    FT_COPYRIGHT->setText(copyrightNotice());
    // The program's own data: its name, where it comes from and its licence.
    const tessarin::utility::ProjectInfo& project = tessarin::utility::projectInfo();
    FT_1->setText(project.name);
    FT_2->setText(QStringLiteral("Herkunft: ") + project.origin);
    FT_3->setText(QStringLiteral("Lizenz: ") + project.licence);
    for (QLabel* unused : {FT_4, FTINTERNET, FTEMAIL}) {
        unused->clear();
        unused->hide();
    }
    // A long origin wraps onto a second line, which the hidden lines leave
    // free; the licence moves down by that line.
    if (FT_2->sizeHint().width() > FT_2->width()) {
        const int line = FT_2->height();
        FT_2->setWordWrap(true);
        FT_2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FT_2->resize(FT_2->width(), 2 * line);
        FT_3->move(FT_3->x(), FT_3->y() + line);
    }
    TXT9->setText(QStringLiteral("Entwicklung: Orlo Planungssoftware"));
    tessarin::base::LOGGING(QStringLiteral("Show wdtaInfo - y"));
    playOrloAnimation(SUBLOGO);
    connect(PBOK, &QPushButton::clicked, this, &WDTAINFO::PBOK_clicked);
}

void WDTAINFO::PBOK_clicked() {
    close();
}

WDTAINFO* SHOWINFO(QWidget* owner) {
    auto* window = new WDTAINFO(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace tessarin::shell
