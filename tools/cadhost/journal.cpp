/*
 * Appends one line per call or command to a journal file, or to standard output when that is
 * switched on and no file is open, and formats call values for those lines. The file is opened for
 * appending in the constructor and closed in the destructor. A refused write reports the file as
 * cut and closes it, after which lines take the standard-output path if it is on. quote, valueText
 * and argumentsText build the text that callers write.
 */
#include "journal.h"

#include "core/tool_output.h"

#include <QFile>
#include <QStringList>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tessarin::cadhost {

Journal::Journal(const QString& file) : file_(file) {
    if (file.isEmpty())
        return;
    // O_APPEND puts each write at the file's current end even when several processes share the
    // journal; the mode 0666 is reduced by the umask.
    fd_ = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        reportCutFile(file.toStdString(), errno);
}

Journal::~Journal() {
    // A close interrupted by a signal is not reported.
    if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR)
        reportCutFile(file_.toStdString(), errno);
}

void Journal::write(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    if (fd_ >= 0) {
        // Appended in one write where the file takes it whole, so that the
        // lines of several processes do not mix.
        if (const int error = writeAll(fd_, {bytes.constData(), std::size_t(bytes.size())}))
            refused(error);
    } else if (toStandardOutput_) {
        // Past C's stream, so that a refusal is known with its cause.
        if (const int error = writeAll(STDOUT_FILENO, {bytes.constData(), std::size_t(bytes.size())})) {
            // After one refused write, standard output is given up for the rest of the object's
            // life.
            markStandardOutputCut(error);
            toStandardOutput_ = false;
        }
    }
}

void Journal::refused(int error) {
    reportCutFile(file_.toStdString(), error);
    ::close(fd_);
    // With fd_ at -1 neither further writes nor the destructor touch the closed descriptor.
    fd_ = -1;
}

QString Journal::quote(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            // Other control characters become two hex digits, so character 7 is written as \x07.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString Journal::valueText(const QVariant& value) {
    // Invalid and null values both print as EMPTY.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("EMPTY");
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QString:
        return quote(value.toString());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << valueText(item);
        // Items go through valueText again, so lists nest, with strings quoted: {1, "a"}.
        return QLatin1Char('{') + items.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    default:
        break;
    }
    // QObject pointers and values that cannot become a number print as <Objekt>; numbers print
    // through toString, so 2.5 prints as 2.5.
    if (value.metaType().flags() & QMetaType::PointerToQObject || value.canConvert<double>() == false)
        return QStringLiteral("<Objekt>");
    return value.toString();
}

QString Journal::argumentsText(const QVariantList& arguments) {
    QStringList items;
    for (const QVariant& argument : arguments)
        items << valueText(argument);
    return QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace tessarin::cadhost
