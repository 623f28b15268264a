/*
 * Implements the Documents collection over the session's list of documents. Add and Open build a
 * Drawing through DrawingFiles, and the session's addDocument makes the new document. Open then
 * attaches the file so the name and path follow it. Count and Item read the session's list
 * directly.
 */
#include "cad_documents.h"

#include "automation_errors.h"
#include "cad_document.h"
#include "cad_session.h"
#include "drawing_files.h"
#include "ipc/automation_server.h"

#include <QFileInfo>

namespace tessarin::cadhost {

namespace {

const QString documentsObject = QStringLiteral("Documents");

} // namespace

CadDocuments::CadDocuments(CadSession& session, QObject* parent) : QObject(parent), session_(session) {}

QObject* CadDocuments::Add() {
    if (!session_.gate().enterCall(documentsObject, QStringLiteral("Add")))
        return nullptr;
    // Both Add overloads pass the gate with their own argument lists, then share addFrom.
    return addFrom(QString());
}

QObject* CadDocuments::Add(const QString& templateFile) {
    if (!session_.gate().enterCall(documentsObject, QStringLiteral("Add"), {templateFile}))
        return nullptr;
    return addFrom(templateFile);
}

QObject* CadDocuments::addFrom(const QString& templateFile) {
    QString error;
    const std::optional<Drawing> drawing = DrawingFiles::startFrom(templateFile, error);
    if (!drawing) {
        ipc::AutomationServer::raise(cadError(error));
        return nullptr;
    }
    // When a template fails, the error is raised and no document is added.
    return session_.addDocument(*drawing);
}

QObject* CadDocuments::Open(const QString& fileName) {
    if (!session_.gate().enterCall(documentsObject, QStringLiteral("Open"), {fileName}))
        return nullptr;
    QString error;
    std::optional<DrawingFiles::Opened> opened = DrawingFiles::open(fileName, error);
    if (!opened) {
        ipc::AutomationServer::raise(cadError(error));
        return nullptr;
    }
    CadDocument* document = session_.addDocument(opened->drawing);
    // Set after addDocument, so the document gives up the name it was created with and takes the
    // file's name.
    document->setFile(opened->path);
    return document;
}

int CadDocuments::Count() {
    if (!session_.gate().enterGet(documentsObject, QStringLiteral("Count")))
        return 0;
    return int(session_.documents().size());
}

QObject* CadDocuments::Item(const QVariant& index) {
    if (!session_.gate().enterCall(documentsObject, QStringLiteral("Item"), {index}))
        return nullptr;
    const QList<CadDocument*>& documents = session_.documents();
    // A name finds the drawing of that name; a number counts from 0.
    for (CadDocument* document : documents)
        if (QFileInfo(document->fullFileName()).fileName().compare(index.toString(), Qt::CaseInsensitive) ==
            0)
            return document;
    // Reached only when no drawing's file name matches, case-insensitively: "PLAN.DWG" finds
    // "/x/plan.dwg". A drawing named "1" is therefore found by name before index 1 is tried. With
    // two drawings only 0 and 1 are valid; 2 or -1 raise "not found".
    bool isNumber = false;
    const int number = index.toInt(&isNumber);
    if (isNumber && number >= 0 && number < documents.size())
        return documents.at(number);
    ipc::AutomationServer::raise(cadError(QStringLiteral("Zeichnung nicht gefunden: ") + index.toString()));
    return nullptr;
}

} // namespace tessarin::cadhost
