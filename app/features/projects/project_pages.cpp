/*
 * Builds on first use, and returns, the fixed description of the project window's six pages: for
 * each its kind, name, tab caption with accelerator, project-table field, file mask, two 1-based
 * image numbers, a file-type name and a descriptive text. The pages run drawings, raster,
 * attribute data, texts, tables, multimedia, which differs from the folder enum's order.
 */
#include "projects/project_pages.h"

namespace tessarin::projects {

const QList<ProjectPage>& projectPages() {
    using Kind = ProjectPage::Kind;
    // Image numbers are positions in projectImageList, e.g. Sachdaten's 4 is index 3,
    // ICOPM_SACHDATEN. The file-type names match the values folderMask looks up, such as
    // "Rasterdaten" for R_PFAD; only the drawings page, whose mask folderMask fixes as *.DWG,
    // leaves it empty.
    static const QList<ProjectPage> pages{
        {Kind::Drawings, QStringLiteral("ZEICHNUNGEN"), QStringLiteral("&Zeichnungen"),
         QStringLiteral("Z_PFAD"), QStringLiteral("*.DWG"), 1, 1, QString(),
         QStringLiteral("Liste der zum Projekt existierenden AutoCAD Map-Zeichnungen")},
        // The raster page's items show the raster picture, as its tab does.
        {Kind::FileList, QStringLiteral("RASTER"), QStringLiteral("&Rasterdaten"), QStringLiteral("R_PFAD"),
         QStringLiteral("*.TIF"), 6, 6, QStringLiteral("Rasterdaten"),
         QStringLiteral("Liste der zum Projekt existierenden Rasterdateien")},
        {Kind::FileList, QStringLiteral("SACHDATEN"), QStringLiteral("Sachdaten"), QStringLiteral("S_PFAD"),
         QStringLiteral("*.DBF"), 4, 4, QStringLiteral("Sachdaten"),
         QStringLiteral("Liste der zum Projekt existierenden Sachdaten")},
        {Kind::FileList, QStringLiteral("TEXTE"), QStringLiteral("&Texte"), QStringLiteral("T_PFAD"),
         QStringLiteral("*.DOC"), 2, 2, QStringLiteral("Texte"),
         QStringLiteral("Liste der zum Projekt existierenden Dokumente")},
        {Kind::FileList, QStringLiteral("TABELLEN"), QStringLiteral("Tabellen"), QStringLiteral("K_PFAD"),
         QStringLiteral("*.XLS"), 3, 3, QStringLiteral("Tabellen"),
         QStringLiteral("Liste der zum Projekt existierenden Tabellen")},
        {Kind::FileList, QStringLiteral("MULTIMEDIA"), QStringLiteral("Multimedia"), QStringLiteral("M_PFAD"),
         QStringLiteral("*.AVI"), 5, 5, QStringLiteral("Multimedia"),
         QStringLiteral("Liste der zum Projekt existierenden Multimediadateien")},
    };
    // The list is built once and shared, so every caller gets a reference to the same list.
    return pages;
}

} // namespace tessarin::projects
